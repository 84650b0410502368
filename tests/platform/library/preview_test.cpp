// Pictures and sounds of a library, and the preview that renders any class to a PNG.
#include "platform/Errors.h"
#include "platform/display/Bitmap.h"
#include "platform/library/AssetLibrary.h"
#include "platform/library/Preview.h"
#include "platform/render/BitmapData.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;
namespace fs = std::filesystem;

// Exercises asset libraries through files on disk. The first test writes a picture, a stub sound
// and a JSON library into a temporary folder, loads the library and looks the classes up through
// create() and soundPath(), then spoils the picture and loads again. The second renders three
// classes of the project's loading library to PNG files, decodes them and compares them with the
// size text renderPreview() returned. It ends with requests that must throw.
TEST(LibraryMedia, PicturesAndSoundsBesideTheLibrary) {
    testsupport::TempFolder folder("media");
    fs::path dir = folder.path();
    auto picture = std::make_shared<BitmapData>(4, 3, true, 0xFF00FF00);
    auto png = picture->encodePng();
    fs::create_directories(dir / "pics");
    // The stream is a temporary, so it closes and flushes at the end of the statement, before
    // loadFile() reads the picture.
    std::ofstream(dir / "pics" / "leaf.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    // Four bytes are no playable sound, yet the load below succeeds: a library load does not
    // decode its sounds, while it does decode its pictures.
    std::ofstream(dir / "beep.wav") << "RIFF";
    std::ofstream(dir / "lib.json") << R"({"library": "assets/lib", "classes": {
        "Leaf": {"type": "bitmap", "file": "pics/leaf.png"},
        "Beep": {"type": "sound", "file": "beep.wav"},
        "Tree": {"type": "sprite", "children": [{"name": "leaf", "class": "Leaf", "x": 10}]}}})";
    auto lib = AssetLibrary::loadFile((dir / "lib.json").string());
    auto leaf = std::dynamic_pointer_cast<Bitmap>(lib->create("Leaf"));
    ASSERT_TRUE(leaf && leaf->bitmapData());
    EXPECT_EQ(leaf->bitmapData()->width(), 4);
    EXPECT_EQ(leaf->bitmapData()->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(lib->soundPath("Beep"), (dir / "beep.wav").string());
    EXPECT_EQ(lib->create("Beep"), nullptr); // sounds are not display objects
    // Asking for the sound of a bitmap class gives an empty path, not an exception.
    EXPECT_EQ(lib->soundPath("Leaf"), "");
    auto tree = std::dynamic_pointer_cast<Container>(lib->create("Tree"));
    EXPECT_EQ(tree->getChildByName("leaf")->x(), 10);
    // A corrupt picture fails the load, naming the library file.
    std::ofstream(dir / "pics" / "leaf.png", std::ios::binary) << "not a png";
    try {
        AssetLibrary::loadFile((dir / "lib.json").string());
        ADD_FAILURE() << "expected a failure";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("lib.json"), std::string::npos) << e.what();
    }
}

TEST(Preview, RendersTheLoadingPictures) {
    testsupport::TempFolder folder("preview");
    fs::path dir = folder.path();
    struct Case {
        const char* className;
        double scale;
    };
    for (const Case& c :
         {Case{"PreLoading", 0.5}, Case{"LoadingScreen", 1}, Case{"LogoLoader", 1}}) {
        PreviewRequest r{PIRULANDA_SOURCE_DIR,
                         "assets/loadingLibrary",
                         c.className,
                         "",
                         c.scale,
                         (dir / (std::string(c.className) + ".png")).string()};
        std::string size = renderPreview(r);
        std::ifstream in(r.out, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        auto picture = BitmapData::decodePng(bytes);
        EXPECT_EQ(size, std::to_string(picture->width()) + "x" + std::to_string(picture->height()));
        // Something opaque is drawn in the middle of every picture.
        EXPECT_EQ(picture->getPixel32(picture->width() / 2, picture->height() / 2) >> 24, 0xFFu)
            << c.className;
    }
    PreviewRequest bad{PIRULANDA_SOURCE_DIR,    "assets/loadingLibrary", "PreLoading", "nope", 1,
                       (dir / "x.png").string()};
    EXPECT_THROW(renderPreview(bad), ArgumentError);
    // The unknown frame is taken out before the class name is spoiled, so the second throw cannot
    // come from the frame.
    bad.frame = "";
    bad.className = "Missing";
    EXPECT_THROW(renderPreview(bad), ArgumentError);
    bad.library = "assets/none";
    EXPECT_THROW(renderPreview(bad), ArgumentError);
}
