// The pet bath: see BathGameState.h.
#include "game/Banho/BathGameState.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "engine/util/vars/UtilUint.h"
#include "game/Banho/MaskManager.h"
#include "game/Banho/MaskManagerEvent.h"
#include "game/MainGameStateManager.h"
#include "game/MainGameStates/MinigameEvent.h"
#include "game/PirulandaUtil/Assets.h"
#include "game/contracts/BathContract.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/automation/Log.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Runs the bath as a chain of states, dirty, foamed, wet and clean, where each of the first three
// is left by working the one tool chooseTool accepts in it. onReady finds the window's parts and
// queues buildMask, then buildTools, which wires the input and starts play. Soaping ends when the
// MaskManager reports enough dirt gone; rinsing and drying advance in update, frame by frame, from
// the buttonHeld and overDog flags that the pointer handlers keep. Once the dog is dry, accessory
// and colour choices both end in putOn, until finish passes the dog's body to the result or leave
// ends the state.
constexpr double BACKGROUND_SIZE = 500;
// Whole frames between two foam puffs while soaping.
constexpr uint32_t PUFF_EVERY = 4;
// The finished dog in the result window.
constexpr double RESULT_SCALE = 1.6;
// Used negated as the body's y in finish, so a larger value puts the dog higher.
constexpr double RESULT_RAISE = 170;

// Gives back the general display type. Callers that cannot go on without a Clip or a Container
// cast the result and throw on null, so a wrong asset is named while the screen is being built.
platform::DisplayObjectPtr newAsset(const std::string& className) {
    return engine::GameCore::getInstance()->getAssetManager()->getAssetByClassName(className);
}

// Does nothing when no host is installed, so the cursor code needs no check of its own.
void setPointerVisible(bool visible) {
    if (platform::Host* host = platform::Host::installed()) host->setPointerVisible(visible);
}

// Rests on the order of bath::ACCESSORIES: the first HATS entries are hats and the rest collars.
// If HATS were 5, index 4 would be a hat and index 5 a collar, so a new hat has to go among the
// first entries and HATS has to grow with it.
bool isHat(size_t index) {
    return index < bath::HATS;
}

} // namespace

// The first entry doubles as the colour of an accessory chosen while no colour is in hand. Keep 0
// out of the table: _workingColor uses it for "no colour", and putOn would take the piece off
// instead of tinting it.
const std::array<uint32_t, 20> BathGameState::COLORS = {
    0x803380, 0x584451, 0x7F537F, 0xB262B2, 0xFFA6FF, 0xB3E2FF, 0x66A3FF,
    0x4383E4, 0x70CCBE, 0x66CC99, 0x73B250, 0x59AC2B, 0x69D269, 0xFFCC66,
    0xF2DC4B, 0xED9421, 0xF29191, 0xFF5959, 0xCC3333, 0xCC337B};

BathGameState::BathGameState() = default;

// The mask is still null if the state goes away before buildMask has had its pulse. It is held by
// a shared pointer and may outlive this object, so the listener is taken off here.
BathGameState::~BathGameState() {
    if (mask) mask->removeEventListener(maskListener);
}

void BathGameState::onLoad() {
    ColorPallet2::onLoad();
    gameStateManager()->loadLibrary(bath::SHOWER_LIBRARY);
    gameStateManager()->loadLibrary(bath::DOG_LIBRARY);
}

// Paths are resolved from the window, so window must be set before the first call. A missing piece
// throws with its path, which lets callers use the result without a null check.
platform::DisplayObjectPtr BathGameState::part(const std::string& path) const {
    auto found = window->getChildByPath(path);
    if (!found)
        throw platform::IllegalOperationError("[BathGameState] falta " + path +
                                              " na janela do banho");
    return found;
}

// For parts whose children are added, removed or walked; a part of another type throws here
// instead of turning up later as a null pointer.
std::shared_ptr<platform::Container> BathGameState::holderAt(const std::string& path) const {
    auto found = std::dynamic_pointer_cast<platform::Container>(part(path));
    if (!found)
        throw platform::IllegalOperationError("[BathGameState] " + path + " não é um contêiner");
    return found;
}

// ---- the ready step ----

void BathGameState::onReady() {
    // Filled here because the base's ready step runs later, at the end of buildTools.
    colors = platform::Value::list({});
    for (uint32_t color : COLORS)
        colors.push(platform::Value::object({{"data", platform::Value(double(color))}}));
    gameId = GAME_ID;
    setArea(PLACE_PETSHOP);
    window = std::dynamic_pointer_cast<platform::Clip>(newAsset(bath::WINDOW));
    if (!window) throw platform::IllegalOperationError("[BathGameState] WindowBath não é um clip");
    engine::GameCore::getInstance()->getRenderManager()->getWorldCanvas()->addChild(window);

    // The dog: clean underneath, dry, no foam, nothing worn.
    dog = holderAt(bath::DOG);
    dirty = part(bath::DIRTY);
    wet = part(bath::WET);
    foam = holderAt(bath::BUBBLE);
    dogBody = holderAt(bath::DOG_BODY);
    hatHolder = holderAt(bath::HAT_HOLDER);
    collarHolder = holderAt(bath::COLLAR_HOLDER);
    // Hidden only until buildMask, which shows the dirt again and moves it out of the dog.
    dirty->setVisible(false);
    wet->setAlpha(0);
    platform::Random& random = platform::Random::global();
    // The bubbles are hidden one by one while the container keeps its own alpha. Soaping can then
    // bring up single bubbles, and rinsing can fade the container as a whole.
    for (const auto& b : foam->children()) {
        b->setAlpha(0);
        b->setMouseEnabled(false);
        // Each cluster rests on a frame of its own, so that the foam looks different.
        if (auto cluster = std::dynamic_pointer_cast<platform::Clip>(b))
            cluster->gotoAndStop(1 + int(random.nextInt(uint32_t(cluster->totalFrames()))));
    }
    hatHolder->removeChildren();
    collarHolder->removeChildren();

    // Under the loading picture, in pulses of their own: the dirt's mask, then the
    // accessories, the tools and the start.
    buildLater([this] { buildMask(); });
    // Has to come after buildMask: the mask's init adds the dirt to the window, and the cursor
    // holder added here must land above it. The tool handlers wired here also use the mask without
    // a null check.
    buildLater([this] { buildTools(); });
}

// The order counts: buildList measures itemSize_ before showList multiplies by it, the cursors
// exist before wire lets a handler reach them, and activate comes last.
void BathGameState::buildTools() {
    itemSize_ = 0;
    buildList();
    showList();

    part(bath::CLEANER_AREA)->setVisible(true);
    part(palette::CLIP)->setVisible(false);
    part(bath::STYLE_AREA)->setVisible(false);
    part(bath::BUTTON_CONFIRM)->setVisible(false);
    bar = part(bath::PROGRESS_BAR);
    setBar(0);

    // The cursors: a holder above everything, none of them in the pointer's way.
    cursorHolder = std::make_shared<platform::Sprite>();
    cursorHolder->setMouseEnabled(false);
    window->addChild(cursorHolder);
    // A tool's number is its index in cursors, so slot 0, TOOL_NONE, stays empty.
    cursors[TOOL_SOAP] = std::dynamic_pointer_cast<platform::Clip>(newAsset(bath::CURSOR_SOAP));
    cursors[TOOL_BATH] = std::dynamic_pointer_cast<platform::Clip>(newAsset(bath::CURSOR_SHOWER));
    cursors[TOOL_DRYER] = std::dynamic_pointer_cast<platform::Clip>(newAsset(bath::CURSOR_DRIER));
    for (int tool : {TOOL_SOAP, TOOL_BATH, TOOL_DRYER}) {
        if (!cursors[size_t(tool)])
            throw platform::IllegalOperationError("[BathGameState] um cursor não é um clip");
        cursors[size_t(tool)]->setMouseEnabled(false);
        cursors[size_t(tool)]->gotoAndStop(bath::CURSOR_FRAME_IDLE);
    }
    // A negative x scale mirrors these two pictures about their own x of 0, which keeps the
    // pointer's spot in place.
    cursors[TOOL_BATH]->setScaleX(-1);
    cursors[TOOL_DRYER]->setScaleX(-1);

    wire();
    hidePicker();
    // The base's ready step is held back until here, in the second pulse, rather than run from
    // onReady.
    ColorPallet2::onReady();
    onlyShowPalleteWithColors();
    activate();
}

void BathGameState::buildMask() {
    // The dirt goes onto the window, where it keeps its place over the dog.
    dirty->setVisible(true);
    // Joins the dirt's place in the dog with the dog's place in the window, so the dirt does not
    // jump when it changes parent. Without scaling, dirt at (10, 20) in a dog at (100, 50) ends at
    // (110, 70). It must be set before init, which copies this matrix to the mask's view.
    platform::Matrix inWindow = dirty->matrix().then(dog->matrix());
    dog->removeChild(dirty);
    dirty->setMatrix(inWindow);
    dirty->setMouseEnabled(false);
    // Drawn with alpha 0, so nothing shows. Its 500 by 500 bounds are what counts: MaskManager
    // sizes the stroke raster by them, and dirt beyond that raster could not be rubbed away.
    auto background = std::make_shared<platform::Shape>();
    background->graphics().beginFill(0xFFFFFF, 0);
    background->graphics().drawRect(0, 0, BACKGROUND_SIZE, BACKGROUND_SIZE);
    background->graphics().endFill();
    background->setX(dog->x());
    background->setY(dog->y());
    background->setMouseEnabled(false);
    mask = std::make_shared<MaskManager>(window, background, dirty);
    // Both settings go in before init. The line style is applied there, and the 100 x 100 = 10000
    // samples set up by setFastCheck are cut down there to those that have dirt on them.
    mask->setLineSize(MASK_LINE_SIZE);
    mask->setFastCheck(true, MASK_PRECISION);
    mask->init();
    // The dirt lies on top of the window; the dog's hit area goes over it (it draws nothing),
    // so that the finger over the dirt still reaches it and the tool's cursor follows.
    auto hit = part(bath::CURSOR_HIT);
    // Only possible after init, since that call is what puts the dirt into the window and gives it
    // an index.
    window->setChildIndex(hit.get(), window->getChildIndex(dirty.get()));
    // Rubbing stays off until chooseTool accepts the soap; a bare finger must not remove dirt.
    mask->setMaskActive(false);
    std::weak_ptr<Component> weak = weak_from_this();
    maskListener =
        mask->addEventListener(MaskManagerEvent::PIXEL_FAST_PERCENT, [weak](platform::Event& e) {
            if (auto self = std::static_pointer_cast<BathGameState>(weak.lock()))
                self->onFastPercent(static_cast<MaskManagerEvent&>(e).percent);
        });
}

// ---- the accessory list ----

void BathGameState::buildList() {
    list = holderAt(bath::STYLE_LIST);
    list->removeChildren();
    buttons.clear();
    std::weak_ptr<Component> weak = weak_from_this();
    // buttons is filled in the order of ACCESSORIES, so the index caught by each listener is good
    // for both lists in chooseAccessory.
    for (size_t i = 0; i < bath::ACCESSORIES.size(); ++i) {
        auto button = std::dynamic_pointer_cast<platform::Clip>(newAsset(bath::THUMB_BUTTON));
        if (!button)
            throw platform::IllegalOperationError(
                "[BathGameState] btnThumbSelectDog não é um clip");
        // Measured once, on the first button and before its thumbnail goes in, so that a tall
        // thumbnail cannot stretch the spacing. A button 60 high gives 67.3, which puts the third
        // one at 134.6.
        if (itemSize_ == 0) itemSize_ = button->getBounds(button.get()).height + ITEM_OFFSET;
        if (auto holder = button->getChildAs<platform::Container>(bath::THUMB_HOLDER)) {
            auto thumb = newAsset(bath::thumbnail(bath::ACCESSORIES[i]));
            thumb->setMouseEnabled(false);
            holder->addChild(thumb);
        }
        button->gotoAndStop(bath::THUMB_FRAME_OFF);
        button->setY(double(i) * itemSize_);
        button->addEventListener(platform::EventType::MOUSE_DOWN, [weak, i](platform::Event&) {
            if (auto self = std::static_pointer_cast<BathGameState>(weak.lock()))
                if (!self->inputClosed()) self->chooseAccessory(i);
        });
        list->addChild(button);
        buttons.push_back(button);
    }
}

void BathGameState::showList() {
    // Scrolling moves the whole list up by one button's step per offset: with a step of 67.3,
    // offset 2 gives -107.6 - 134.6 = -242.2. Each arrow shows only while there is something
    // further that way.
    list->setY(ITEM_INIT - offset * itemSize_);
    const int count = int(bath::ACCESSORIES.size());
    part(bath::STYLE_UP)->setVisible(offset > 0);
    part(bath::STYLE_DOWN)->setVisible(offset + ITEM_PER_PAGE < count);
}

// ---- wiring ----

void BathGameState::wire() {
    std::weak_ptr<Component> weak = weak_from_this();
    // Listeners catch a weak pointer because the state itself holds the window they hang on; a
    // strong one would make a cycle and keep the state alive. An empty result means that the state
    // is gone and the event is dropped.
    auto self = [weak] { return std::static_pointer_cast<BathGameState>(weak.lock()); };
    part(bath::STYLE_UP)
        ->addEventListener(platform::EventType::MOUSE_DOWN, [self](platform::Event&) {
            if (auto me = self(); me && !me->inputClosed() && me->offset > 0) {
                --me->offset;
                me->showList();
            }
        });
    part(bath::STYLE_DOWN)
        ->addEventListener(platform::EventType::MOUSE_DOWN, [self](platform::Event&) {
            // Stops when the last page is full: with ten accessories and four to a page the offset
            // may go from 5 to 6, as 5 + 4 + 1 <= 10, but not to 7.
            const int count = int(bath::ACCESSORIES.size());
            if (auto me = self();
                me && !me->inputClosed() && me->offset + ITEM_PER_PAGE + 1 <= count) {
                ++me->offset;
                me->showList();
            }
        });
    // Unlike the buttons, this does not ask inputClosed, so a restart also works while the result
    // is open. Setting leaving first closes the old state's input before the new one takes over.
    addEventListener(MinigameEvent::RESTART_MINIGAME, [self](platform::Event&) {
        if (auto me = self()) {
            me->leaving = true;
            me->gameStateManager()->setActiveState(std::make_shared<BathGameState>());
        }
    });
    for (auto [path, tool] :
         {std::pair{bath::SOAP, TOOL_SOAP}, {bath::SHOWER, TOOL_BATH}, {bath::DRIER, TOOL_DRYER}}) {
        auto button = part(path);
        // Copied into a plain int because not every C++ standard lets a lambda catch a structured
        // binding.
        int chosen = tool;
        toolListeners.emplace_back(
            button,
            button->addEventListener(platform::EventType::CLICK, [self, chosen](platform::Event&) {
                if (auto me = self(); me && !me->inputClosed()) me->chooseTool(chosen);
            }));
    }
    // Keeps each listener's id next to its object, as unwirePointer needs both to take it off
    // again.
    auto onWindow = [&](const char* type, void (BathGameState::*handler)(platform::MouseEvent&)) {
        pointerListeners.emplace_back(
            window, window->addEventListener(type, [self, handler](platform::Event& e) {
                if (auto me = self()) ((*me).*handler)(static_cast<platform::MouseEvent&>(e));
            }));
    };
    onWindow(platform::EventType::MOUSE_MOVE, &BathGameState::onWindowMove);
    onWindow(platform::EventType::MOUSE_DOWN, &BathGameState::onWindowDown);
    onWindow(platform::EventType::MOUSE_UP, &BathGameState::onWindowUp);
    auto hit = part(bath::CURSOR_HIT);
    // The shower and the drier get their cursor only through this hit area, since onWindowMove
    // returns at once outside the soaping.
    pointerListeners.emplace_back(
        hit, hit->addEventListener(platform::EventType::ROLL_OVER, [self](platform::Event& e) {
            if (auto me = self(); me && !me->inputClosed())
                me->showCursor(static_cast<platform::MouseEvent&>(e));
        }));
    pointerListeners.emplace_back(
        hit, hit->addEventListener(platform::EventType::ROLL_OUT, [self](platform::Event&) {
            // No inputClosed check here: the system pointer has to come back even when the game
            // has closed its input.
            if (auto me = self()) me->hideCursor();
        }));
    pointerListeners.emplace_back(
        hit, hit->addEventListener(platform::EventType::MOUSE_MOVE, [self](platform::Event& e) {
            if (auto me = self(); me && !me->inputClosed())
                me->moveCursor(static_cast<platform::MouseEvent&>(e));
        }));
    part(bath::BUTTON_BACK)
        ->addEventListener(platform::EventType::MOUSE_DOWN, [self](platform::Event&) {
            if (auto me = self(); me && !me->inputClosed()) me->leave();
        });
    part(bath::BUTTON_CONFIRM)
        ->addEventListener(platform::EventType::MOUSE_DOWN, [self](platform::Event&) {
            if (auto me = self(); me && !me->inputClosed() && me->_currentState == STATE_CLEAN)
                me->finish();
        });
}

// Called by dried and again by finish or leave. The list is emptied, so the later call finds
// nothing to do.
void BathGameState::unwirePointer() {
    for (auto& [object, id] : pointerListeners)
        object->removeEventListener(id);
    pointerListeners.clear();
}

// ---- tools and cursors ----

void BathGameState::chooseTool(int tool) {
    // Each tool fits exactly one state. A refused press leaves the tool in hand as it was, while
    // pressing the right tool again is simply accepted once more.
    const bool accepted = (tool == TOOL_SOAP && _currentState == STATE_DIRTY) ||
                          (tool == TOOL_BATH && _currentState == STATE_SOAP) ||
                          (tool == TOOL_DRYER && _currentState == STATE_WET);
    if (!accepted) {
        MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_FAIL);
        return;
    }
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    _toolSelected = tool;
    mask->setMaskActive(tool == TOOL_SOAP);
}

// Gives null for TOOL_NONE and for numbers outside the tools, which showCursor takes as "nothing
// in hand".
std::shared_ptr<platform::Clip> BathGameState::cursorOf(int tool) const {
    return tool > TOOL_NONE && tool <= TOOL_DRYER ? cursors[size_t(tool)] : nullptr;
}

bool BathGameState::cursorShown() const {
    // The holder is null until buildTools has run, and this method can be called from outside
    // before that.
    return cursorHolder && cursorHolder->numChildren() > 0;
}

void BathGameState::showCursor(const platform::MouseEvent& event) {
    // Set even with no tool in hand. The holder is emptied next, so that the last tool's cursor
    // cannot stay beside the new one.
    overDog = true;
    cursorHolder->removeChildren();
    auto cursor = cursorOf(_toolSelected);
    if (!cursor) return;
    cursorHolder->addChild(cursor);
    setPointerVisible(false);
    platform::Point at = window->globalToLocal({event.stageX, event.stageY});
    cursorHolder->setX(at.x);
    cursorHolder->setY(at.y);
    // The child may press outside the dog and then slide onto it; no new press arrives, so the
    // working frame and the sound start here.
    if (buttonHeld) {
        cursor->gotoAndStop(bath::CURSOR_FRAME_WORKING);
        startToolSound();
    } else {
        cursor->gotoAndStop(bath::CURSOR_FRAME_IDLE);
    }
}

void BathGameState::hideCursor() {
    // Clearing this also stops update: after a finished step the next tool works only once
    // showCursor has run again.
    overDog = false;
    if (cursorHolder) cursorHolder->removeChildren();
    setPointerVisible(true);
}

void BathGameState::moveCursor(const platform::MouseEvent& event) {
    platform::Point at = window->globalToLocal({event.stageX, event.stageY});
    cursorHolder->setX(at.x);
    cursorHolder->setY(at.y);
    // Each bubble under the soap comes up fully and stays. This is only for show, as the end of
    // the soaping is decided by the mask's count.
    if (buttonHeld && _currentState == STATE_DIRTY && _toolSelected == TOOL_SOAP)
        for (const auto& b : foam->children())
            if (b->hitTestPoint(event.stageX, event.stageY, true)) b->setAlpha(1);
}

void BathGameState::startToolSound() {
    using M = MainGameStateManager;
    // Asking whether the sound already plays keeps a second press, or a slide back onto the dog,
    // from starting another copy over it.
    switch (_toolSelected) {
    case TOOL_SOAP:
        if (!M::isPlayingSoundEffect(M::SOUND_BUBBLES))
            M::playSoundEffect(M::SOUND_BUBBLES, 1, true);
        break;
    case TOOL_BATH:
        if (!M::isPlayingSoundEffect(M::SOUND_SHOWER))
            M::playSoundEffect(M::SOUND_SHOWER, SHOWER_VOLUME, true);
        break;
    case TOOL_DRYER:
        // The drier hums for as long as it blows, like the shower runs: one play of its
        // sound lasts a second of the drying's three.
        if (!M::isPlayingSoundEffect(M::SOUND_DRY_DOG))
            M::playSoundEffect(M::SOUND_DRY_DOG, 1, true);
        break;
    default:
        break;
    }
}

void BathGameState::onWindowMove(platform::MouseEvent& event) {
    if (inputClosed() || _currentState != STATE_DIRTY || _toolSelected != TOOL_SOAP) return;
    // The bounds are compared with the event's stage coordinates, so this test works wherever the
    // window stands.
    platform::Rect area = dog->getBounds(nullptr);
    if (area.contains({event.stageX, event.stageY})) {
        if (!cursorShown()) showCursor(event);
        moveCursor(event);
        // Now and then a puff of foam where the soap passes.
        if (buttonHeld && ++strokeFrames % PUFF_EVERY == 0) {
            // strokeFrames counts moves made with the button held and is not reset between
            // strokes: puffs come on the 4th, 8th and 12th such move.
            auto puff = newAsset(bath::FOAM_PUFF);
            puff->setMouseEnabled(false);
            platform::Point at = window->globalToLocal({event.stageX, event.stageY});
            puff->setX(at.x);
            puff->setY(at.y);
            // Taking the cursor holder's index pushes the holder up by one, so the puff lies right
            // under the cursor.
            window->addChildAt(puff, window->getChildIndex(cursorHolder.get()));
            if (auto clip = std::dynamic_pointer_cast<platform::Clip>(puff)) clip->play();
        }
    } else if (cursorShown()) {
        hideCursor();
    }
}

void BathGameState::onWindowDown(platform::MouseEvent&) {
    // Noted before the input check, so that the flag keeps step with the real button.
    buttonHeld = true;
    if (inputClosed()) return;
    if (cursorShown()) {
        // cursorOf cannot be null here: a cursor goes into the holder only with a tool in hand,
        // and the steps that drop the tool call hideCursor in the same run.
        cursorOf(_toolSelected)->gotoAndStop(bath::CURSOR_FRAME_WORKING);
        startToolSound();
    }
}

void BathGameState::onWindowUp(platform::MouseEvent&) {
    buttonHeld = false;
    if (cursorShown()) {
        cursorOf(_toolSelected)->gotoAndStop(bath::CURSOR_FRAME_IDLE);
        MainGameStateManager::stopAllSoundEffects();
    } else {
        // The finger slid off the puppy before it lifted: the tool stops all the same. (Only
        // the tools' own sounds: the release of a press on a button keeps that button's.)
        stopToolSounds();
    }
}

void BathGameState::stopToolSounds() {
    using M = MainGameStateManager;
    for (const char* sound : {M::SOUND_BUBBLES, M::SOUND_SHOWER, M::SOUND_DRY_DOG})
        if (M::isPlayingSoundEffect(sound)) M::stopSoundEffect(sound);
}

// ---- the steps ----

void BathGameState::setBar(double share) {
    // Moves the bar between its two ends: a share of 0.5 gives -155.2 + 172.2 x 0.5 = -69.1.
    bar->setX(BAR_START + (BAR_END - BAR_START) * share);
}

void BathGameState::onFastPercent(double percent) {
    // percent is a share from 0 to 1, and the bar is full at 0.7 rather than 1, so 0.35 shows as
    // half. The mask also counts on a release without the soap, hence the check of state and tool
    // before the step ends.
    setBar(std::min(percent / SOAP_DONE, 1.0));
    if (percent > SOAP_DONE && _currentState == STATE_DIRTY && _toolSelected == TOOL_SOAP) soaped();
}

void BathGameState::soaped() {
    platform::debugLog("Lavagem completa");
    // Taken off first, so that no further count can move the bar that is set to 0 below.
    mask->removeEventListener(maskListener);
    maskListener = 0;
    // clean empties the whole mask, including the dirt the child missed, and stop then takes the
    // dirt off the window and ends the mask's listening.
    mask->clean();
    mask->stop();
    mask->setMaskActive(false);
    setBar(0);
    // Silence first, then the success sound; the other way round it would be cut off at once.
    // rinsed and dried keep the same order.
    MainGameStateManager::stopAllSoundEffects();
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    _toolSelected = TOOL_NONE;
    _currentState = STATE_SOAP;
    hideCursor();
    for (const auto& b : foam->children())
        b->setAlpha(1);
}

void BathGameState::update() {
    ColorPallet2::update();
    // Rinsing and drying go on only while the child can see and play.
    if (!buttonHeld || !overDog || inputClosed() || !PlayClock::canPlay()) return;
    if (_currentState == STATE_SOAP && _toolSelected == TOOL_BATH) {
        // Rinsing from full foam takes about 100 frames of 0.01 each, and the bar shows what is
        // gone: foam at 0.4 gives 0.6. Letting go only pauses, since the progress lives in the
        // alpha itself.
        double left = std::max(0.0, foam->alpha() - RINSE_STEP);
        // The foam goes on its own, every bubble with it.
        foam->setAlpha(left);
        wet->setAlpha(std::min(1.0, wet->alpha() + RINSE_STEP));
        setBar(1 - left);
        // Repeated steps of 0.01 are not exact in binary, so a tiny rest counts as zero.
        if (left <= 1e-9) rinsed();
    } else if (_currentState == STATE_WET && _toolSelected == TOOL_DRYER) {
        double left = std::max(0.0, wet->alpha() - RINSE_STEP);
        wet->setAlpha(left);
        setBar(1 - left);
        if (left <= 1e-9) dried();
    }
}

void BathGameState::rinsed() {
    MainGameStateManager::stopAllSoundEffects();
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    setBar(0);
    _toolSelected = TOOL_NONE;
    _currentState = STATE_WET;
    foam->setVisible(false);
    // Drying counts down from this alpha, so it starts at exactly 1.
    wet->setAlpha(1);
    hideCursor();
}

void BathGameState::dried() {
    MainGameStateManager::stopAllSoundEffects();
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    part(bath::PROGRESS)->setVisible(false);
    _toolSelected = TOOL_NONE;
    _currentState = STATE_CLEAN;
    wet->setVisible(false);
    hideCursor();
    // Washing is over: the tool and pointer listeners go, while the list, back and confirm buttons
    // keep theirs for the dressing.
    unwirePointer();
    for (auto& [object, id] : toolListeners)
        object->removeEventListener(id);
    toolListeners.clear();
    part(bath::CLEANER_AREA)->setVisible(false);
    part(bath::STYLE_AREA)->setVisible(true);
    part(palette::CLIP)->setVisible(true);
    part(bath::BUTTON_CONFIRM)->setVisible(true);
}

// ---- dressing ----

void BathGameState::chooseAccessory(size_t index) {
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    selected = index;
    const bool hatKind = isHat(index);
    // A hat and a collar can be worn together, so only buttons of the same kind are switched off.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (i != index && isHat(i) == hatKind && buttons[i]->currentFrame() == bath::THUMB_FRAME_ON)
            buttons[i]->gotoAndStop(bath::THUMB_FRAME_OFF);
    buttons[index]->gotoAndStop(bath::THUMB_FRAME_ON);
    // A colour already in hand is kept; only a choice made without one falls back to the first of
    // the table.
    if (_workingColor == 0) _workingColor = COLORS[0];
    const std::optional<Worn>& worn = hatKind ? hat : collar;
    // A new piece takes over the colour of the one it replaces: with a blue hat on, another hat
    // goes on blue. Pressing the worn piece sets the colour to 0, which makes putOn remove it and
    // add nothing.
    if (worn) {
        _workingColor = worn->color;
        // Pressing what is worn takes it off.
        if (worn->accessory == bath::ACCESSORIES[index]) {
            buttons[index]->gotoAndStop(bath::THUMB_FRAME_OFF);
            _workingColor = 0;
        }
    }
    putOn();
}

void BathGameState::onColorChanged() {
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    // Kept even when no accessory is chosen yet; putOn then returns at once and the first piece
    // chosen gets this colour.
    _workingColor = selectedColor;
    putOn();
}

void BathGameState::putOn() {
    if (!selected) return;
    const bool hatKind = isHat(*selected);
    auto& holder = hatKind ? hatHolder : collarHolder;
    auto& worn = hatKind ? hat : collar;
    // The old piece and its record go before the checks below, so taking off, recolouring and
    // swapping share one path, and worn agrees with the holder if the new asset throws.
    holder->removeChildren();
    if (worn) platform::debugLog("[BathGameState] tira " + worn->accessory);
    worn.reset();
    if (_workingColor == 0) return;
    const std::string name = bath::ACCESSORIES[*selected];
    auto piece = std::dynamic_pointer_cast<platform::Container>(newAsset(name));
    if (!piece)
        throw platform::IllegalOperationError("[BathGameState] " + name + " não é um contêiner");
    // A piece without a colour layer is worn as drawn, though the colour is still recorded.
    if (auto layer = piece->getChildByName(bath::COLOR_LAYER))
        Assets::colorAsset(*layer, platform::Value(engine::UtilUint::toRGBHex(_workingColor)));
    holder->addChild(piece);
    worn = Worn{name, _workingColor};
    platform::debugLog("[BathGameState] veste " + name + " " +
                       engine::UtilUint::toRGBHex(_workingColor));
}

// ---- the end ----

void BathGameState::finish() {
    unwirePointer();
    window->setVisible(false);
    hideCursor();
    // The dogBody member still holds the body, so it survives leaving its parent. It has to be out
    // of the window, which has just been hidden.
    dogBody->parent()->removeChild(dogBody);
    dogBody->setScale(RESULT_SCALE);
    platform::Rect size = dogBody->getBounds(dogBody.get());
    // The bounds are in the body's own unscaled units, so the width is multiplied by the scale
    // before halving: 200 wide gives x = -160.
    dogBody->setX(-size.width * RESULT_SCALE / 2);
    dogBody->setY(-RESULT_RAISE);
    endMiniGame(std::numeric_limits<double>::quiet_NaN(), dogBody);
    enablePicture(dogBody);
}

void BathGameState::leave() {
    // Set first, so that a handler still running later finds the input closed.
    leaving = true;
    unwirePointer();
    MainGameStateManager::stopAllSoundEffects();
    endState();
}

} // namespace game
