// The asset manager's completion events, sent on its channel (the core's channel).
#pragma once

#include "platform/events/Event.h"

#include <string>
#include <vector>

namespace engine {

class AssetManagerEvent : public platform::Event {
public:
    static constexpr const char* LOADING_COMPLETE_LIBRARY =
        "vistrel.assetmanager.loadingCompleteLibrary";
    static constexpr const char* LOADING_COMPLETE_FILES =
        "vistrel.assetmanager.loadingCompleteFiles";
    static constexpr const char* LOADING_COMPLETE = "vistrel.assetmanager.loadingCompleteAll";

    AssetManagerEvent(std::string type, std::vector<std::string> elements)
        : platform::Event(std::move(type)), loadedElements(std::move(elements)) {}

    // Paths: every library of the table, every file load started, or everything so far.
    std::vector<std::string> loadedElements;
};

} // namespace engine
