// The club's voice: every prompt that a child who cannot read yet must understand is also
// said aloud. The voice files are made by the build, one per fixed text and one per item
// name and number of the shipped content; a text with a name or a number in it is said as
// its pieces, one after another. The index of the files (key -> text) lies beside them.
//
// One utterance at a time: a new text stops the one being said. While the voice speaks the
// music is ducked, and the mascot's mouth moves (isSpeaking). The voice switch of the
// configuration window turns it off; the sound switch silences it too. Every utterance
// goes to the trace as a `voice` event with its key; a run without a sound device
// (headless, tests) plays nothing, as for every sound.
//
// Class-wide, installed by the run (Runtime) and reset at its end.
#pragma once

#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace game {

class Voice {
public:
    // The voice files and their index, in the application folder.
    static constexpr const char* FOLDER = "assets/voice";
    static constexpr const char* INDEX = "assets/voice/voice.json";
    // The music's volume while the voice speaks.
    static constexpr double MUSIC_DUCK = 0.3;

    // The key of a fixed text: its first words as a slug and a hash of the whole text
    // ("esta-e-a-sua-casa-1a2b3c4d"), the same wherever it is computed (the build names the
    // files by it). A number's key is "n" and its digits ("n1250").
    static std::string keyOf(const std::string& text);
    static std::string numberKey(uint64_t number);
    // The key of an utterance made of pieces: their keys joined by "+"; a text said whole
    // is its own key.
    static std::string joinKeys(const std::vector<std::string>& keys);
    // The text as the voice knows it: trimmed, every run of blanks and line breaks one blank.
    static std::string normalized(const std::string& text);

    // Reads the index of the application folder's voice files; `audible` false plays
    // nothing (a run without a sound device). A missing or broken index is logged and
    // leaves the club without a voice. The files are KEY.wav, or KEY plus the extension the
    // index names (".ogg" in the browser's build, whose voice is compressed for download).
    static void install(const std::filesystem::path& application, bool audible);
    // Stops speaking and forgets the index, the switch and the decoded sounds.
    static void reset();

    // The pieces of a text: its own key when the index has it whole, else the keys of the
    // fixed pieces, item names and numbers that make it up, in order; empty when some part
    // of it has no voice.
    static std::vector<std::string> piecesOf(const std::string& text);
    // The file of a key's voice ("" when the index has none).
    static std::filesystem::path fileOf(const std::string& key);
    static const std::map<std::string, std::string>& index() { return index_; }

    // Says the text, stopping what was being said. Nothing happens while the voice is
    // switched off or the text is empty; a text without a voice is logged.
    static void say(const std::string& text);
    // Stops speaking (the music comes back up).
    static void stop();
    static bool isSpeaking() { return !queue_.empty() || channel_ != nullptr; }
    // The text last said (what a speaker button repeats when it has none of its own).
    static const std::string& lastText() { return lastText_; }

    // The voice switch: on at start; the configuration window keeps it across starts.
    static bool enabled() { return enabled_; }
    static void setEnabled(bool on);

private:
    static void playNext();
    static void finish();
    static platform::SoundPtr soundOf(const std::string& key);

    static std::filesystem::path folder_;
    static std::string extension_;
    static std::map<std::string, std::string> index_;
    // Texts to keys, and the texts the index holds, longest first, for splitting a text
    // into its pieces.
    static std::map<std::string, std::string> byText_;
    static std::vector<std::string> pieceTexts_;
    static std::map<std::string, platform::SoundPtr> sounds_;
    static std::vector<std::string> queue_;
    static platform::SoundChannelPtr channel_;
    static std::string lastText_;
    static bool enabled_;
    static bool audible_;
    static bool ducked_;
};

} // namespace game
