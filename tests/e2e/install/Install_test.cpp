// The program installed: `cmake --install --strip` into a fresh prefix gives a program that finds
// its application folder beside itself (nothing of the build folder in it) and plays a
// child's first day from there; the Debian package holds the same, with its desktop entry
// and icon, and depends on the libraries and fonts it uses.
#include "e2e/club/ClubRun.h"
#include "platform/dyn/Value.h"
#include "platform/render/BitmapData.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace testsupport;
using platform::Value;

namespace fs = std::filesystem;

namespace {

// Runs a shell command with its output kept in `log`; answers its exit code.
int shell(const std::string& command, const std::string& log) {
    int status = std::system((command + " >'" + log + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plays the first day with the program at `program` and checks that it went from the
// title to the House and back, with no error, reading the application folder `app`.
void playsTheFirstDay(const std::string& program, const fs::path& app) {
    TempFolder run("install-run");
    std::string dir = run.str();
    RunResult r = clubrun::play(dir, "first_day.txt", dir + "/storage", 11, program);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(clubrun::events(dir, "error").empty()) << r.err;
    std::vector<std::string> scenes;
    for (const Value& e : clubrun::events(dir, "scene"))
        scenes.push_back(e.get("name").text());
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"WorldAnimation", "WorldMap", "PlaceHouse", "WorldMap"}));
    bool fromApp = false;
    for (const Value& e : clubrun::events(dir, "log"))
        fromApp = fromApp || e.get("text").text().find("application folder " + app.string()) !=
                                 std::string::npos;
    EXPECT_TRUE(fromApp) << "the program did not read " << app;
}

// Whether the file holds the text (the build folder's path must not be baked in).
bool holds(const fs::path& file, const std::string& text) {
    return readFile(file.string()).find(text) != std::string::npos;
}

TEST(Install, AnInstalledProgramFindsItsFolderBesideItselfAndPlaysTheFirstDay) {
    TempFolder prefix("install-prefix");
    std::string log = prefix.str() + "/install.log";
    ASSERT_EQ(shell(std::string("'") + PIRULANDA_CMAKE + "' --install '" + PIRULANDA_BUILD_DIR +
                        "' --strip --prefix '" + prefix.str() + "'",
                    log),
              0)
        << readFile(log);
    fs::path program = prefix / "bin/pirulanda";
    fs::path app = prefix / "share/pirulanda";
    for (const fs::path& installed : {program, app / "pirulanda.db", app / "JSON/config.json",
                                      app / "assets/windowLibrary.json", app / "assets/audio.json",
                                      prefix / "share/applications/pirulanda.desktop",
                                      prefix / "share/icons/hicolor/256x256/apps/pirulanda.png"})
        EXPECT_TRUE(fs::exists(installed)) << installed;
    // Stripped as the package is: debug information names the folder it was compiled in,
    // and only what the program itself holds counts.
    EXPECT_FALSE(holds(program, PIRULANDA_BUILD_DIR)) << "the build folder is baked in";

    auto icon = platform::BitmapData::loadPng(
        (prefix / "share/icons/hicolor/256x256/apps/pirulanda.png").string());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 256);
    EXPECT_EQ(icon->height(), 256);

    playsTheFirstDay(program.string(), app);
}

TEST(Install, TheDesktopEntryValidates) {
    if (!commandExists("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    TempFolder out("install-desktop");
    std::string log = out.str() + "/validate.log";
    EXPECT_EQ(shell(std::string("desktop-file-validate '") + PIRULANDA_SOURCE_DIR +
                        "/packaging/pirulanda.desktop'",
                    log),
              0)
        << readFile(log);
    EXPECT_EQ(readFile(log), "") << "no hints either";
}

TEST(Install, TheDebianPackageHoldsTheProgramItsEntryAndIconAndPlays) {
    if (!commandExists("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    TempFolder out("install-deb");
    std::string log = out.str() + "/cpack.log";
    ASSERT_EQ(shell("cd '" + std::string(PIRULANDA_BUILD_DIR) + "' && '" + PIRULANDA_CPACK +
                        "' -G DEB -B '" + out.str() + "'",
                    log),
              0)
        << readFile(log);
    fs::path package;
    for (const auto& entry : fs::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb") package = entry.path();
    ASSERT_FALSE(package.empty()) << readFile(log);
    EXPECT_EQ(package.filename().string().rfind("pirulanda_", 0), 0u) << package;

    std::string contents = out.str() + "/contents.txt";
    ASSERT_EQ(shell("dpkg-deb -c '" + package.string() + "'", contents), 0);
    for (const char* path :
         {"./usr/bin/pirulanda", "./usr/share/pirulanda/pirulanda.db",
          "./usr/share/pirulanda/JSON/config.json", "./usr/share/applications/pirulanda.desktop",
          "./usr/share/icons/hicolor/256x256/apps/pirulanda.png"})
        EXPECT_TRUE(holds(contents, path)) << path << " missing from\n" << readFile(contents);

    std::string info = out.str() + "/info.txt";
    ASSERT_EQ(shell("dpkg-deb -f '" + package.string() + "' Package Depends", info), 0);
    for (const char* part : {"Package: pirulanda", "libsdl2", "libcairo2", "libsqlite3", "libcurl",
                             "fonts-liberation2"})
        EXPECT_TRUE(holds(info, part)) << part << " not in\n" << readFile(info);

    // Unpacked, the packaged program plays from its own place.
    fs::path root = out / "root";
    ASSERT_EQ(shell("dpkg-deb -x '" + package.string() + "' '" + root.string() + "'", log), 0);
    playsTheFirstDay((root / "usr/bin/pirulanda").string(), root / "usr/share/pirulanda");
}

} // namespace
