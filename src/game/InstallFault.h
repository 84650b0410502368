// What the club does when it cannot go on because of its own files: a damaged or missing
// file of the application folder (an asset library, the configuration, the shipped
// database), or a storage folder that another copy of the program holds. It writes the
// fault to the debug log and the trace, and covers the stage with a plain screen for a
// parent, drawn with shapes and text only (no asset library: the fault may lie in them),
// that names the file and what is wrong with it, in Portuguese. A headless run then ends
// with the fault's exit code, once the screen has been drawn.
//
// Only the first fault is shown; later ones are logged. Class-wide, like the host it
// draws on (platform::Host::installed()); without a host it only logs.
#pragma once

#include "platform/display/Container.h"

#include <memory>
#include <string>

namespace platform {
class Host;
}

namespace game {

class InstallFault {
public:
    static constexpr int EXIT_DAMAGED = 1;      // a file of the application folder
    static constexpr int EXIT_STORAGE_BUSY = 2; // another copy holds the storage folder

    static constexpr const char* TITLE = "O jogo não pode começar";
    static constexpr const char* DAMAGED_HELP =
        "Um arquivo do jogo está faltando ou danificado. Instale o jogo de novo para "
        "consertar; o progresso da criança fica guardado.";
    static constexpr const char* BUSY_HELP =
        "O jogo já está aberto em outra janela. Feche esta janela e continue na outra.";

    // A file of the application folder that is missing or damaged: the file and what is
    // wrong, as the reader of the file told it.
    static void damaged(const std::string& file, const std::string& problem);
    // The storage folder is held by another copy of the program.
    static void storageBusy(const std::string& folder);

    // The screen, for the stage's design size (also for tests and previews).
    static std::shared_ptr<platform::Container>
    makeScreen(const std::string& title, const std::string& text, double width, double height);
    // Whether a fault was shown in this run, and its exit code.
    static bool shown() { return shown_; }
    static int exitCode() { return exitCode_; }
    // Forgets the fault (a new run in the same process, tests); removes the screen.
    static void reset();

    // Turns a reader's message about a file into plain Portuguese for a parent.
    static std::string describe(const std::string& problem);

private:
    static void show(const std::string& text, const std::string& help, int exitCode);

    static bool shown_;
    static int exitCode_;
    static std::weak_ptr<platform::Container> screen_;
    static platform::Host* hookHost_; // the host whose tick keeps the screen on top
    static size_t hook_;
};

} // namespace game
