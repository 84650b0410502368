// Reads the JSON text of an asset library into class definitions. Every fault is an
// ArgumentError naming the file and the JSON path of the offending value, for example
// "assets/character.json: $.classes.pose1.children[2].frames: expected [first, last]".
#pragma once

#include "platform/library/ClassDef.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct ParsedLibrary {
    std::string key;                                          // "assets/loadingLibrary"
    std::map<std::string, std::shared_ptr<ClassDef>> classes; // by class name
    std::vector<std::string> order;                           // names in file order
};

ParsedLibrary parseLibrary(const std::string& fileLabel, std::string_view jsonText);

// A colour of library text: "0xRRGGBB", "#RRGGBB" or a decimal number. Throws
// ArgumentError for anything else.
uint32_t parseLibraryColor(const std::string& text);

} // namespace platform
