// Renders one class of one library to a PNG, so that art can be looked at before any
// screen uses it. Every library of the application folder is loaded (the named one first,
// so its classes win) so that classes placing classes of other libraries resolve.
#pragma once

#include <string>

namespace platform {

struct PreviewRequest {
    std::string appDir;  // the application folder: libraries are appDir/<key>.json
    std::string library; // the path key, such as "assets/loadingLibrary"
    std::string className;
    std::string frame; // a frame number or label; "" for the first frame
    double scale = 1;
    std::string out; // the PNG file to write
};

// Throws ArgumentError (unknown library, class or label; nothing to draw) or IOError.
// Answers the size of the written picture as "WxH".
std::string renderPreview(const PreviewRequest& request);

} // namespace platform
