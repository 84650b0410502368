// The program's start: sets up the stage and the device keys, waits for the connection
// configuration, installs the engine's managers, starts the game core with the main
// game-state manager and puts the black border around the scene. Lives for the run; its
// end takes the core down with it.
#pragma once

#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Shape;
}

namespace game {

class ConnectManager;
class PressFeedback;

class Main {
public:
    // The frame around which the border lies and the border's thickness.
    static constexpr double FRAME_X = -85;
    static constexpr double FRAME_Y = -70;
    static constexpr double FRAME_WIDTH = 1258;
    static constexpr double FRAME_HEIGHT = 820;
    static constexpr double BORDER_THICKNESS = 500;
    static constexpr const char* GAME_ID = "game_01";

    // The program's end for the back key; by default the running host's quit(0).
    using Exit = std::function<void()>;

    // Starts at once: the configuration is read through the program's shared HTTP client
    // (see ConnectManager), and the rest follows when it arrives.
    explicit Main(platform::StagePtr stage, Exit exit = {});
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // Whether the core was started (the configuration arrived).
    bool started() const { return started_; }
    const std::shared_ptr<platform::Shape>& border() const { return border_; }

    // The border's four rectangles around a frame, as one opaque black shape.
    static std::shared_ptr<platform::Shape> makeBorder(double x, double y, double width,
                                                       double height, double thickness);

private:
    void onKeyDown(platform::Event& e);
    void onBackground();
    void onForeground();
    void onConfigLoaded(platform::Event& e);
    void startCore();

    platform::StagePtr stage_;
    Exit exit_;
    std::unique_ptr<ConnectManager> connection_;
    std::shared_ptr<platform::Shape> border_;
    std::vector<platform::ListenerId> stageListeners_;
    std::unique_ptr<PressFeedback> pressFeedback_;
    bool started_ = false;
};

} // namespace game
