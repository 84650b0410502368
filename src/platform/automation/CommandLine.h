// The program's command line (the automation contract: keep it stable, extend it rather
// than change it). Parsing is separate from main so that tests can check every option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct PreviewOptions {
    std::string library; // path key, such as "assets/character"
    std::string className;
    std::string frame; // a number or a label; "" for the first frame
    double scale = 1;
    std::string out; // the PNG to write
};

struct ProgramOptions {
    std::string appDir;     // "" : the build's or install's application folder
    std::string storageDir; // "" : $XDG_DATA_HOME/pirulanda, else ~/.local/share/pirulanda
    bool headless = false;
    std::string scriptFile;       // "" : no script
    std::string traceFile;        // "" : no trace; "-" : standard output
    std::optional<uint64_t> seed; // none: chosen from the clock at start
    std::string logFile;          // "" : no debug log file
    int windowWidth = 1088;
    int windowHeight = 680;
    bool fullscreen = false;
    std::string server; // "" : the configuration file's (none: offline)
    bool help = false;
    bool version = false;
    std::optional<PreviewOptions> preview;
};

// Throws ArgumentError with a message for the user (the caller adds the usage).
ProgramOptions parseCommandLine(const std::vector<std::string>& args);
ProgramOptions parseCommandLine(int argc, char** argv);
std::string usageText();

} // namespace platform
