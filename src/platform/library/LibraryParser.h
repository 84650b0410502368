// Reads the JSON text of an asset library into class definitions. Every fault is an
// ArgumentError naming the file and the JSON path of the offending value, for example
// "assets/character.json: $.classes.pose1.children[2].frames: expected [first, last]".
#pragma once

#include "platform/library/ClassDef.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ParsedLibrary {
    std::string key;                                          // "assets/loadingLibrary"
    std::map<std::string, std::shared_ptr<ClassDef>> classes; // by class name
    std::vector<std::string> order;                           // names in file order
};

ParsedLibrary parseLibrary(const std::string& fileLabel, std::string_view jsonText);

// The same reading a few classes at a time, so that a large library costs no long frame:
// the text is cut into its classes at once (a scan for their bounds, nothing parsed), and
// each step reads whole classes until about a given number of bytes of the text. A text
// of another shape, or any fault on the way, is read whole by the step it is met in, as
// parseLibrary reads it, so that the result and every fault and its message are the same.
class LibraryParse {
public:
    LibraryParse(std::string fileLabel, std::string jsonText);
    // Reads on; true once every class is read. Throws ArgumentError for a fault.
    bool step(size_t bytes);
    // How far into the text the classes read so far reach.
    size_t position() const {
        if (done_) return text_.size();
        return next_ == 0 ? 0 : classes_[next_ - 1].end;
    }
    // The library, once step has answered true.
    ParsedLibrary take() { return std::move(lib_); }

private:
    struct Span {
        std::string name;
        size_t begin, end;
    };
    bool cut();
    bool whole();

    std::string fileLabel_;
    std::string text_;
    std::vector<Span> classes_; // in file order
    size_t next_ = 0;
    bool cutUp_ = false; // false: read whole
    bool done_ = false;
    ParsedLibrary lib_;
};

// A colour of library text: "0xRRGGBB", "#RRGGBB" or a decimal number. Throws
// ArgumentError for anything else.
uint32_t parseLibraryColor(const std::string& text);

} // namespace platform
