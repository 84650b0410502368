// The base asset manager's answers for the file operations: a debug line and nothing more.
#include "engine/managers/assetmanager/base/BaseAssetManager.h"

#include "platform/automation/Log.h"

namespace engine {

void BaseAssetManager::addFileName(const std::string& path) {
    (void)path;
    platform::debugLog("addFileName não implementada;");
}

bool BaseAssetManager::loadAll() {
    platform::debugLog("loadAll não implantado.");
    return false;
}

std::optional<std::string> BaseAssetManager::getFileContent(const std::string& path) {
    (void)path;
    platform::debugLog("getFileContent não implantado.");
    return std::nullopt;
}

std::optional<std::vector<std::string>> BaseAssetManager::getAllFilesContent() {
    platform::debugLog("getAllFilesContent não implantado.");
    return std::nullopt;
}

} // namespace engine
