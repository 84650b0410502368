// The render manager: canvases, placement of views by level and layer, the loading line.
#include "engine/managers/rendermanager/DefaultRenderManager.h"

#include "engine/components/Component.h"
#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "engine/managers/rendermanager/RenderManagerEvent.h"

#include "platform/Errors.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The order in which the canvas holding a content is searched.
constexpr int32_t SEARCH_ORDER[] = {
    DefaultRenderManager::HUD_CANVAS,      DefaultRenderManager::WINDOW_CANVAS,
    DefaultRenderManager::WORLD_CANVAS,    DefaultRenderManager::LOGGER_CANVAS,
    DefaultRenderManager::EXTERNAL_CANVAS, DefaultRenderManager::CURSOR_CANVAS};

// Indexed by display level in changeCanvas, so the order must follow the level constants
// (WORLD_CANVAS 0 to CURSOR_CANVAS 5), not the stacking or the search order.
const char* const LEVEL_NAMES[] = {"WORLD_CANVAS",  "WINDOW_CANVAS",   "HUD_CANVAS",
                                   "LOGGER_CANVAS", "EXTERNAL_CANVAS", "CURSOR_CANVAS"};

// The pointer events that the transition canvas keeps from travelling on.
const char* const STOPPED_POINTER_EVENTS[] = {
    platform::EventType::MOUSE_MOVE, platform::EventType::MOUSE_DOWN, platform::EventType::MOUSE_UP,
    platform::EventType::MOUSE_OVER, platform::EventType::MOUSE_OUT,  platform::EventType::CLICK};

} // namespace

DefaultRenderManager::DefaultRenderManager(std::shared_ptr<platform::Container> aRoot)
    : root(std::move(aRoot)) {
    loadingLine = std::make_shared<platform::TextField>();
    platform::TextFormat format;
    format.font = "Arial";
    format.size = 10;
    format.color = 0xFFFFFF;
    format.align = platform::TextAlign::Left;
    loadingLine->setFormat(format);
    loadingLine->setMultiline(true);
    loadingLine->setAutoSize(platform::AutoSize::Left);
    loadingLine->setBackground(true);
    loadingLine->setBackgroundColor(0x000000);
    loadingLine->setSelectable(false);
    loadingLine->setText("CARREGANDO...");
    loadingLine->setX(5);
    double stageHeight = 0;
    // The root may be the stage itself or a container already on one. With neither, the height
    // stays 0 and the line gets a negative y.
    if (auto* stage = dynamic_cast<platform::Stage*>(root.get()))
        stageHeight = stage->stageHeight();
    else if (root && root->stage())
        stageHeight = root->stage()->stageHeight();
    loadingLine->setY(stageHeight - loadingLine->height() - 20);
}

DefaultRenderManager& DefaultRenderManager::installed() {
    auto core = GameCore::getInstance();
    auto* renderer =
        core ? dynamic_cast<DefaultRenderManager*>(core->getRenderManager().get()) : nullptr;
    if (!renderer)
        throw platform::IllegalOperationError(
            "[DefaultRenderManager] the core has no default render manager: it is made when "
            "the core starts, and a screen that changes canvases needs it");
    return *renderer;
}

DefaultRenderManager::~DefaultRenderManager() {
    // The listeners are removed here directly instead of through unfollow, which erases from
    // following_ and would invalidate this loop's iterator.
    for (auto& [view, f] : following_) {
        if (auto channel = f.channel.lock()) {
            channel->removeEventListener(f.level);
            channel->removeEventListener(f.layer);
        }
    }
}

std::shared_ptr<platform::Stage> DefaultRenderManager::getStage() {
    if (!root) return nullptr;
    platform::Stage* stage = dynamic_cast<platform::Stage*>(root.get());
    if (!stage) stage = root->stage();
    if (!stage) return nullptr;
    return std::static_pointer_cast<platform::Stage>(stage->shared_from_this());
}

uint32_t DefaultRenderManager::getStageWidth() {
    // The clamp comes before the cast because converting a negative double to an unsigned integer
    // is undefined. A width of 799.9 gives 799, and -3 gives 0.
    return root ? static_cast<uint32_t>(std::max(0.0, std::trunc(root->width()))) : 0;
}

uint32_t DefaultRenderManager::getStageHeight() {
    return root ? static_cast<uint32_t>(std::max(0.0, std::trunc(root->height()))) : 0;
}

void DefaultRenderManager::addView(const std::shared_ptr<ViewComponent>& view) {
    if (!view)
        throw platform::Error("[DefaultRenderManager.addView] Parâmetro aView não pode ser nulo.");
    // Adding a view again first drops its old placement and listeners, so it is listed once and
    // moves to the end of the list.
    if (hasView(view)) removeView(view);
    views.push_back(view);
    placeView(view);
    follow(view);
}

void DefaultRenderManager::removeView(const std::shared_ptr<ViewComponent>& view) {
    auto it = std::find(views.begin(), views.end(), view);
    if (it == views.end()) return;
    unfollow(view.get());
    takeOff(view);
    views.erase(std::find(views.begin(), views.end(), view));
}

bool DefaultRenderManager::hasView(const std::shared_ptr<ViewComponent>& view) {
    return std::find(views.begin(), views.end(), view) != views.end();
}

int32_t DefaultRenderManager::getNumChildrenFromLevel(const std::shared_ptr<ViewComponent>& view) {
    if (!view) return 0;
    Canvas canvas = canvasHolding(view->getContent().get());
    return canvas ? canvas->numChildren() : 0;
}

// Only a direct parent counts: content nested deeper inside a canvas is not found. The transition
// canvas is not among those searched, since it has no display level.
DefaultRenderManager::Canvas
DefaultRenderManager::canvasHolding(const platform::DisplayObject* content) const {
    for (int32_t level : SEARCH_ORDER) {
        const Canvas& canvas = canvases_[level];
        if (canvas && content && content->parent() == canvas.get()) return canvas;
    }
    return nullptr;
}

// Shared by addView and the change listener made in follow. A level outside 0 to 5, or one without
// a canvas as after onDetach, leaves the content where it is.
void DefaultRenderManager::placeView(const std::shared_ptr<ViewComponent>& view) {
    int32_t level = view->getDisplayLevel();
    if (level < WORLD_CANVAS || level > CURSOR_CANVAS) return;
    const Canvas& canvas = canvases_[level];
    if (!canvas) return;
    const auto& content = view->getContent();
    int32_t layer = std::max(0, view->getDisplayLayer());
    // A layer beyond the canvas's range puts the content on top (views take their layers
    // from the canvas, so this only meets "one past the top" when the view is already there).
    if (content->parent() == canvas.get()) {
        // Content already on this canvas is one of its children, so the last valid index is one
        // less than for new content. With 3 children and layer 7, it moves to index 2, while
        // content from elsewhere is added at index 3.
        canvas->setChildIndex(content.get(), std::min(layer, canvas->numChildren() - 1));
    } else {
        canvas->addChildAt(content, std::min(layer, canvas->numChildren()));
    }
}

void DefaultRenderManager::takeOff(const std::shared_ptr<ViewComponent>& view) {
    // The canvas is found from the content's actual parent, not from the view's level, which may
    // have changed or may now name another canvas.
    if (Canvas canvas = canvasHolding(view->getContent().get()))
        canvas->removeChild(view->getContent());
}

// One listener serves both level and layer changes, because placeView reads both values afresh. It
// holds the view weakly, so a registration does not keep its view alive.
void DefaultRenderManager::follow(const std::shared_ptr<ViewComponent>& view) {
    // Drops any earlier registration first. Otherwise overwriting the map entry would lose the old
    // listener ids and each change would be handled twice.
    unfollow(view.get());
    Channel channel = view->getEventDispatcher();
    if (!channel) return;
    std::weak_ptr<int> alive = alive_;
    std::weak_ptr<ViewComponent> weakView = view;
    auto replace = [this, alive, weakView](platform::Event& e) {
        if (alive.expired()) return;
        auto* change = dynamic_cast<RenderManagerEvent*>(&e);
        auto followed = weakView.lock();
        // A channel can be shared by several views, so a change announced for a sibling must be
        // ignored here.
        if (!change || !followed || change->view != followed) return;
        placeView(followed);
    };
    Following f;
    f.channel = channel;
    f.level = channel->addEventListener(RenderManagerEvent::DISPLAY_LEVEL_CHANGED, replace);
    f.layer = channel->addEventListener(RenderManagerEvent::DISPLAY_LAYER_CHANGED, replace);
    following_[view.get()] = f;
}

// The pointer serves only as a map key and is not dereferenced. If the channel is already gone,
// there is nothing to unregister and only the entry is erased.
void DefaultRenderManager::unfollow(const ViewComponent* view) {
    auto it = following_.find(view);
    if (it == following_.end()) return;
    if (auto channel = it->second.channel.lock()) {
        channel->removeEventListener(it->second.level);
        channel->removeEventListener(it->second.layer);
    }
    following_.erase(it);
}

void DefaultRenderManager::takeOffRoot(const Canvas& canvas) {
    // The parent is checked because a canvas supplied through changeCanvas may since have been
    // moved to another container.
    if (canvas && root && canvas->parent() == root.get()) root->removeChild(canvas);
}

DefaultRenderManager::Canvas DefaultRenderManager::makeCanvas() {
    return std::make_shared<platform::Sprite>();
}

// Moves each canvas to the top of the root in turn, from bottom to top, so the last one handled
// ends up highest. Anything else on the root ends up below them. The window canvas goes above the
// HUD although its level number is lower.
void DefaultRenderManager::organizeLevels() {
    if (!root) return;
    const Canvas order[] = {canvases_[WORLD_CANVAS],    canvases_[HUD_CANVAS],
                            canvases_[WINDOW_CANVAS],   transitionCanvas_,
                            canvases_[EXTERNAL_CANVAS], canvases_[LOGGER_CANVAS],
                            canvases_[CURSOR_CANVAS]};
    for (const Canvas& canvas : order) {
        // During the first attach, reset calls this before the transition, external and logger
        // canvases exist.
        if (!canvas) continue;
        // A canvas already on the root doesn't add to the child count. With 7 children it moves to
        // index 6, whereas a new one is added at index 7.
        root->addChildAt(canvas, canvas->parent() == root.get() ? root->numChildren() - 1
                                                                : root->numChildren());
    }
}

void DefaultRenderManager::changeCanvas(int32_t level, const Canvas& container) {
    if (level < WORLD_CANVAS || level > CURSOR_CANVAS || !container) return;
    // The old canvas must leave the root before its pointer is overwritten, or it would stay on
    // display with nothing here referring to it. Its contents go with it: views reach the new
    // canvas when they are added again or announce a level or layer change.
    takeOffRoot(canvases_[level]);
    canvases_[level] = container;
    trace(std::string("changeCanvas: ") + LEVEL_NAMES[level] + " = " + container->toString());
    organizeLevels();
}

void DefaultRenderManager::reset() {
    trace("Resetando render manager.");
    views.clear();
    for (int32_t level : {WORLD_CANVAS, WINDOW_CANVAS, HUD_CANVAS, CURSOR_CANVAS})
        takeOffRoot(canvases_[level]);
    for (int32_t level : {WORLD_CANVAS, WINDOW_CANVAS, HUD_CANVAS, CURSOR_CANVAS}) {
        canvases_[level] = makeCanvas();
        // addChild puts the new canvas above the transition, external and logger canvases that
        // survive a reset, so organizeLevels has to restore the stacking afterwards.
        if (root) root->addChild(canvases_[level]);
    }
    organizeLevels();
}

void DefaultRenderManager::onAttach() {
    // Makes the four renewable canvases first. The three below are made only here, so reset can
    // run at any later time without losing what they show.
    reset();
    transitionCanvas_ = makeCanvas();
    canvases_[EXTERNAL_CANVAS] = makeCanvas();
    canvases_[LOGGER_CANVAS] = makeCanvas();
    if (root) {
        root->addChild(transitionCanvas_);
        root->addChild(canvases_[EXTERNAL_CANVAS]);
        root->addChild(canvases_[LOGGER_CANVAS]);
    }
    // Whatever shows on the transition canvas covers the screen: pointer events that arise
    // there (on the canvas or anything inside it) go no further, neither to the stage's
    // listeners nor to anything else.
    auto stop = [](platform::Event& e) { e.stopImmediatePropagation(); };
    for (const char* type : STOPPED_POINTER_EVENTS) {
        // Each type is registered twice: the capture listener catches events bound for something
        // inside the canvas, the other those aimed at the canvas itself. The very high priority, 1
        // << 30, puts both ahead of ordinary listeners on this canvas.
        transitionStops_.push_back(transitionCanvas_->addEventListener(type, stop, true, 1 << 30));
        transitionStops_.push_back(transitionCanvas_->addEventListener(type, stop, false, 1 << 30));
    }
    organizeLevels();
}

void DefaultRenderManager::onDetach() {
    for (Canvas& canvas : canvases_) {
        takeOffRoot(canvas);
        canvas.reset();
    }
    takeOffRoot(transitionCanvas_);
    transitionCanvas_.reset();
    // The ids are only forgotten, not unregistered, because the listeners belong to the canvas
    // released just above. The next attach makes a new canvas and registers again.
    transitionStops_.clear();
}

void DefaultRenderManager::onUpdate() {
    if (!showLoading) return;
    auto core = GameCore::getInstance();
    auto assets = core->getAssetManager();
    auto persistence = core->getPersistenceManager();
    std::string text;
    // PersistenceManager's error handlers raise the error flag but leave busy set, so after a
    // failed request the line stays up, now on red, until a later answer clears both.
    loadingLine->setBackgroundColor(persistence && persistence->hasError() ? 0xFF0000 : 0x000000);
    if (assets && assets->isBusy()) text += "Carregando bibliotecas...\n";
    if (persistence && persistence->isBusy()) text += "Carregando dados...";
    loadingLine->setText(text);
    if (!transitionCanvas_) return;
    // Text is empty only when neither manager is busy. While there is some, the line is put back
    // on top at every update, so content added to the transition canvas meanwhile does not cover
    // it.
    if (!text.empty()) {
        transitionCanvas_->addChildAt(loadingLine, loadingLine->parent() == transitionCanvas_.get()
                                                       ? transitionCanvas_->numChildren() - 1
                                                       : transitionCanvas_->numChildren());
    } else if (loadingLine->parent() == transitionCanvas_.get()) {
        transitionCanvas_->removeChild(loadingLine);
    }
}

void DefaultRenderManager::trace(const std::string& text) const {
    if (!hideTraces) traceLine("[RenderManager] " + text);
}

} // namespace engine
