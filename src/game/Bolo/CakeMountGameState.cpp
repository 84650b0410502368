// The cake factory: see CakeMountGameState.h.
#include "game/Bolo/CakeMountGameState.h"

#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "game/Character/CharacterView.h"
#include "game/Character/NCPCharacterView.h"
#include "game/MainGameStateManager.h"
#include "game/MainGameStates/MinigameEvent.h"
#include "game/Manager/TutorialManager.h"
#include "game/contracts/CakeFactoryContract.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"

namespace game {

using platform::Clip;
using platform::Container;
using platform::DisplayObjectPtr;
using platform::Value;

namespace {

// Hands back the holder it was given, null included, so a caller can empty and test it in one
// `if`.
std::shared_ptr<Container> emptied(const std::shared_ptr<Container>& holder) {
    if (holder) holder->removeChildren();
    return holder;
}

// The list must not be empty, since there would be no element to return; sortExpected checks all
// four lists before it draws.
const std::string& drawn(const std::vector<std::string>& list) {
    return list[platform::Random::global().nextInt(uint32_t(list.size()))];
}

} // namespace

CakeMountGameState::CakeMountGameState() = default;

// The buttons hold these listeners, not the state, so they are taken off here in case a menu is
// still open when the state goes.
CakeMountGameState::~CakeMountGameState() {
    unwireMenus();
}

// `assign` replaces the contents, so a second call leaves the lists the same length rather than
// doubling the choices.
void CakeMountGameState::setLists() {
    availableForms.assign(cake::FORMS.begin(), cake::FORMS.end());
    availableFlavors.assign(cake::FLAVORS.begin(), cake::FLAVORS.end());
    availableToppings.assign(cake::TOPPINGS.begin(), cake::TOPPINGS.end());
    availableOrnaments.assign(cake::ORNAMENTS.begin(), cake::ORNAMENTS.end());
}

Value CakeMountGameState::sortExpected() const {
    // One empty list is enough to refuse the draw: a wish lacking a member could not be built by
    // mountCake or compared in finish.
    if (availableForms.empty() || availableFlavors.empty() || availableToppings.empty() ||
        availableOrnaments.empty())
        throw platform::IllegalOperationError("[CakeMountGameState] listas vazias: chame setLists");
    // Drawn in the record's order, so that a seed gives the same cake everywhere.
    Value cake = Value::object();
    cake.set("flavor", drawn(availableFlavors));
    cake.set("form", drawn(availableForms));
    cake.set("topping", drawn(availableToppings));
    cake.set("ornament", drawn(availableOrnaments));
    return cake;
}

DisplayObjectPtr CakeMountGameState::mountCake(const std::string& form, const std::string& flavor,
                                               const std::string& topping,
                                               const std::string& ornament) {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    // Raw dough is one ready picture with no holders, so topping and ornament are ignored here:
    // the starting selection gives "PastaRegular".
    if (form == TYPE_PASTA) return assets->getAssetByClassName(TYPE_PASTA + flavor);
    auto picture =
        std::dynamic_pointer_cast<Container>(assets->getAssetByClassName(TEMPLATE_CAKE + form));
    if (!picture)
        throw platform::IllegalOperationError("[CakeMountGameState] " + std::string(TEMPLATE_CAKE) +
                                              form + " não é um contêiner");
    // The holder is emptied even when the part is an empty string, so whatever the template
    // carries there does not show on a cake without that part. A holder that is null is skipped.
    auto fillHolder = [&](const char* holder, const std::string& part) {
        auto place = emptied(picture->getChildAs<Container>(holder));
        if (place && !part.empty()) place->addChild(assets->getAssetByClassName(part));
    };
    // The class name joins prefix, form and flavour: a form "X" in flavour "Regular" asks for
    // "CakeXRegular". Topping and ornament names contain the form too but not the flavour, so each
    // form needs its own set of them.
    fillHolder(cake::TEMPLATE_CAKE_HOLDER, PART_CAKE + form + flavor);
    fillHolder(cake::TEMPLATE_TOPPING_HOLDER, topping.empty() ? "" : PART_TOPPING + form + topping);
    fillHolder(cake::TEMPLATE_ORNAMENT_HOLDER,
               ornament.empty() ? "" : PART_DECORATION + form + ornament);
    return picture;
}

// Uses the same member names as sortExpected, so the selection and the wish can be compared member
// by member.
Value CakeMountGameState::getSelection() const {
    return Value::object(
        {{"flavor", flavor}, {"form", form}, {"topping", topping}, {"ornament", ornament}});
}

// ---- building the machine ----

void CakeMountGameState::onLoad() {
    CompareGameState::onLoad();
    if (auto* manager = gameStateManager()) manager->loadLibrary(cake::LIBRARY);
}

void CakeMountGameState::onReady() {
    CompareGameState::onReady();
    gameId = GAME_ID;
    setArea(PLACE_CASTLE);
    // Must come before buildWishAndStart runs, because sortExpected throws while the lists are
    // empty.
    setLists();

    auto assets = engine::GameCore::getInstance()->getAssetManager();
    window = std::dynamic_pointer_cast<Clip>(assets->getAssetByClassName(cake::WINDOW));
    if (!window)
        throw platform::IllegalOperationError("[CakeMountGameState] " + std::string(cake::WINDOW) +
                                              " não é um clip");
    windowView = std::make_shared<engine::ViewComponent>(window, 0, 1);
    addComponent(windowView, "cakeWindow");
    windowView->show();

    // The state owns the window and the window's buttons own these listeners. A shared pointer in
    // a listener would close that ring and keep the state alive for good, so they hold a weak one
    // and do nothing once the state is gone.
    std::weak_ptr<Component> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<CakeMountGameState>(weak.lock()); };
    // A restart activates a newly built state instead of resetting this one, so each field starts
    // from its initialiser and a new wish is drawn.
    addEventListener(MinigameEvent::RESTART_MINIGAME, [this](platform::Event&) {
        if (auto* manager = gameStateManager())
            manager->setActiveState(std::make_shared<CakeMountGameState>());
    });
    if (auto back = window->getChildByName(cake::BUTTON_BACK))
        back->addEventListener(platform::EventType::MOUSE_DOWN, [self](platform::Event&) {
            if (auto s = self()) s->endState();
        });
    if (auto lever = windowClip(cake::LEVER)) {
        lever->setButtonMode(true);
        lever->addEventListener(platform::EventType::MOUSE_DOWN, [self](platform::Event&) {
            if (auto s = self()) s->onLever();
        });
    }

    // The player dressed, her outline, the friend dressed, hers, then the wish and the
    // rest, each in a pulse of its own under the loading picture.
    buildLater([this] { placePlayer(); });
    // Acts on whatever was placed last, so placing and outlining must alternate: lastPlaced holds
    // one character, and placing the friend first would leave the player without her outline.
    buildLater([this] { outlineLastPlaced(); });
    buildLater([this] { placeFriend(); });
    buildLater([this] { outlineLastPlaced(); });
    buildLater([this] { buildWishAndStart(); });
}

void CakeMountGameState::buildWishAndStart() {
    // Drawn once and kept: the balloon shows this record and finish compares against the same one.
    expectedCake = sortExpected();
    setMinigameWish(expectedCake);
    if (auto wish = emptied(windowHolder(cake::BALLOON_CAKE)))
        wish->addChild(mountCake(expectedCake.get("form").text(), expectedCake.get("flavor").text(),
                                 expectedCake.get("topping").text(),
                                 expectedCake.get("ornament").text()));
    showCake();

    activate();
    // The task is kept so that the lever, already allowed during these 2 seconds, can cancel it.
    // Otherwise step 1 would start twice.
    pendingStart = after(FIRST_STEP_DELAY, [](CakeMountGameState& s) { s.startStep(1); });
    // What does not move is drawn once.
    for (int i = 0; i < window->numChildren(); ++i) {
        DisplayObjectPtr part = window->getChildAt(i);
        auto clip = std::dynamic_pointer_cast<Clip>(part);
        // Clips with more than one frame are left out, since a cached bitmap would have to be
        // drawn again at each frame change. Objects that are not clips have no frames and are
        // cached.
        if (!clip || clip->totalFrames() == 1) part->setCacheAsBitmap(true);
    }
    // The cake moves with the conveyor: as a bitmap it moves without being drawn again.
    if (auto cakeClip = windowHolder(cake::CAKE_CLIP)) cakeClip->setCacheAsBitmap(true);
    TutorialManager::setCastleCake(*this);
}

void CakeMountGameState::placePlayer() {
    if (auto holder = emptied(windowHolder(cake::CHARACTER))) {
        auto player = std::make_shared<CharacterView>(0, int(PEOPLE_Y), holder);
        // The pose first: the attach dresses the character once; the outline comes next.
        player->lineFilter(false);
        player->setPose(CharacterView::POSE_3);
        player->getFirstContent()->setScale(PEOPLE_SCALE);
        addComponent(player);
        lastPlaced = player;
    }
}

void CakeMountGameState::outlineLastPlaced() {
    // Null when the holder was not found and no character was placed; then there is nothing to
    // outline.
    if (lastPlaced) lastPlaced->lineFilter(true);
    lastPlaced.reset();
}

// The friend the world map left under `client` (then forgotten; a random friend without one).
void CakeMountGameState::placeFriend() {
    if (auto holder = emptied(windowHolder(cake::NPC))) {
        auto friendView = std::make_shared<NCPCharacterView>(0, int(PEOPLE_Y), holder);
        friendView->lineFilter(false);
        friendView->takeFriendFromClient("CakeMountGameState");
        friendView->setPose(CharacterView::POSE_3);
        auto pose = friendView->getFirstContent();
        // The negative x scale mirrors the friend, so in the same pose she faces the opposite way
        // from the player.
        pose->setScaleX(-PEOPLE_SCALE);
        pose->setScaleY(PEOPLE_SCALE);
        addComponent(friendView);
        lastPlaced = friendView;
    }
}

// ---- the steps ----

void CakeMountGameState::startStep(int step) {
    // The start has now fired, so it is forgotten; the lever then has no finished task to cancel.
    pendingStart.reset();
    currentStep = step;
    hideMenus();
    // Also runs for step 5, which has no menu: it plays the conveyor's last move, and openMenu
    // then ends the game.
    if (auto conveyor = windowClip(cake::CONVEYOR)) conveyor->gotoAndPlay(cake::stepLabel(step));
    if (auto wheel = windowClip(cake::PULLEY_WHEEL)) wheel->gotoAndPlay(1);
    // Set only after the conveyor has jumped to this step's label. Watching earlier, onUpdate
    // could see the previous label, take the move for finished and open the menu at once.
    watchingStep = true;
}

void CakeMountGameState::openMenu(int step) {
    // With four menus, step 5 lands here. The lever is locked so that the cake can't be restarted
    // while the result is waiting to appear.
    if (step > int(cake::MENUS.size())) {
        blockReset = true;
        after(FINISH_DELAY, [](CakeMountGameState& s) { s.finish(); });
        return;
    }
    auto menu = windowClip(cake::MENUS[size_t(step - 1)]);
    if (!menu) return;
    // Drops listeners left from an earlier opening, so that one click can't report a choice twice.
    unwireMenus();
    if (menu->numChildren() > 0) {
        if (auto choices = std::dynamic_pointer_cast<Container>(menu->getChildAt(0))) {
            std::weak_ptr<Component> weak = weak_from_this();
            for (const DisplayObjectPtr& button : choices->children()) {
                // A button's name is the value it chooses and later becomes part of an asset name,
                // so children without a name get no listener.
                if (button->name().empty()) continue;
                std::string value = button->name();
                platform::ListenerId id = button->addEventListener(
                    platform::EventType::MOUSE_UP, [weak, step, value](platform::Event&) {
                        if (auto s = std::static_pointer_cast<CakeMountGameState>(weak.lock()))
                            s->onChoice(step, value);
                    });
                // The id is stored with its button because removal needs both.
                menuListeners.emplace_back(button, id);
            }
        }
    }
    blockReset = false;
    menu->gotoAndPlay(1);
    menu->setVisible(true);
}

void CakeMountGameState::onChoice(int step, const std::string& value) {
    // Ignores a click that belongs to another step, or one that comes while the arm is already
    // applying a choice. Without it the selection could change after the arm had started.
    if (step != currentStep || watchingArm) return;
    switch (step) {
    case 1:
        flavor = value;
        break;
    case 2:
        form = value;
        break;
    case 3:
        topping = value;
        break;
    default:
        ornament = value;
        break;
    }
    // Comes after the selection is stored: `value` refers to the string held inside the clicked
    // button's own listener, and removing that listener may free it.
    unwireMenus();
    if (auto menu = windowClip(cake::MENUS[size_t(step - 1)])) menu->play();
    hideMenus();
    blockReset = true;
    playSoundEffect(MainGameStateManager::SOUND_CAKE_HYDRAULIC_ARM);
    // Steps count from 1 and the arms from 0, so step 3 drives ARMS[2]. The cake's picture does
    // not change yet; onUpdate redraws it when the arm reaches its working label.
    if (auto arm = windowClip(cake::ARMS[size_t(step - 1)])) arm->gotoAndPlay(cake::ARM_DOWN);
    armState.clear();
    watchingArm = true;
}

void CakeMountGameState::onUpdate() {
    CompareGameState::onUpdate();
    if (watchingStep) {
        auto conveyor = windowClip(cake::CONVEYOR);
        auto label = conveyor ? conveyor->currentLabel() : std::nullopt;
        // The move counts as over once the conveyor's label is no longer this step's, or when
        // there is no label or no conveyor. The flag is cleared before openMenu so that each move
        // opens its menu once.
        if (!label || *label != cake::stepLabel(currentStep)) {
            watchingStep = false;
            openMenu(currentStep);
        }
    }
    // The range check guards the index below, since currentStep also takes the values 0 and 5, for
    // which there is no arm.
    if (watchingArm && currentStep >= 1 && currentStep <= int(cake::ARMS.size())) {
        auto arm = windowClip(cake::ARMS[size_t(currentStep - 1)]);
        auto label = arm ? arm->currentLabel() : std::nullopt;
        // The label can last for several frames; armState remembers that it was handled, so the
        // sound and the redraw happen on the first of them only.
        if (label && *label == cake::ARM_WORKING && armState != cake::ARM_WORKING) {
            armState = cake::ARM_WORKING;
            playSoundEffect(MainGameStateManager::SOUND_CAKE_MACHINE);
            showCake();
        } else if (label && *label == cake::ARM_DONE) {
            armState = cake::ARM_DONE;
            watchingArm = false;
            playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
            if (auto smoke = windowClip(cake::SMOKE)) smoke->gotoAndPlay(1);
            // After the fourth arm this is 5, the conveyor's closing move. The number is copied
            // into the task, so it does not depend on currentStep when the task fires.
            int next = currentStep + 1;
            pendingStart =
                after(NEXT_STEP_DELAY, [next](CakeMountGameState& s) { s.startStep(next); });
        }
    }
}

void CakeMountGameState::onLever() {
    if (blockReset) {
        playSoundEffect(MainGameStateManager::SOUND_FAIL);
        return;
    }
    playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    if (auto lever = windowClip(cake::LEVER)) lever->gotoAndPlay(1);
    if (auto conveyor = windowClip(cake::CONVEYOR)) conveyor->gotoAndStop(1);
    currentStep = 1;
    // The conveyor now stands on frame 1, outside any move being watched. Left on, the flag could
    // make onUpdate open a menu before the restart delay is over.
    watchingStep = false;
    // The same values as the field initialisers in the header; the two must stay in step, or a
    // restarted cake would differ from a fresh one.
    flavor = CAKE_REGULAR;
    form = TYPE_PASTA;
    topping.clear();
    ornament.clear();
    showCake();
    hideMenus();
    // Hiding alone is not enough: currentStep is already 1, so a listener left on a step 1 button
    // would still pass the check in onChoice.
    unwireMenus();
    // One start at a time: a start still pending (the first one) gives way to this one.
    if (pendingStart && scheduler) scheduler->clearTimeOut(pendingStart);
    pendingStart = after(RESTART_DELAY, [](CakeMountGameState& s) { s.startStep(1); });
}

// Rebuilds the whole picture from the four selection fields, so callers change the fields first
// and then call this.
void CakeMountGameState::showCake() {
    if (auto holder = emptied(windowHolder(cake::CAKE_HOLDER)))
        holder->addChild(mountCake(form, flavor, topping, ornament));
}

void CakeMountGameState::hideMenus() {
    for (const char* name : cake::MENUS)
        if (auto menu = windowClip(name)) menu->setVisible(false);
}

void CakeMountGameState::unwireMenus() {
    // Each pair keeps its button alive, so the listener can be removed even if the button has left
    // the display list.
    for (auto& [button, id] : menuListeners)
        button->removeEventListener(id);
    menuListeners.clear();
}

// ---- the end ----

void CakeMountGameState::finish() {
    // Holds item numbers, not indexes, in the order flavour, form, topping, ornament. With only
    // the topping and ornament wrong it is {3, 4} and earns 3 stars; with all four wrong one star
    // remains.
    std::vector<int32_t> wrong;
    if (flavor != expectedCake.get("flavor").text()) wrong.push_back(1);
    if (form != expectedCake.get("form").text()) wrong.push_back(2);
    if (topping != expectedCake.get("topping").text()) wrong.push_back(3);
    if (ornament != expectedCake.get("ornament").text()) wrong.push_back(4);
    const int32_t starCount = 5 - int32_t(wrong.size());

    auto assets = engine::GameCore::getInstance()->getAssetManager();
    // Builds one side of the comparison: `values` must follow the item order, because mark n shows
    // the icon named values[n - 1].
    auto place = [&](const std::string& path, const std::vector<std::string>& values) {
        auto picture =
            std::dynamic_pointer_cast<Container>(assets->getAssetByClassName(cake::RESULT));
        // Each item's mark shows the picture of that cake's own value.
        for (int n = 1; picture && n <= cake::ITEMS; ++n) {
            auto icons =
                picture->getChildAtPath<Container>(compare::itemMark(n) + "." + cake::ITEM_ICON);
            if (!icons) continue;
            for (const auto& icon : icons->children())
                icon->setVisible(icon->name() == values[size_t(n - 1)]);
        }
        auto replace =
            emptied(picture ? picture->getChildAs<Container>(compare::REPLACE) : nullptr);
        // This is the very object the window was showing, not a copy, so the result displays the
        // cake exactly as it was built.
        DisplayObjectPtr moved = window->getChildByPath(path);
        if (replace && moved) {
            // Undoes the caching set up in buildWishAndStart and the placement it had in the
            // window, so that it sits at the origin of its new holder at full size.
            moved->setCacheAsBitmap(false);
            moved->setX(0);
            moved->setY(0);
            moved->setScale(1);
            replace->addChild(moved);
        }
        return picture;
    };
    DisplayObjectPtr expectedPicture =
        place(cake::BALLOON_AREA,
              {expectedCake.get("flavor").text(), expectedCake.get("form").text(),
               expectedCake.get("topping").text(), expectedCake.get("ornament").text()});
    DisplayObjectPtr resultPicture = place(cake::CAKE_CLIP, {flavor, form, topping, ornament});
    // Only after both pictures are made, since each takes its part out of the window.
    windowView->hide();
    removeComponent(windowView);
    endListCompareMiniGame(expectedPicture, resultPicture, wrong, starCount);
}

// ---- helpers ----

engine::SchedulerComponent::TaskPtr
CakeMountGameState::after(uint32_t ms, std::function<void(CakeMountGameState&)> fn) {
    // Without a scheduler nothing is run and the caller gets null, which onLever tests before
    // cancelling.
    if (!scheduler) return nullptr;
    // The waiting task holds the state weakly, so a pending delay neither keeps it alive nor runs
    // `fn` on one that is gone.
    std::weak_ptr<Component> weak = weak_from_this();
    return scheduler->setTimeout(
        [weak, fn = std::move(fn)] {
            if (auto s = std::static_pointer_cast<CakeMountGameState>(weak.lock())) fn(*s);
        },
        ms);
}

// Null until onReady has found the window. Callers test the result and skip the part when it is
// null.
std::shared_ptr<Clip> CakeMountGameState::windowClip(const std::string& path) const {
    return window ? window->getChildAtPath<Clip>(path) : nullptr;
}

std::shared_ptr<Container> CakeMountGameState::windowHolder(const std::string& path) const {
    return window ? window->getChildAtPath<Container>(path) : nullptr;
}

} // namespace game
