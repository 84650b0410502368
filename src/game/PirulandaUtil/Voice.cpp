// The club's voice: see Voice.h.
#include "game/PirulandaUtil/Voice.h"

#include "engine/sound/SoundAssets.h"
#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "game/PirulandaUtil/ClubSounds.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"
#include "platform/dyn/Value.h"
#include "platform/fs/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace game {

// Turns a text into keys of voice files and plays those files one after another. install fills
// index_ from the JSON and derives byText_ and pieceTexts_ from it. say splits a text with
// piecesOf and queues the keys; playNext takes them off one at a time, the end of each sound
// starting the next, until finish restores the music. The state is static, so the whole program
// shares one queue and one channel, and install has to run before say can find a voice.
std::filesystem::path Voice::folder_;
std::string Voice::extension_ = ".wav";
std::map<std::string, std::string> Voice::index_;
std::map<std::string, std::string> Voice::byText_;
std::vector<std::string> Voice::pieceTexts_;
// Sounds by key. A null entry is kept too and means that loading gave nothing, so the key is not
// tried again before reset.
std::map<std::string, platform::SoundPtr> Voice::sounds_;
std::vector<std::string> Voice::queue_;
platform::SoundChannelPtr Voice::channel_;
std::string Voice::lastText_;
bool Voice::enabled_ = true;
bool Voice::audible_ = false;
// True while say has lowered the track, so finish raises the volume only when there is a lowering
// to undo.
bool Voice::ducked_ = false;

namespace {

// The slug keeps this many words of the text: enough to recognise it in a trace.
constexpr size_t KEY_WORDS = 5;

// A Portuguese letter of two UTF-8 bytes (0xC3 and this byte) as its plain letter.
char plainLetter(unsigned char second) {
    static const std::pair<unsigned char, char> letters[] = {
        {0xA0, 'a'}, {0xA1, 'a'}, {0xA2, 'a'}, {0xA3, 'a'}, {0xA7, 'c'}, {0xA8, 'e'}, {0xA9, 'e'},
        {0xAA, 'e'}, {0xAD, 'i'}, {0xB3, 'o'}, {0xB4, 'o'}, {0xB5, 'o'}, {0xBA, 'u'}, {0xBC, 'u'},
        {0x80, 'a'}, {0x81, 'a'}, {0x82, 'a'}, {0x83, 'a'}, {0x87, 'c'}, {0x89, 'e'}, {0x8A, 'e'},
        {0x8D, 'i'}, {0x93, 'o'}, {0x94, 'o'}, {0x95, 'o'}, {0x9A, 'u'}};
    for (auto [byte, letter] : letters)
        if (byte == second) return letter;
    // keyOf takes 0 for a word break, so a letter outside the table splits the slug.
    return 0;
}

bool isWordByte(unsigned char c) {
    // Bytes from 0x80 up belong to words, so an accented letter does not count as a word's end.
    return std::isalnum(c) || c >= 0x80;
}

} // namespace

// ---- keys ----

std::string Voice::keyOf(const std::string& text) {
    std::string slug;
    size_t words = 0;
    bool inWord = false;
    // "Oi, Ana!" gives "oi-ana": the comma ends a word, the blank after it changes nothing, and
    // the dash is written only when the next word starts.
    for (size_t i = 0; i < text.size() && words <= KEY_WORDS; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        char letter = 0;
        if (std::isalnum(c)) {
            letter = char(std::tolower(c));
        } else if (c == 0xC3 && i + 1 < text.size()) {
            letter = plainLetter(static_cast<unsigned char>(text[++i]));
        }
        if (letter) {
            if (!inWord) {
                // The sixth word stops the slug before any of its letters, or its dash, is
                // written.
                if (++words > KEY_WORDS) break;
                if (!slug.empty()) slug += '-';
            }
            slug += letter;
            inWord = true;
        } else {
            inWord = false;
        }
    }
    // FNV-1a over the whole text: two texts that begin alike keep apart.
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Eight hexadecimal digits and the closing zero.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    // A text without letters or digits, such as "?!", still gets a key: "texto-" and its hash.
    return (slug.empty() ? std::string("texto") : slug) + "-" + hex;
}

std::string Voice::numberKey(uint64_t number) {
    return "n" + std::to_string(number);
}

std::string Voice::joinKeys(const std::vector<std::string>& keys) {
    std::string joined;
    for (const std::string& key : keys)
        joined += (joined.empty() ? "" : "+") + key;
    return joined;
}

std::string Voice::normalized(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A blank is only noted here and written before the next visible character, so those
            // at both ends vanish: " a \n b " becomes "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// ---- the index ----

void Voice::install(const std::filesystem::path& application, bool audible) {
    // Comes first because reset also clears audible_ and folder_, which are set just below.
    reset();
    audible_ = audible;
    folder_ = application / FOLDER;
    std::filesystem::path file = application / INDEX;
    try {
        platform::Value voices = platform::Value::parseJson(platform::FileSystem::readText(file));
        platform::Value table = voices.get("voices");
        if (voices.has("extension")) extension_ = voices.get("extension").asText();
        for (const std::string& key : table.keys())
            index_[key] = table.get(key).asText();
    } catch (const std::exception& e) {
        platform::debugLog("Voice: sem índice de vozes (" + file.string() + "): " + e.what());
        index_.clear();
    }
    for (const auto& [key, text] : index_) {
        // Skips keys such as "n12"; a slug such as "nao-..." has no digit after its "n" and stays.
        if (key.size() > 1 && key[0] == 'n' && std::isdigit(static_cast<unsigned char>(key[1])))
            continue; // numbers are read from their digits
        // piecesOf looks up normalized text, so an index text must already be in that form to be
        // found. If two keys share a text, the later in key order wins.
        byText_[text] = key;
        pieceTexts_.push_back(text);
    }
    // Longest first, because piecesOf takes the first piece that fits: "Bom dia, Ana" must be
    // tried before "Bom dia".
    std::sort(pieceTexts_.begin(), pieceTexts_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void Voice::reset() {
    // Also empties queue_ and channel_ and clears ducked_, which is why they are not listed below.
    stop();
    folder_.clear();
    extension_ = ".wav";
    index_.clear();
    byText_.clear();
    pieceTexts_.clear();
    sounds_.clear();
    lastText_.clear();
    enabled_ = true;
    audible_ = false;
}

std::vector<std::string> Voice::piecesOf(const std::string& text) {
    std::string whole = normalized(text);
    if (whole.empty()) return {};
    if (auto found = byText_.find(whole); found != byText_.end()) return {found->second};
    // Taken greedily from left to right without going back: "Ganhou 1.250 estrelas" becomes the
    // key of "Ganhou", "n1250" and the key of "estrelas", if the index has all three.
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (true) {
        pos = whole.find_first_not_of(' ', pos);
        if (pos == std::string::npos) break;
        if (std::isdigit(static_cast<unsigned char>(whole[pos]))) {
            // Digits with thousands points: "1.250".
            uint64_t number = 0;
            size_t end = pos;
            // A point is passed over only when a digit follows it: "1.250" reads as 1250, while
            // the point of "12." is left for the next piece.
            while (end < whole.size()) {
                auto c = static_cast<unsigned char>(whole[end]);
                if (std::isdigit(c)) {
                    number = number * 10 + uint64_t(c - '0');
                } else if (c != '.' || end + 1 >= whole.size() ||
                           !std::isdigit(static_cast<unsigned char>(whole[end + 1]))) {
                    break;
                }
                ++end;
            }
            std::string key = numberKey(number);
            if (!index_.count(key)) return {};
            pieces.push_back(key);
            pos = end;
            continue;
        }
        bool matched = false;
        for (const std::string& piece : pieceTexts_) {
            if (whole.compare(pos, piece.size(), piece) != 0) continue;
            size_t end = pos + piece.size();
            // A piece ends at a word's end: "por" is no piece of "porque".
            if (end < whole.size() && isWordByte(static_cast<unsigned char>(piece.back())) &&
                isWordByte(static_cast<unsigned char>(whole[end])))
                continue;
            pieces.push_back(byText_.at(piece));
            pos = end;
            matched = true;
            break;
        }
        // Drops the pieces already found, so that say treats the text as one without a voice.
        if (!matched) return {};
    }
    return pieces;
}

std::filesystem::path Voice::fileOf(const std::string& key) {
    // Only the index is consulted; whether the file exists shows when soundOf loads it.
    if (!index_.count(key) || folder_.empty()) return {};
    return folder_ / (key + extension_);
}

// ---- speaking ----

void Voice::say(const std::string& text) {
    // Tested before stop, so a blank text does not cut off the one being said.
    if (!enabled_ || normalized(text).empty()) return;
    stop();
    // Set before the lookup, so a text without a voice also becomes the last text.
    lastText_ = text;
    std::vector<std::string> pieces = piecesOf(text);
    if (pieces.empty()) {
        platform::debugLog("Voice: sem voz para \"" + text + "\"");
        return;
    }
    // Emitted before the sound checks, so an utterance that is not heard leaves its event too.
    platform::Trace::emit("voice", platform::Value::object({{"key", joinKeys(pieces)}}));
    // The sound switch silences the voice as it does every sound.
    if (!audible_ || engine::SoundEffect::mute() || !engine::SoundAssets::media()) return;
    queue_ = std::move(pieces);
    if (auto* track = ClubSounds::globalSoundTrack()) {
        track->setVolume(MUSIC_DUCK);
        ducked_ = true;
    }
    playNext();
}

void Voice::playNext() {
    channel_.reset();
    while (!queue_.empty()) {
        std::string key = queue_.front();
        // Removed before loading, so a key without a sound is skipped and the loop goes on to the
        // next.
        queue_.erase(queue_.begin());
        platform::SoundPtr sound = soundOf(key);
        if (!sound) continue;
        channel_ = sound->play(0, 1, platform::SoundTransform{1, 0});
        platform::SoundChannel* raw = channel_.get();
        channel_->addEventListener(platform::SoundChannel::SOUND_COMPLETE, [raw](platform::Event&) {
            // Only the current channel may advance the queue; a late completion from a stopped
            // utterance would otherwise skip a piece of the new one. The raw pointer is compared,
            // not dereferenced.
            if (channel_.get() == raw) playNext();
        });
        // The remaining keys wait in queue_ for the completion event.
        return;
    }
    finish();
}

void Voice::finish() {
    queue_.clear();
    channel_.reset();
    if (!ducked_) return;
    ducked_ = false;
    // The program's track plays at full volume.
    if (auto* track = ClubSounds::globalSoundTrack()) track->setVolume(1);
}

void Voice::stop() {
    // Emptied before the channel stops, so a completion reported during the stop finds nothing
    // more to play.
    queue_.clear();
    if (channel_) channel_->stop();
    finish();
}

void Voice::setEnabled(bool on) {
    // Switching back on does not resume what was cut off; speech starts again with the next say.
    enabled_ = on;
    if (!on) stop();
}

platform::SoundPtr Voice::soundOf(const std::string& key) {
    // Tests for the entry, not for a sound, so a remembered null is returned as well.
    if (auto found = sounds_.find(key); found != sounds_.end()) return found->second;
    platform::SoundPtr sound;
    std::filesystem::path file = fileOf(key);
    const auto& media = engine::SoundAssets::media();
    if (media && !file.empty()) {
        try {
            sound = media->loadSound(file.string());
        } catch (const std::exception& e) {
            platform::debugLog(std::string("Voice: ") + e.what());
        }
    }
    sounds_[key] = sound; // a broken file is logged once
    return sound;
}

} // namespace game
