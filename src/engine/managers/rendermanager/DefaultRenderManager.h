// The render manager: seven canvases stacked on the stage (world, HUD, window, transition,
// external, logger, cursor, bottom to top), views placed on the canvas of their display
// level at their display layer, and a small loading line while the asset or persistence
// manager is busy. The world, window, HUD and cursor canvases are made anew by every
// reset (every state change); the transition, external and logger canvases live from
// attach to detach.
#pragma once

#include "engine/managers/rendermanager/base/BaseRenderManager.h"

#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "platform/events/EventDispatcher.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RenderManagerEvent;

class DefaultRenderManager : public BaseRenderManager {
public:
    // Display levels, each naming one canvas.
    static constexpr int32_t WORLD_CANVAS = 0;
    static constexpr int32_t WINDOW_CANVAS = 1;
    static constexpr int32_t HUD_CANVAS = 2;
    static constexpr int32_t LOGGER_CANVAS = 3;
    static constexpr int32_t EXTERNAL_CANVAS = 4;
    static constexpr int32_t CURSOR_CANVAS = 5;

    // The root is the stage (or, in tests, any container); canvases are added to it when
    // the manager is attached.
    explicit DefaultRenderManager(std::shared_ptr<platform::Container> root);
    ~DefaultRenderManager() override;

    // The core's render manager, which the core makes of this kind when it starts. Raises
    // IllegalOperationError, saying so, before the core has started or when another kind
    // was installed: a screen that changes canvases needs this one.
    static DefaultRenderManager& installed();

    std::shared_ptr<platform::Stage> getStage() override;
    // The size of the root's present content, cut to whole pixels.
    uint32_t getStageWidth() override;
    uint32_t getStageHeight() override;

    // Places the view (moving it if it was placed) and follows its level and layer changes.
    void addView(const std::shared_ptr<ViewComponent>& view) override;
    // Only for a view in the list: stops following it and takes its content off.
    void removeView(const std::shared_ptr<ViewComponent>& view) override;
    bool hasView(const std::shared_ptr<ViewComponent>& view) override;
    // Children of the canvas holding the view's content (HUD, window, world, logger,
    // external, cursor searched in that order); 0 when none holds it.
    int32_t getNumChildrenFromLevel(const std::shared_ptr<ViewComponent>& view) override;

    Canvas getWorldCanvas() override { return canvases_[WORLD_CANVAS]; }
    Canvas getWindowCanvas() override { return canvases_[WINDOW_CANVAS]; }
    Canvas getHudCanvas() override { return canvases_[HUD_CANVAS]; }
    Canvas getLogCanvas() override { return canvases_[LOGGER_CANVAS]; }
    Canvas getExternalCanvas() override { return canvases_[EXTERNAL_CANVAS]; }
    Canvas getTransitionCanvas() override { return transitionCanvas_; }
    Canvas getCursorCanvas() override { return canvases_[CURSOR_CANVAS]; }

    // Makes the container the canvas of a level (0 to 5) in place of the old one; the
    // next reset replaces it again. Other levels are ignored.
    void changeCanvas(int32_t level, const Canvas& container);

    // New empty world, window, HUD and cursor canvases; the view list is emptied. Views
    // placed before keep being re-placed by their level and layer changes.
    void reset() override;

    const std::vector<std::shared_ptr<ViewComponent>>& getViews() const { return views; }
    const std::shared_ptr<platform::TextField>& getLoadingLine() const { return loadingLine; }
    const std::shared_ptr<platform::Container>& getRoot() const { return root; }

    bool showLoading = true;
    bool hideTraces = true;

protected:
    // reset(), then the transition, external and logger canvases; pointer events arising
    // on the transition canvas's content stop there.
    void onAttach() override;
    // Takes all seven canvases off the stage and forgets them.
    void onDetach() override;
    // The loading line.
    void onUpdate() override;

    std::shared_ptr<platform::Container> root;
    std::vector<std::shared_ptr<ViewComponent>> views;
    std::shared_ptr<platform::TextField> loadingLine;

private:
    // A registration on a view's channel for its level and layer changes. Kept per view
    // (not per channel), so removing one view does not stop the re-placing of its siblings;
    // it outlives reset() so that views of surviving owners come back on the new canvases.
    struct Following {
        std::weak_ptr<platform::EventDispatcher> channel;
        platform::ListenerId level = 0;
        platform::ListenerId layer = 0;
    };

    void placeView(const std::shared_ptr<ViewComponent>& view);
    void takeOff(const std::shared_ptr<ViewComponent>& view);
    Canvas canvasHolding(const platform::DisplayObject* content) const;
    void organizeLevels();
    void follow(const std::shared_ptr<ViewComponent>& view);
    void unfollow(const ViewComponent* view);
    void takeOffRoot(const Canvas& canvas);
    void trace(const std::string& text) const;
    static Canvas makeCanvas();

    std::array<Canvas, 6> canvases_;
    Canvas transitionCanvas_;
    std::vector<platform::ListenerId> transitionStops_;
    std::map<const ViewComponent*, Following> following_;
    // Listeners on views' channels hold this token weakly, so a destroyed manager is never
    // called back.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace engine
