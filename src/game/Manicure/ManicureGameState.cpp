// The nail game: see ManicureGameState.h.
#include "game/Manicure/ManicureGameState.h"

#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/rendermanager/DefaultRenderManager.h"
#include "engine/util/vars/UtilUint.h"
#include "game/Character/CharacterView.h"
#include "game/Character/NCPCharacterView.h"
#include "game/MainGameStateManager.h"
#include "game/MainGameStates/MinigameEvent.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PirulandaPersistenceManager.h"
#include "game/Manager/PlayerData.h"
#include "game/Manager/TutorialManager.h"
#include "game/PirulandaUtil/Assets.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/ManicureContract.h"
#include "platform/automation/Log.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <cstdlib>

namespace game {

using platform::ClipPtr;
using platform::Container;
using platform::DisplayObjectPtr;
using platform::Value;

namespace {

// Runs the nail-painting game in two modes: at the Salon the child copies a friend's wish and is
// scored, at the House she decorates her own hand and the result is saved. Colours and decorations
// are loaded first; build() then sets up the window and leaves the slower parts to later pulses,
// with buildTools() activating the game at the end. Stage events only refresh the pointer record,
// while onUpdate() applies the held tool to the nails. What the child has done lives in applied,
// which must stay in step with the drawn hand, and confirm() ends the game for either mode.
std::shared_ptr<Container> asContainer(const DisplayObjectPtr& object) {
    return std::dynamic_pointer_cast<Container>(object);
}

std::string hex(uint32_t color) {
    return engine::UtilUint::toRGBHex(color);
}

// Tells whether a slot number is among those a folded panel still shows.
bool contains(const auto& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// True gives the Salon game with a wish to match, false the House game on the player's own hand.
ManicureGameState::ManicureGameState(bool compareHandsMode) : _compareHands(compareHandsMode) {}

ManicureGameState::~ManicureGameState() {
    // The stage does not belong to this game, so its listeners have to be taken off by hand or
    // they would pile up with each game played.
    for (auto& [object, id] : stageListeners)
        object->removeEventListener(id);
}

DisplayObjectPtr ManicureGameState::part(const DisplayObjectPtr& from,
                                         const std::string& path) const {
    return childAtPath(from, path);
}

double ManicureGameState::dryness(int n) const {
    // The alpha of the nail's detail clip is the drying progress itself: 0 is wet, 1 is dry.
    // Nothing else stores the values in between.
    auto detail = _working ? part(_working, manicure::numbered(manicure::DETAIL, n)) : nullptr;
    return detail ? detail->alpha() : 0;
}

// ---- load and ready ----

void ManicureGameState::onLoad() {
    ColorPallet2::onLoad();
    engine::GameCore::getInstance()->getAssetManager()->addLibraryName(manicure::LIBRARY);
}

void ManicureGameState::onReady() {
    auto core = engine::GameCore::getInstance();
    engine::DefaultRenderManager::installed().changeCanvas(0, std::make_shared<Container>());
    gameId = GAME_ID;
    setArea(_compareHands ? PLACE_SALON : PLACE_HOUSE);
    // The reply may arrive after the child has left, so the callbacks hold a weak pointer and do
    // nothing once the game is gone.
    std::weak_ptr<Component> weak = weak_from_this();
    loadColors(
        PirulandaConnectManager::SERVICE_MANICURE_DATA, DATA_LINK,
        [weak](const Value& reply) {
            if (auto self = std::static_pointer_cast<ManicureGameState>(weak.lock()))
                self->onColorsLoaded(reply);
        },
        [weak](const Value& reply) {
            if (auto self = std::static_pointer_cast<ManicureGameState>(weak.lock()))
                self->onColorsFailed(reply);
        });
}

// Without colours there is no game to play: the child is told and taken back.
void ManicureGameState::onColorsFailed(const Value& reply) {
    platform::debugLog("Error on load colors " + reply.toJson());
    // build() never runs on this path, so the activation that buildTools() would have done happens
    // here.
    activate();
    std::weak_ptr<Component> weak = weak_from_this();
    Windows::showMessage(
        this, ERROR_TEXT,
        [weak]() {
            if (auto self = std::static_pointer_cast<ManicureGameState>(weak.lock()))
                self->endState();
        },
        true, ERROR_TITLE);
}

void ManicureGameState::onColorsLoaded(const Value& reply) {
    // A reply that succeeds but brings no colours is handled as a failure. It also guards the next
    // lines, which read the first and the last entry.
    if (colors.size() == 0) {
        onColorsFailed(reply);
        return;
    }
    // The first colour starts on the brush and the last one is the bare-nail colour. If an entry
    // cannot be read as a colour, black and white stand in for them.
    selectedColor = ManicureRules::colorOf(colors.at(0)).value_or(0);
    _cleanColor = ManicureRules::colorOf(colors.at(colors.size() - 1)).value_or(0xFFFFFF);
    decorations.clear();
    Value list = reply.get("data").get("decorations");
    for (size_t i = 0; i < list.size(); ++i)
        decorations.push_back(list.at(i).get("data").asText());
    // Cleared before build(), because cleanHand() fills in only the nails that have no colour yet.
    applied = {};
    pointer = {};
    build();
}

void ManicureGameState::build() {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    window =
        std::dynamic_pointer_cast<platform::Clip>(assets->getAssetByClassName(manicure::WINDOW));
    windowView = std::make_shared<engine::ViewComponent>(window, 0, 1);
    addComponent(windowView, "manicureWindow");
    windowView->show();
    dryer = addToolCursor(manicure::CUR_DRYER);
    cleaner = addToolCursor(manicure::CUR_CLEANER);
    brush = addToolCursor(manicure::CUR_BRUSH);
    // The brush tip shows the starting colour at once; later changes come through
    // onColorChanged().
    applySelectedColorOffset(*part(brush, manicure::BRUSH_PAINT), selectedColor);
    // The marker lies over the chosen slot and would otherwise take the presses meant for it.
    part(std::string(manicure::PALETTE) + "." + manicure::MARKER)->setMouseEnabled(false);

    // The frame is changed before the hand and the controls are looked up, since a clip can have
    // other children on another frame.
    if (!_compareHands) window->gotoAndStop(manicure::FRAME_HOUSE);
    _working = std::dynamic_pointer_cast<platform::Clip>(part(manicure::WORKING));
    if (_compareHands) {
        expectedHand = std::dynamic_pointer_cast<platform::Clip>(part(manicure::EXPECTED));
        cleanHand(expectedHand, false);
        // The friend's wish is to look at: its nails take no press.
        expectedHand->setMouseEnabled(false);
        expectedHand->setMouseChildren(false);
        enlargeDecorations(expectedHand, WISH_DECORATION_ZOOM);
    }
    // The working hand is cleaned with keepApplied on, so an untouched nail counts as wearing the
    // bare colour and not as one whose polish was removed.
    cleanHand(_working, true);
    wireControls();
    // Under the loading picture, in pulses of their own: the friend dressed, her outline,
    // then the decorations, the palette and the start.
    if (_compareHands) {
        // The wish needs only the colours and the hand, so it is drawn at once. The friend comes a
        // pulse later and brings the skin for both hands.
        drawWish();
        buildLater([this] { placeFriend(); });
        buildLater([this] { npc->lineFilter(true); });
    } else {
        playerHand();
    }
    buildLater([this] { buildTools(); });
}

void ManicureGameState::buildTools() {
    fillDecorations();
    if (auto back = part(manicure::BTN_BACK))
        onRelease(back, [](ManicureGameState& self) { self.endState(); });
    // The base class's onReady() is held back until here, when the colours are loaded and the
    // window exists. The later calls rely on the palette it sets up.
    ColorPallet2::onReady();
    onlyShowPalleteWithColors();
    wirePalette();
    activate();
    // Comes after activate() because the hint windows are added to a running game. In the House
    // game it shows nothing unless the tutorial is at the Salon stage.
    TutorialManager::setSalonManicure(*this);
}

void ManicureGameState::paintNail(const ClipPtr& hand, int n, std::optional<uint32_t> color,
                                  const std::string& decoration, double detail, bool smudged) {
    // Redraws one nail completely from the values given and leaves applied alone, so callers
    // update the record themselves. The hand must contain the nail, detail and texture clips for
    // n, counted from 1. A missing colour is drawn as REMOVED_COLOR.
    auto nail = std::dynamic_pointer_cast<platform::Clip>(
        part(hand, manicure::numbered(manicure::NAIL, n)));
    nail->gotoAndStop(smudged ? manicure::NAIL_SMUDGED : manicure::NAIL_NEAT);
    applySelectedColorOffset(*nail, color.value_or(REMOVED_COLOR));
    part(hand, manicure::numbered(manicure::DETAIL, n))->setAlpha(detail);
    auto holder = asContainer(
        part(hand, std::string(manicure::TEXTURES) + "." + manicure::numbered(manicure::PLACE, n)));
    // Emptied first, so a new decoration replaces the old one and an empty name leaves the nail
    // plain.
    holder->removeChildren();
    if (!decoration.empty()) {
        auto clip =
            engine::GameCore::getInstance()->getAssetManager()->getAssetByClassName(decoration);
        // Without this the decoration would catch presses above the nail's click area.
        clip->setMouseEnabled(false);
        holder->addChild(clip);
    }
}

// A small hand (the balloon's, the result's) draws its decorations larger than its nails,
// so that a strawberry and a star can be told apart at a glance.
void ManicureGameState::enlargeDecorations(const ClipPtr& hand, double zoom) {
    for (int n = 1; n <= manicure::NAILS; ++n) {
        auto place = part(hand, std::string(manicure::TEXTURES) + "." +
                                    manicure::numbered(manicure::PLACE, n));
        // The zoom sits on the holder, not on the decoration, so it survives the removeChildren()
        // in paintNail(). It multiplies the present scale, so a second call on the same hand would
        // enlarge it again.
        place->setScaleX(place->scaleX() * zoom);
        place->setScaleY(place->scaleY() * zoom);
    }
}

void ManicureGameState::cleanHand(const ClipPtr& hand, bool keepApplied) {
    for (int n = 1; n <= manicure::NAILS; ++n) {
        paintNail(hand, n, _cleanColor, "", 0, false);
        // Only empty entries are filled, and only for the working hand; the wish and result hands
        // are drawings without a record here.
        if (keepApplied && !applied[size_t(n - 1)].color)
            applied[size_t(n - 1)].color = _cleanColor;
    }
}

void ManicureGameState::setSkin(const ClipPtr& hand, const Value& color) {
    // A hand that lacks one of the two skin parts is coloured as far as it goes.
    for (const char* skin : {manicure::SKIN_LEFT, manicure::SKIN_RIGHT})
        if (auto s = part(hand, skin)) Assets::colorAsset(*s, color);
}

void ManicureGameState::drawWish() {
    // The rules choose the wish from the loaded colours and decorations. It is kept in _expected,
    // which confirmSalon() later compares with applied.
    _expected = ManicureRules::drawWish(ManicureRules::wishColors(colors), decorations);
    Value wishColors = Value::list(), wishTextures = Value::list();
    for (int n = 1; n <= manicure::NAILS; ++n) {
        Nail& nail = _expected[size_t(n - 1)];
        nail.finished = false;
        // The wish is drawn with full detail and neat, as a finished nail looks.
        paintNail(expectedHand, n, nail.color, nail.decoration, 1, false);
        wishColors.push(hex(nail.color.value_or(REMOVED_COLOR)));
        wishTextures.push(nail.decoration);
    }
    // Both lists run in nail order, so entry 0 of each describes nail 1.
    setMinigameWish(Value::object({{"colors", wishColors}, {"textures", wishTextures}}));
}

void ManicureGameState::placeFriend() {
    auto holder = asContainer(part(manicure::NPC));
    holder->removeChildren();
    npc = std::make_shared<NCPCharacterView>(0, 0, holder);
    npc->lineFilter(false); // outlined once she is dressed, by the next pulse
    npc->setPose(CharacterView::POSE_1);
    npc->takeFriendFromClient("ManicureGameState");
    addComponent(npc);
    npc->setVisible(true);
    auto drawing = npc->getFirstContent();
    // The absolute value makes the friend face the mirrored way whatever her drawing's sign was: a
    // scale of 1 or of -1 both give -0.7. The vertical scale is set outright.
    drawing->setScaleX(-0.7 * std::abs(drawing->scaleX()));
    drawing->setScaleY(0.7);
    // Remembered because the two result hands in confirmSalon() need the same skin.
    friendSkin = npc->getColorSkin();
    setSkin(_working, friendSkin);
    setSkin(expectedHand, friendSkin);
}

void ManicureGameState::playerHand() {
    Value& data = PlayerData::record();
    setSkin(_working, data.get(PlayerData::MY_AVATAR).get("skin").get("color"));
    Value saved = data.get(PlayerData::MY_MANICURE);
    // A player who has never saved a manicure keeps the bare nails that cleanHand() drew and
    // recorded.
    if (!saved.isObject()) return;
    Value savedColors = saved.get("colors"), textures = saved.get("textures");
    for (int n = 1; n <= manicure::NAILS; ++n) {
        Nail& nail = applied[size_t(n - 1)];
        // An entry that cannot be read as a colour leaves the bare colour from cleanHand() in
        // place.
        if (auto c = ManicureRules::colorOf(savedColors.at(size_t(n - 1)))) nail.color = c;
        Value texture = textures.at(size_t(n - 1));
        nail.decoration = texture.isText() ? texture.text() : "";
        // Saved nails come back dry, so new decorations can go on without spraying them first.
        nail.finished = true;
        paintNail(_working, n, nail.color, nail.decoration, 1, false);
    }
}

// ---- controls ----

void ManicureGameState::onRelease(const DisplayObjectPtr& control,
                                  std::function<void(ManicureGameState&)> fn) {
    // Both the pressed look and the action hang on the control object itself, so a panel that gets
    // new children on a frame change must be wired again.
    sinkWhilePressed(control);
    std::weak_ptr<Component> weak = weak_from_this();
    control->addEventListener(platform::EventType::MOUSE_UP, [weak, fn](platform::Event&) {
        if (auto self = std::static_pointer_cast<ManicureGameState>(weak.lock())) fn(*self);
    });
}

void ManicureGameState::wireControls() {
    for (int n = 1; n <= manicure::NAILS; ++n) {
        auto click = part(_working, manicure::numbered(manicure::CLICK, n));
        std::weak_ptr<Component> weak = weak_from_this();
        // Decorations are applied only by this release, since onUpdate() has no branch for them.
        // For brush and cleaner it may repeat what the held pointer already did, which
        // nailAction() tolerates.
        click->addEventListener(platform::EventType::MOUSE_UP, [weak, n](platform::Event&) {
            if (auto self = std::static_pointer_cast<ManicureGameState>(weak.lock()))
                self->nailAction(n);
        });
    }
    onRelease(part(manicure::BTN_CONFIRM), [](ManicureGameState& self) { self.confirm(); });
    onRelease(part(manicure::BTN_DRYER), [](ManicureGameState& self) { self.chooseDryer(); });
    onRelease(part(manicure::BTN_CLEANER), [](ManicureGameState& self) { self.chooseCleaner(); });
    // Only the House game has a photo button that works, and it acts on the press instead of the
    // release.
    if (!_compareHands)
        if (auto photoButton = part(manicure::BTN_PHOTO)) {
            std::weak_ptr<Component> weak = weak_from_this();
            photoButton->addEventListener(
                platform::EventType::MOUSE_DOWN, [weak](platform::Event&) {
                    if (auto self = std::static_pointer_cast<ManicureGameState>(weak.lock()))
                        self->photo();
                });
        }

    auto area = part(manicure::ICON_AREA);
    std::weak_ptr<Component> weak = weak_from_this();
    // Entering and leaving the work area switches between the tool's cursor and the system
    // pointer, and leaving also stops the spray.
    area->addEventListener(platform::EventType::ROLL_OVER, [weak](platform::Event&) {
        if (auto self = std::static_pointer_cast<ManicureGameState>(weak.lock()))
            self->onIconArea(true);
    });
    area->addEventListener(platform::EventType::ROLL_OUT, [weak](platform::Event&) {
        if (auto self = std::static_pointer_cast<ManicureGameState>(weak.lock()))
            self->onIconArea(false);
    });
    // The pointer record, refreshed by every pointer report on the stage. A release is
    // taken too: on a touch screen no move follows it, and the tools must stop.
    auto stage = engine::GameCore::getInstance()->getStage();
    for (const char* type : {platform::EventType::MOUSE_MOVE, platform::EventType::MOUSE_DOWN,
                             platform::EventType::MOUSE_UP}) {
        // Compared as a string_view, so the text decides and not the address of the constant.
        const bool move = std::string_view(type) == platform::EventType::MOUSE_MOVE;
        platform::ListenerId id =
            stage->addEventListener(type, [weak, move, type](platform::Event& e) {
                auto* m = dynamic_cast<platform::MouseEvent*>(&e);
                auto self = std::static_pointer_cast<ManicureGameState>(weak.lock());
                // Reports can come before the window is built or after the game has gone.
                if (!m || !self || !self->window) return;
                self->pointer.x = m->stageX;
                self->pointer.y = m->stageY;
                // A release always counts as not held, whatever the event says about the button.
                self->pointer.held =
                    std::string_view(type) == platform::EventType::MOUSE_UP ? false : m->buttonDown;
                if (!move) return;
                // The cursors are placed in the window's coordinates, while the event carries
                // those of the stage. All three follow the pointer, so a newly chosen tool is
                // already in the right spot.
                platform::Point at = self->window->globalToLocal({m->stageX, m->stageY});
                for (const auto& cursor : {self->dryer, self->cleaner, self->brush})
                    cursor->setPosition(at.x, at.y);
            });
        stageListeners.emplace_back(stage, id);
    }
}

// The fold tab of each panel; a panel that changed its frame has a new tab. A tab wired
// before is left alone.
void ManicureGameState::wirePalette() {
    // The listener check matters because this runs after every panel change: a tab wired twice
    // would toggle twice on one press and end up as it began.
    if (auto fold = part(std::string(manicure::PALETTE) + "." + manicure::FOLD);
        fold && !fold->hasEventListener(platform::EventType::MOUSE_UP))
        onRelease(fold, [](ManicureGameState& self) { self.toggleColorPanel(); });
    if (auto fold = part(std::string(manicure::DECORATIONS) + "." + manicure::FOLD);
        fold && !fold->hasEventListener(platform::EventType::MOUSE_UP))
        onRelease(fold, [](ManicureGameState& self) { self.toggleDecorationPanel(); });
}

void ManicureGameState::fillDecorations() {
    auto panel = asContainer(part(manicure::DECORATIONS));
    // Slots are found by counting up until a thumbnail is missing, so their numbers must run
    // without a gap from 1. All are hidden first, because the list may be shorter than the panel.
    for (int c = 1;; ++c) {
        auto thumb = panel->getChildByName(manicure::numbered("t", c));
        if (!thumb) break;
        thumb->setVisible(false);
        if (auto button = panel->getChildByName(manicure::numbered("d", c)))
            button->setVisible(false);
    }
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    for (size_t i = 0; i < decorations.size(); ++i) {
        const int slot = int(i) + 1;
        auto thumb = asContainer(panel->getChildByName(manicure::numbered("t", slot)));
        auto button = panel->getChildByName(manicure::numbered("d", slot));
        if (!thumb || !button) continue; // more decorations than the panel has slots
        thumb->setVisible(true);
        button->setVisible(true);
        // Takes the decoration of an earlier fill off the top and leaves the thumbnail's own
        // lowest children. Without it each refill would stack another picture.
        while (thumb->numChildren() > manicure::THUMB_KEPT_CHILDREN)
            thumb->removeChildAt(thumb->numChildren() - 1);
        auto background = thumb->getChildByName(manicure::THUMB_BACKGROUND);
        Assets::colorAsset(*background, Value(hex(DECORATION_BACKGROUND)));
        auto clip = assets->getAssetByClassName(decorations[i]);
        clip->setMouseEnabled(false);
        clip->setPosition(background->x(), background->y());
        thumb->addChild(clip);
        // The listener remembers the slot number, not the decoration, so it stays right when
        // chooseDecoration() swaps entries. Buttons wired on an earlier fill are not wired again.
        if (!button->hasEventListener(platform::EventType::MOUSE_UP))
            onRelease(button, [slot](ManicureGameState& self) { self.chooseDecoration(slot); });
    }
    part(std::string(manicure::DECORATIONS) + "." + manicure::MARKER)->setMouseEnabled(false);
}

void ManicureGameState::toggleColorPanel() {
    auto panel = std::dynamic_pointer_cast<platform::Clip>(part(manicure::PALETTE));
    panel->gotoAndStop(panel->currentFrame() == manicure::PANEL_FOLDED ? manicure::PANEL_OPEN
                                                                       : manicure::PANEL_FOLDED);
    // The new frame brings new slots, so colours, events, visibility, marker and fold tab all have
    // to be set up again, in the same way as at the start.
    loadColorCollectionPage();
    setColorEvents();
    onlyShowPalleteWithColors();
    part(std::string(manicure::PALETTE) + "." + manicure::MARKER)->setMouseEnabled(false);
    wirePalette();
}

void ManicureGameState::toggleDecorationPanel() {
    auto panel = std::dynamic_pointer_cast<platform::Clip>(part(manicure::DECORATIONS));
    panel->gotoAndStop(panel->currentFrame() == manicure::PANEL_FOLDED ? manicure::PANEL_OPEN
                                                                       : manicure::PANEL_FOLDED);
    // The other frame shows a different set of slots and a new fold tab, so both are prepared
    // anew.
    fillDecorations();
    wirePalette();
}

// ---- tools ----

void ManicureGameState::onClickBoxCollectionBrush(platform::Event& event) {
    auto* target = dynamic_cast<platform::DisplayObject*>(event.currentTarget());
    const std::string name = target ? target->name() : "";
    // The number follows the first letter of the slot's name, so "c7" gives 7. A name that is too
    // short or has no number gives 0, which the next check turns away.
    clickedSlot = name.size() > 1 ? std::atoi(name.c_str() + 1) : 0;
    // A slot beyond the colour list has nothing to give (such slots are kept hidden).
    if (clickedSlot < 1 || size_t(clickedSlot) > colors.size()) return;
    ColorPallet2::onClickBoxCollectionBrush(event);
}

void ManicureGameState::onColorChanged() {
    auto panel = std::dynamic_pointer_cast<platform::Clip>(part(manicure::PALETTE));
    // Choosing from the open panel folds it, so the chosen slot may disappear and is handled
    // below.
    if (panel->currentFrame() == manicure::PANEL_OPEN) toggleColorPanel();
    _currSelected = SELECT_COLORS;
    part(manicure::ICON_AREA)->setVisible(true);
    auto marker = part(std::string(manicure::PALETTE) + "." + manicure::MARKER);
    // A colour whose slot is not visible in the folded panel changes places with the first. If
    // slot 9 is such a slot, invertColors(0, 8) is called and the marker goes to slot 1.
    if (!contains(manicure::FOLDED_COLOR_SLOTS, clickedSlot)) {
        invertColors(0, clickedSlot - 1);
        clickedSlot = 1;
    }
    if (auto slot =
            part(std::string(manicure::PALETTE) + "." + manicure::numbered("c", clickedSlot)))
        marker->setPosition(slot->x(), slot->y());
    showPicker();
    playSoundEffect(MainGameStateManager::SOUND_PAINT_NAIL);
    applySelectedColorOffset(*part(brush, manicure::BRUSH_PAINT), selectedColor);
    // The tool may have changed with the colour, so the cursor is chosen again.
    setCursor();
}

void ManicureGameState::chooseDecoration(int slot) {
    if (slot < 1 || size_t(slot) > decorations.size()) return;
    // The name is copied before the list is reordered below, so the selection does not depend on
    // its place in the list.
    selectedDecoration = decorations[size_t(slot - 1)];
    _currSelected = SELECT_DECORATION;
    // Stops a running spray and gives the system pointer back. Decorations have no cursor of their
    // own, and with the work area hidden no roll-over asks for one.
    onIconArea(false);
    part(manicure::ICON_AREA)->setVisible(false);
    auto panel = std::dynamic_pointer_cast<platform::Clip>(part(manicure::DECORATIONS));
    if (panel->currentFrame() == manicure::PANEL_OPEN) panel->gotoAndStop(manicure::PANEL_FOLDED);
    int shown = slot;
    if (!contains(manicure::FOLDED_DECORATION_SLOTS, slot)) {
        // Brings a choice the folded panel would hide into the first slot. With five decorations A
        // B C D E and slot 5 chosen, the order becomes E B C D A and the marker goes to slot 1.
        std::swap(decorations[0], decorations[size_t(slot - 1)]);
        shown = 1;
    }
    playSoundEffect(MainGameStateManager::SOUND_PAINT_NAIL);
    // Runs after both the fold and the swap, so the thumbnails match the new order and the new
    // frame.
    fillDecorations();
    wirePalette();
    auto button = part(std::string(manicure::DECORATIONS) + "." + manicure::numbered("d", shown));
    auto marker = part(std::string(manicure::DECORATIONS) + "." + manicure::MARKER);
    if (button && marker) {
        setLightEffect(button);
        marker->setPosition(button->x(), button->y());
        marker->setVisible(true);
    }
}

void ManicureGameState::chooseDryer() {
    playSoundEffect(MainGameStateManager::SOUND_NAIL_DONE);
    _currSelected = SELECT_SPRAY;
    // The area may have been hidden by an earlier decoration choice; without it the pointer could
    // not roll over and the tool would stay inactive. The cleaner and the colours do the same.
    part(manicure::ICON_AREA)->setVisible(true);
    setCursor();
}

void ManicureGameState::chooseCleaner() {
    playSoundEffect(MainGameStateManager::SOUND_NAIL_DONE);
    _currSelected = SELECT_CLEANER;
    part(manicure::ICON_AREA)->setVisible(true);
    setCursor();
}

ClipPtr ManicureGameState::cursorOfTool() const {
    if (_currSelected == SELECT_SPRAY) return dryer;
    if (_currSelected == SELECT_CLEANER) return cleaner;
    if (_currSelected == SELECT_COLORS) return brush;
    return nullptr;
}

// While the pointer is over the work area, the chosen tool's cursor is the pointer.
void ManicureGameState::setCursor() {
    // All three are hidden first, so changing tools leaves at most one on show. The system pointer
    // appears exactly when no tool cursor does.
    for (const auto& cursor : {dryer, cleaner, brush})
        if (cursor) cursor->setVisible(false);
    auto cursor = _activeCursor ? cursorOfTool() : nullptr;
    if (cursor) cursor->setVisible(true);
    showSystemPointer(cursor == nullptr);
}

void ManicureGameState::onIconArea(bool over) {
    _activeCursor = over;
    if (!over) stopSpray();
    setCursor();
}

void ManicureGameState::stopSpray() {
    if (dryer && dryer->currentFrame() == manicure::DRYER_SPRAYING)
        dryer->gotoAndStop(manicure::DRYER_IDLE);
    // The sound was started as a loop and ends only here. The flag keeps calls without a running
    // spray from stopping anything.
    if (spraying) MainGameStateManager::stopSoundEffect(MainGameStateManager::SOUND_SPRAY);
    spraying = false;
}

void ManicureGameState::nailAction(int n) {
    // Nails cannot be changed after confirming, and numbers outside the hand are ignored.
    if (confirmed || n < 1 || n > manicure::NAILS) return;
    Nail& nail = applied[size_t(n - 1)];
    auto detail = part(_working, manicure::numbered(manicure::DETAIL, n));
    if (_currSelected == SELECT_COLORS) {
        // Painting over a nail makes it fresh and wet: a smudged, decorated or dried nail is
        // painted again even in its own colour, which is how a smudge is mended. A wet plain
        // nail of that colour has nothing to change, and stays silent under the brush.
        auto shown = std::dynamic_pointer_cast<platform::Clip>(
            part(_working, manicure::numbered(manicure::NAIL, n)));
        const bool fresh = nail.color == selectedColor && nail.decoration.empty() &&
                           detail->alpha() == 0 && shown->currentFrame() == manicure::NAIL_NEAT;
        // While the brush is held this method runs on every update. Without this return the paint
        // sound would start again each time.
        if (fresh) return;
        playSoundEffect(MainGameStateManager::SOUND_PAINT_NAIL);
        nail = {selectedColor, "", false};
        paintNail(_working, n, nail.color, "", 0, false);
    } else if (_currSelected == SELECT_DECORATION) {
        if (selectedDecoration.empty()) return;
        playSoundEffect(MainGameStateManager::SOUND_PAINT_NAIL);
        // A decoration put on a nail that is not fully dry smudges it: at alpha 0.5 it is drawn
        // smudged and keeps 0.5, at 1 it stays neat. The spray passes over smudged nails, so only
        // new paint or the cleaner helps then.
        const bool wet = detail->alpha() < 1;
        if (wet) nail.finished = false;
        nail.decoration = selectedDecoration;
        paintNail(_working, n, nail.color, nail.decoration, detail->alpha(), wet);
    } else if (_currSelected == SELECT_CLEANER) {
        // The colour becomes empty instead of the bare colour, so a cleaned nail differs from one
        // never touched.
        nail = {std::nullopt, "", false};
        paintNail(_working, n, REMOVED_COLOR, "", 0, false);
    }
}

void ManicureGameState::spray(bool held) {
    if (!held) {
        stopSpray();
        return;
    }
    // The frame change and the looped sound happen once per press, not on every update.
    if (!spraying) {
        dryer->gotoAndStop(manicure::DRYER_SPRAYING);
        playSoundEffect(MainGameStateManager::SOUND_SPRAY, 1, true);
        spraying = true;
    }
    // Both rectangles are taken with the same null target, so they share one coordinate space. One
    // spray can reach several nails at once.
    platform::Rect hit = part(dryer, manicure::CURSOR_HIT)->getBounds(nullptr);
    for (int n = 1; n <= manicure::NAILS; ++n) {
        auto click = part(_working, manicure::numbered(manicure::CLICK, n));
        auto nailClip = std::dynamic_pointer_cast<platform::Clip>(
            part(_working, manicure::numbered(manicure::NAIL, n)));
        if (!click->getBounds(nullptr).intersects(hit) ||
            nailClip->currentFrame() != manicure::NAIL_NEAT)
            continue;
        auto detail = part(_working, manicure::numbered(manicure::DETAIL, n));
        double alpha = detail->alpha();
        // Drying adds one step for each update the spray covers the nail. At DRY_DONE the value
        // jumps to exactly 1, which is what nailAction() tests for when it decides whether a nail
        // is wet.
        if (alpha < DRY_DONE) alpha += DRY_STEP;
        Nail& nail = applied[size_t(n - 1)];
        if (alpha >= DRY_DONE) {
            alpha = 1;
            // The sound and the glow come once per drying. Painting or cleaning clears the mark,
            // so they can come again.
            if (!nail.finished) {
                nail.finished = true;
                playSoundEffect(MainGameStateManager::SOUND_NAIL_DONE);
                if (auto glow = std::dynamic_pointer_cast<platform::Clip>(
                        part(_working, manicure::numbered(manicure::GLOW, n))))
                    glow->gotoAndPlay(2);
            }
        }
        detail->setAlpha(alpha);
    }
}

void ManicureGameState::onUpdate() {
    ColorPallet2::onUpdate();
    if (!_activeCursor || confirmed || !_working) return;
    // The spray is called even when nothing is held, because that call is what stops it after a
    // release.
    if (_currSelected == SELECT_SPRAY) {
        spray(pointer.held);
        return;
    }
    if (!pointer.held) return;
    if (_currSelected == SELECT_COLORS) {
        // The brush works at the pointer's exact point on the shape of the nail's click area, so
        // it paints precisely.
        for (int n = 1; n <= manicure::NAILS; ++n)
            if (part(_working, manicure::numbered(manicure::CLICK, n))
                    ->hitTestPoint(pointer.x, pointer.y, true))
                nailAction(n);
    } else if (_currSelected == SELECT_CLEANER) {
        // The cleaner works with its whole hit rectangle and may wipe neighbouring nails in one
        // stroke.
        platform::Rect hit = part(cleaner, manicure::CURSOR_HIT)->getBounds(nullptr);
        for (int n = 1; n <= manicure::NAILS; ++n)
            if (part(_working, manicure::numbered(manicure::CLICK, n))
                    ->getBounds(nullptr)
                    .intersects(hit))
                nailAction(n);
    }
}

// ---- the end ----

void ManicureGameState::confirm() {
    // A second press, or one before the window exists, does nothing. The flag is set first because
    // nailAction() and onUpdate() check it too.
    if (confirmed || !window) return;
    confirmed = true;
    part(manicure::ICON_AREA)->setVisible(false);
    // The cursor and the spray are put away while their clips are still on show; otherwise the
    // looped sound and a hidden system pointer would last into the next screen.
    _activeCursor = false;
    stopSpray();
    setCursor();
    showSystemPointer(true);
    if (_compareHands)
        confirmSalon();
    else
        confirmHouse();
}

void ManicureGameState::confirmHouse() {
    Value savedColors = Value::list(), textures = Value::list();
    for (const Nail& nail : applied) {
        // The two lists run in nail order, as playerHand() reads them back. A cleaned nail is
        // stored as REMOVED_COLOR.
        savedColors.push(int64_t(nail.color.value_or(REMOVED_COLOR)));
        textures.push(nail.decoration);
    }
    // saveManicure() takes no argument, so the record has to be filled before it is called.
    PlayerData::record().set(PlayerData::MY_MANICURE,
                             Value::object({{"colors", savedColors}, {"textures", textures}}));
    PirulandaPersistenceManager::installed().saveManicure();
    endState();
}

void ManicureGameState::confirmSalon() {
    windowView->hide();
    // The comparison uses the records of both hands, not their drawings. The number of wrong nails
    // alone sets the stars below.
    std::vector<int32_t> wrong = ManicureRules::wrongNails(_expected, applied);
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    // The same result picture is created twice, one for the wish and one for the child's work.
    auto wished =
        std::dynamic_pointer_cast<platform::Clip>(assets->getAssetByClassName(manicure::RESULT));
    auto made =
        std::dynamic_pointer_cast<platform::Clip>(assets->getAssetByClassName(manicure::RESULT));
    auto wishedHand =
        std::dynamic_pointer_cast<platform::Clip>(part(wished, manicure::RESULT_HAND));
    auto madeHand = std::dynamic_pointer_cast<platform::Clip>(part(made, manicure::RESULT_HAND));
    cleanHand(wishedHand, false);
    cleanHand(madeHand, false);
    enlargeDecorations(wishedHand, RESULT_DECORATION_ZOOM);
    enlargeDecorations(madeHand, RESULT_DECORATION_ZOOM);
    for (int n = 1; n <= manicure::NAILS; ++n) {
        const Nail& w = _expected[size_t(n - 1)];
        const Nail& m = applied[size_t(n - 1)];
        paintNail(wishedHand, n, w.color, w.decoration, 1, false);
        // The child's hand is shown as it was left: a half-dried nail keeps its partial detail,
        // read from the working hand, and an unfinished nail with a decoration appears smudged.
        paintNail(madeHand, n, m.color, m.decoration, m.finished ? 1 : dryness(n),
                  !m.finished && !m.decoration.empty());
    }
    setSkin(wishedHand, friendSkin);
    setSkin(madeHand, friendSkin);
    removeComponent(windowView);
    windowView.reset();
    endCompareMiniGame(wished, made, wrong, ManicureRules::stars(wrong.size()));
    std::weak_ptr<Component> weak = weak_from_this();
    addEventListener(MinigameEvent::RESTART_MINIGAME, [weak](platform::Event&) {
        // A restart creates a fresh game instead of clearing this one, so no nail, wish or
        // confirmed mark is carried over. It is the Salon mode, the only one that reaches this
        // point.
        if (auto self = std::static_pointer_cast<ManicureGameState>(weak.lock()))
            self->gameStateManager()->setActiveState(std::make_shared<ManicureGameState>(true));
    });
}

void ManicureGameState::photo() {
    auto area = part(manicure::SNAP_AREA);
    // Each rectangle is measured in its own object's coordinates. The picture starts at the hand's
    // own corner and takes its size from the snap area: a corner at (-20, -35) and an area of 300
    // by 200 give the rectangle (-20, -35, 300, 200).
    platform::Rect own = _working->getBounds(_working.get());
    platform::Rect size = area->getBounds(area.get());
    takePicture(*_working, platform::Rect{own.x, own.y, size.width, size.height});
}

} // namespace game
