// The two folders of the program: the application folder (read-only: configuration,
// shipped database, asset libraries) and the storage folder (the player's writable data).
// Only the program's own operations write to storage; nothing here writes at all.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

class Folders {
public:
    using Path = std::filesystem::path;

    // The application folder defaults to the one found beside the program (main passes
    // applicationFolderOf(runningProgram())); the storage folder to
    // $XDG_DATA_HOME/pirulanda, else ~/.local/share/pirulanda. Both are made absolute.
    explicit Folders(const Path& defaultApp);

    // --app DIR and --storage DIR.
    void setApp(const Path& folder);
    void setStorage(const Path& folder);

    const Path& app() const { return app_; }
    // IOError when no storage folder could be found (no XDG_DATA_HOME, no home) and none
    // was set.
    const Path& storage() const;

    // A relative '/'-separated path inside either folder (FileSystem::resolveInside:
    // SecurityError for anything that leads outside).
    Path inApp(std::string_view relative) const;
    Path inStorage(std::string_view relative) const;

    // The default storage folder from these environment values (either may be null);
    // an XDG_DATA_HOME that is empty or relative is ignored, as the XDG rules say. Empty
    // when there is neither; without HOME the user database's home is used.
    static Path defaultStorage(const char* xdgDataHome, const char* home);
    static Path defaultStorage();

    // The application folder of the program whose file is `program`, found relative to it
    // so that a build and an installed copy both find theirs wherever they lie: "app"
    // beside the program in a build folder, else "../share/pirulanda" as installed (also
    // when neither exists, so that the error names where an installed copy looks).
    static Path applicationFolderOf(const Path& program);
    // The running program's own file, symbolic links resolved; `fallback` (argv[0]) made
    // absolute when the system does not tell.
    static Path runningProgram(const Path& fallback = {});

private:
    Path app_;
    Path storage_;
};

} // namespace platform
