// The club's screen for a fault of its own files: see InstallFault.h.
#include "game/InstallFault.h"

#include "platform/ClassWideReset.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/host/Host.h"
#include "platform/time/Time.h"

namespace game {

// Puts a full-stage message above everything else when the install is damaged or the data folder
// is already in use. damaged() and storageBusy() word the problem and both end in show(), which
// traces every fault but builds a screen for the first alone. A tick hook then keeps that screen
// on top, and a headless run is ended after a short delay. The class-wide flag, exit code, screen
// reference and hook set by show() last until reset(), which must run before another fault can be
// shown.
const platform::ClassWideReset resetsInstallFault("InstallFault", &InstallFault::reset);

namespace {

constexpr uint32_t BACKGROUND = 0xFFF4E0; // a warm cream, calm for a parent to read
constexpr uint32_t PANEL = 0xFFFFFF;
constexpr uint32_t PANEL_EDGE = 0xF2A65A;
constexpr uint32_t INK = 0x4A3B55;
constexpr double MARGIN = 90;
// Long enough for the screen to be drawn once before a headless run ends.
constexpr uint32_t HEADLESS_END_DELAY_MS = 100;
// A reader's message may quote the whole file: only its start is shown.
constexpr size_t MAX_DETAIL = 300;

std::shared_ptr<platform::TextField> makeText(const std::string& text, double size, bool bold,
                                              double x, double y, double width) {
    auto field = std::make_shared<platform::TextField>();
    platform::TextFormat format;
    format.size = size;
    format.bold = bold;
    format.color = INK;
    format.align = platform::TextAlign::Center;
    field->setFormat(format);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setX(x);
    field->setY(y);
    field->setWidth(width);
    field->setAutoSize(platform::AutoSize::Center);
    field->setText(text);
    return field;
}

bool has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

bool InstallFault::shown_ = false;
int InstallFault::exitCode_ = 0;
// Weak, because the stage owns the screen through its child list; removing it there is enough to
// let it go.
std::weak_ptr<platform::Container> InstallFault::screen_;
platform::Host* InstallFault::hookHost_ = nullptr;
// Means something only while hookHost_ is set, so reset() clears the host and leaves this number
// alone.
size_t InstallFault::hook_ = 0;

// Matching is case-sensitive and runs over the whole problem, not the shortened detail. The
// missing-file test comes first, so a text holding both "not found" and "Permission denied" counts
// as missing; anything unrecognised, even an empty text, counts as damaged.
std::string InstallFault::describe(const std::string& problem) {
    std::string detail =
        problem.size() > MAX_DETAIL ? problem.substr(0, MAX_DETAIL) + "…" : problem;
    if (has(problem, "No such file") || has(problem, "não encontrad") || has(problem, "not found"))
        return "o arquivo não foi encontrado (" + detail + ")";
    if (has(problem, "Permission denied") || has(problem, "cannot read"))
        return "o arquivo não pôde ser lido (" + detail + ")";
    return "o arquivo está danificado (" + detail + ")";
}

std::shared_ptr<platform::Container> InstallFault::makeScreen(const std::string& title,
                                                              const std::string& text, double width,
                                                              double height) {
    auto screen = std::make_shared<platform::Container>();
    screen->setName("installFault");
    // Covers the letterbox bands too, and takes every press: nothing under it may answer.
    auto back = std::make_shared<platform::Shape>();
    back->graphics().beginFill(BACKGROUND, 1);
    // For a width of 1000 this spans -1000 to 2000, one full stage beyond each side.
    back->graphics().drawRect(-width, -height, width * 3, height * 3);
    back->graphics().endFill();
    screen->addChild(back);
    auto panel = std::make_shared<platform::Shape>();
    panel->graphics().lineStyle(6, PANEL_EDGE, 1);
    panel->graphics().beginFill(PANEL, 1);
    panel->graphics().drawRoundRect(MARGIN, MARGIN, width - 2 * MARGIN, height - 2 * MARGIN, 60,
                                    60);
    panel->graphics().endFill();
    screen->addChild(panel);
    // Leaves one more MARGIN inside each panel edge: at width 1000 the panel runs from 90 to 910
    // and the text from 180 to 820, so 640 wide.
    double inner = width - 4 * MARGIN;
    screen->addChild(makeText(title, 40, true, 2 * MARGIN, MARGIN + 60, inner));
    screen->addChild(makeText(text, 22, false, 2 * MARGIN, MARGIN + 150, inner));
    screen->setMouseChildren(false);
    return screen;
}

void InstallFault::damaged(const std::string& file, const std::string& problem) {
    std::string what = describe(problem);
    platform::debugLog("Instalação danificada: " + file + ": " + what);
    show("Arquivo: " + file + "\nProblema: " + what, DAMAGED_HELP, EXIT_DAMAGED);
}

void InstallFault::storageBusy(const std::string& folder) {
    platform::debugLog("Pasta de dados em uso por outra cópia do jogo: " + folder);
    show("Pasta de dados: " + folder + "\nProblema: ela já está em uso por outra cópia do jogo.",
         BUSY_HELP, EXIT_STORAGE_BUSY);
}

void InstallFault::show(const std::string& text, const std::string& help, int exitCode) {
    platform::Trace::emit("error", platform::Value::object({{"message", text}}));
    if (shown_) return;
    // Set before the host is looked up, so the first fault's exit code is kept even when there is
    // no host to draw on.
    shown_ = true;
    exitCode_ = exitCode;
    platform::Host* host = platform::Host::installed();
    if (!host) return;
    platform::Stage& stage = host->stage();
    auto screen = makeScreen(TITLE, text + "\n\n" + help, stage.stageWidth(), stage.stageHeight());
    stage.addChild(screen); // above every canvas of the club
    screen_ = screen;
    // A state change puts new canvases on the stage: the screen goes back on top of them.
    std::weak_ptr<platform::Container> weak = screen;
    hookHost_ = host;
    hook_ = host->addTickHook([weak](uint32_t) {
        auto kept = weak.lock();
        platform::Container* parent = kept ? kept->parent() : nullptr;
        // Re-adds only when something lies above: with three children and the screen at index 1, 1
        // differs from 2 and it moves to the end. Once it is last, ticks change nothing.
        if (parent && parent->getChildIndex(kept.get()) != parent->numChildren() - 1)
            parent->addChild(kept);
    });
    if (host->isHeadless()) {
        // The code is captured by value, so a reset() before the delay ends cannot turn it into 0.
        // The host is looked up again because it may be gone by then.
        platform::setTimeout(HEADLESS_END_DELAY_MS, [exitCode] {
            if (platform::Host* h = platform::Host::installed()) h->quit(exitCode);
        });
    }
}

void InstallFault::reset() {
    if (auto screen = screen_.lock(); screen && screen->parent())
        screen->parent()->removeChild(screen);
    screen_.reset();
    // The hook number belongs to the host that issued it. The stored pointer is compared with the
    // installed host before use, since the old host may no longer exist.
    if (hookHost_ && platform::Host::installed() == hookHost_) hookHost_->removeTickHook(hook_);
    hookHost_ = nullptr;
    shown_ = false;
    exitCode_ = 0;
}

} // namespace game
