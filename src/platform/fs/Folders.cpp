// Where the application and storage folders lie on Linux.
#include "platform/fs/Folders.h"

#include "platform/Errors.h"
#include "platform/fs/FileSystem.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Settles the application and storage folders from given paths, the environment or the program's
// location, and joins relative paths to them. The constructor fills both, and setApp or setStorage
// replaces one later. A storage folder that could not be found stays an empty path, and only
// storage(), which inStorage() goes through, turns that into an IOError.
constexpr const char* STORAGE_NAME = "pirulanda"; // also the installed application folder's
constexpr const char* BUILD_APP_FOLDER = "app";

std::filesystem::path absoluteOf(const std::filesystem::path& folder) {
    // Empty stays empty, because storage() reads it as "no folder".
    if (folder.empty()) return folder;
    std::error_code ec;
    auto out = std::filesystem::absolute(folder, ec);
    return ec ? folder : out.lexically_normal();
}

std::filesystem::path homeFromUserDatabase() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with a null `found`, so both are tested. pw_dir points into
    // `buffer`, so it is copied into the returned path.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

} // namespace

Folders::Folders(const Path& defaultApp)
    : app_(absoluteOf(defaultApp)), storage_(defaultStorage()) {}

void Folders::setApp(const Path& folder) {
    app_ = absoluteOf(folder);
}

void Folders::setStorage(const Path& folder) {
    storage_ = absoluteOf(folder);
}

const Folders::Path& Folders::storage() const {
    if (storage_.empty()) {
        throw IOError("no storage folder: set XDG_DATA_HOME or HOME, or give --storage DIR");
    }
    return storage_;
}

Folders::Path Folders::inApp(std::string_view relative) const {
    return FileSystem::resolveInside(app_, relative);
}

Folders::Path Folders::inStorage(std::string_view relative) const {
    return FileSystem::resolveInside(storage(), relative);
}

Folders::Path Folders::defaultStorage(const char* xdgDataHome, const char* home) {
    // "/d" gives "/d/pirulanda"; with null or "d", a HOME of "/home/u" gives
    // "/home/u/.local/share/pirulanda".
    if (xdgDataHome && xdgDataHome[0] == '/') return Path(xdgDataHome) / STORAGE_NAME;
    Path base = (home && home[0] == '/') ? Path(home) : homeFromUserDatabase();
    if (base.empty()) return {};
    return base / ".local" / "share" / STORAGE_NAME;
}

Folders::Path Folders::defaultStorage() {
    return defaultStorage(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

Folders::Path Folders::applicationFolderOf(const Path& program) {
    Path beside = absoluteOf(program).parent_path();
    Path built = beside / BUILD_APP_FOLDER;
    std::error_code ec;
    if (std::filesystem::is_directory(built, ec)) return built;
    // For "/usr/bin/x", `beside` is "/usr/bin" and the result "/usr/share/pirulanda"; the ".." is
    // folded as text, without looking at the disk.
    return (beside / ".." / "share" / STORAGE_NAME).lexically_normal();
}

Folders::Path Folders::runningProgram(const Path& fallback) {
    std::error_code ec;
    Path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self;
    return absoluteOf(fallback);
}

} // namespace platform
