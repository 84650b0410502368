// Library sounds: see SoundAssets.h.
#include "engine/sound/SoundAssets.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "platform/Errors.h"

namespace engine {

namespace {
std::shared_ptr<platform::Media>& mediaSlot() {
    static std::shared_ptr<platform::Media> media;
    return media;
}
} // namespace

std::map<std::string, platform::SoundPtr>& SoundAssets::cache() {
    static std::map<std::string, platform::SoundPtr> sounds;
    return sounds;
}

void SoundAssets::setMedia(std::shared_ptr<platform::Media> media) {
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
    platform::SoundPtr sound = media()->loadSound(path);
    sounds.emplace(path, sound);
    return sound;
}

} // namespace engine
