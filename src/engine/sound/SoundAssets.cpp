// Library sounds: see SoundAssets.h.
#include "engine/sound/SoundAssets.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"

#include <cstring>

namespace engine {

namespace {
std::shared_ptr<platform::Media>& mediaSlot() {
    static std::shared_ptr<platform::Media> media;
    return media;
}
// A tenth of a second of silence as a WAV file (16-bit mono, 8000 Hz): what a sound
// whose file is missing or broken plays instead, so that its callers go on as usual.
std::vector<uint8_t> silenceWav() {
    constexpr uint32_t RATE = 8000, SAMPLES = RATE / 10, DATA = SAMPLES * 2;
    std::vector<uint8_t> wav(44 + DATA, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav[at + i] = uint8_t(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        wav[at] = uint8_t(v);
        wav[at + 1] = uint8_t(v >> 8);
    };
    std::memcpy(&wav[0], "RIFF", 4);
    put32(4, 36 + DATA);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1); // mono
    put32(24, RATE);
    put32(28, RATE * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, DATA);
    return wav;
}

} // namespace

std::map<std::string, platform::SoundPtr>& SoundAssets::cache() {
    static std::map<std::string, platform::SoundPtr> sounds;
    return sounds;
}

void SoundAssets::setMedia(std::shared_ptr<platform::Media> media) {
    // Cached sounds were decoded by the former output, so they go when another one comes in. The
    // comparison has to run before the assignment below; setting the same output again keeps the
    // cache.
    if (media != mediaSlot()) cache().clear();
    mediaSlot() = std::move(media);
}

const std::shared_ptr<platform::Media>& SoundAssets::media() {
    return mediaSlot();
}

std::string SoundAssets::findSoundPath(const std::string& className) {
    auto manager = std::dynamic_pointer_cast<SecondGenerationAssetManager>(
        GameCore::getInstance()->getAssetManager());
    if (!manager) return "";
    // allLoaded() lists every library (and file) reported complete, in completion order;
    // the last library that defines the class answers, as getAssetByClassName chooses.
    const std::vector<std::string>& loaded = manager->allLoaded();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        const SecondGenerationAssetManager::LibraryRecord* record = manager->library(*it);
        if (!record || !record->isLoaded || !record->space) continue;
        if (platform::AssetLibraryPtr library = record->space->libraryOf(className)) {
            std::string path = library->soundPath(className);
            if (!path.empty()) return path;
        }
    }
    return "";
}

platform::SoundPtr SoundAssets::getSound(const std::string& className) {
    std::string path = findSoundPath(className);
    if (path.empty() || !media())
        throw platform::IllegalOperationError("[AssetManager.getAssetByClassName] A classe '" +
                                              className +
                                              "' não foi encontrada em nenhuma biblioteca.");
    auto& sounds = cache();
    auto it = sounds.find(path);
    if (it != sounds.end()) return it->second;
    platform::SoundPtr sound;
    try {
        sound = media()->loadSound(path);
    } catch (const platform::Error& e) {
        // Logged once: the stand-in is kept under the file's path for the rest of the run.
        platform::debugLog("Som danificado, tocado em silêncio: " + std::string(e.what()));
        std::vector<uint8_t> silence = silenceWav();
        sound = media()->loadSound(silence, path);
    }
    sounds.emplace(path, sound);
    return sound;
}

} // namespace engine
