// The preview: load, create, go to the frame, draw around the object's bounds.
#include "platform/library/Preview.h"

#include "platform/Errors.h"
#include "platform/display/Clip.h"
#include "platform/library/ClassSpace.h"
#include "platform/render/BitmapData.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace platform {

// Turns a request into a PNG file and returns the picture's pixel size. Control runs straight
// down: the libraries fill one ClassSpace, the object is created from it, moved to the wanted
// frame, measured, and drawn into a bitmap just large enough for it. The frame must be set before
// measuring, since the bounds decide both the bitmap's size and the drawing matrix. Faults in the
// request are thrown before the output file is opened.
std::string renderPreview(const PreviewRequest& r) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(r.scale > 0 && r.scale <= 16))
        throw ArgumentError("preview: the scale must lie in 0..16");
    fs::path main = fs::path(r.appDir) / (r.library + ".json");
    if (!fs::exists(main))
        throw ArgumentError("preview: no library " + r.library + " (looked for " + main.string() +
                            ")");
    auto space = std::make_shared<ClassSpace>();
    space->addLibrary(AssetLibrary::loadFile(main.string()));
    fs::path assets = main.parent_path();
    std::vector<fs::path> others;
    for (const auto& entry : fs::directory_iterator(assets)) {
        if (entry.path().extension() == ".json" && entry.path() != main)
            others.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the load order repeatable.
    std::sort(others.begin(), others.end());
    for (const auto& p : others) {
        try {
            space->addLibrary(AssetLibrary::loadFile(p.string()));
        } catch (const Error&) {
            // Another library's fault does not keep this one from being looked at.
        }
    }
    // Finding the name is not enough: another library may be the one that supplies it, so the
    // owner's key must match as well.
    if (!space->libraryOf(r.className) || space->libraryOf(r.className)->key() != r.library)
        throw ArgumentError("preview: library " + r.library + " has no class \"" + r.className +
                            "\"");
    DisplayObjectPtr object = space->create(r.className);
    if (!object)
        throw ArgumentError("preview: class \"" + r.className + "\" is not a display object");
    if (!r.frame.empty()) {
        auto clip = std::dynamic_pointer_cast<Clip>(object);
        if (!clip) throw ArgumentError("preview: class \"" + r.className + "\" has no frames");
        // "12" is a frame number, while "12a" or "-1" is taken as a label.
        bool number = std::all_of(r.frame.begin(), r.frame.end(),
                                  [](unsigned char c) { return std::isdigit(c); });
        if (number) {
            clip->gotoAndStop(std::stoi(r.frame));
        } else {
            clip->gotoAndStop(r.frame);
        }
    }
    Rect bounds = object->getBounds(object.get());
    if (bounds.isEmpty())
        throw ArgumentError("preview: class \"" + r.className + "\" draws nothing");
    const double margin = 8;
    // The margin is added after scaling, so it stays 8 pixels: a width of 100.5 at scale 2 gives
    // 201 + 16 = 217.
    int w = static_cast<int>(std::ceil(bounds.width * r.scale + 2 * margin));
    int h = static_cast<int>(std::ceil(bounds.height * r.scale + 2 * margin));
    if (w > 8191 || h > 8191)
        throw ArgumentError("preview: the picture would be larger than 8191 pixels");
    auto picture = std::make_shared<BitmapData>(w, h, true, 0x00000000);
    BitmapData::DrawOptions options;
    // The order matters: with bounds.x = -20 and scale 2, x = -20 goes to 0, 0, then 8, and x = 10
    // to 30, 60, then 68.
    options.matrix = Matrix::translation(-bounds.x, -bounds.y)
                         .then(Matrix::scaling(r.scale, r.scale))
                         .then(Matrix::translation(margin, margin));
    options.smoothing = true;
    picture->draw(*object, options);
    std::vector<uint8_t> png = picture->encodePng();
    // Opening truncates an existing file, so this waits until the PNG is encoded.
    std::ofstream out(r.out, std::ios::binary);
    if (!out) throw IOError("preview: cannot write " + r.out);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) throw IOError("preview: cannot write " + r.out);
    return std::to_string(w) + "x" + std::to_string(h);
}

} // namespace platform
