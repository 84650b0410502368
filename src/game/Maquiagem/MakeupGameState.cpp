// The makeup game: see MakeupGameState.h.
#include "game/Maquiagem/MakeupGameState.h"

#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/util/Util.h"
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
#include "game/contracts/CharacterContract.h"
#include "game/contracts/MakeupContract.h"
#include "platform/automation/Log.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game {

using platform::Container;
using platform::DisplayObjectPtr;
using platform::Value;

namespace {

// The state keeps colours as numbers, while the character's setters, the palette records and the
// tinting take them as text; this is the step between the two.
std::string hex(uint32_t color) {
    return engine::UtilUint::toRGBHex(color);
}

// A saved colour (a number, decimal digits or a "0x" text) as a number; 0 for none.
uint32_t colorNumber(const Value& v) {
    if (v.isNone()) return 0;
    return uint32_t(v.asInt()) & 0xFFFFFF;
}

// Gives null for a null object as well as for one that holds no children, so callers can test the
// result once.
std::shared_ptr<Container> asContainer(const DisplayObjectPtr& object) {
    return std::dynamic_pointer_cast<Container>(object);
}

// One-level copy of a record (a row shared with the catalogue stays shared).
Value copyOf(const Value& record) {
    return record.isObject() ? engine::Util::cloneObject(record) : record;
}

} // namespace

MakeupGameState::MakeupGameState(bool compareMakeupMode) : _compareMakeup(compareMakeupMode) {}

// The stage is not owned by this state, so its listeners have to be taken off by hand. The ids
// were stored in wireControls.
MakeupGameState::~MakeupGameState() {
    for (auto& [object, id] : stageListeners)
        object->removeEventListener(id);
}

// The values go in by position, so their order must follow the members of MakeupLook. The mascara
// value is not among them and takes no part in the comparison.
MakeupLook MakeupGameState::applied() const {
    return {appliedStyle,  appliedHair,          appliedBase, appliedLipstick,
            appliedShadow, appliedShadowGlitter, appliedLiner};
}

// Takes a path below the window, with dots between the levels, as in the strip's selector, a dot
// and its list.
DisplayObjectPtr MakeupGameState::part(const std::string& path) const {
    return childAtPath(window, path);
}

// ---- load and ready ----

void MakeupGameState::onLoad() {
    // The libraries are named here, at load time, because onReady and the build steps ask for
    // their classes by name.
    ColorPallet2::onLoad();
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    assets->addLibraryName(character::LIBRARY);
    assets->addLibraryName(makeup::LIBRARY);
}

void MakeupGameState::onReady() {
    gameId = GAME_ID;
    setArea(_compareMakeup ? PLACE_SALON : PLACE_HOUSE);
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    window = std::dynamic_pointer_cast<platform::Clip>(assets->getAssetByClassName(makeup::WINDOW));
    windowView = std::make_shared<engine::ViewComponent>(window, 0, 1);
    addComponent(windowView, "makeupWindow");
    windowView->show();
    // The list has to be filled before the later steps run: defaultStyle looks up its row in it,
    // drawWish picks from it and placeStyleList lays it out.
    buildStyleList();

    // Under the loading picture, in pulses of their own: the characters, the wish's
    // drawing, its outline, then the strip, the tools and the start.
    if (_compareMakeup) {
        // These steps depend on their order. buildSalon creates both views and finds the skin
        // index, drawWish dresses the second view with them, and the outline is switched on once
        // nothing more will change. buildTools comes last because it reads _character and
        // appliedStyle.
        buildLater([this] { buildSalon(); });
        buildLater([this] { drawWish(); });
        buildLater([this] { _expectedCharacter->lineFilter(true); });
    } else {
        buildLater([this] { buildHouse(); });
    }
    buildLater([this] { buildTools(); });
}

// Finishes the screen once a character exists: the strip, the liner button's picture, the controls
// and the cursors, and only then the base class's onReady and the activation, so that play starts
// on a complete window.
void MakeupGameState::buildTools() {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    placeStyleList();
    if (auto chosen = asContainer(part(makeup::LINER_CHOSEN))) {
        // The liner button shows the eyes of the character being made up, or the default eyes when
        // the avatar names none.
        Value eyes = _character->getAvatar().get("eyes").get("avatar_alias");
        std::string alias = eyes.isText() ? eyes.text() : character::DEFAULT_EYES;
        if (auto thumb = assets->getAssetByClassName(character::thumbnailClass(alias))) {
            // The picture takes no mouse input, nor do its children, so a press on it is left to
            // the control it decorates.
            thumb->setMouseEnabled(false);
            if (auto c = asContainer(thumb)) c->setMouseChildren(false);
            chosen->addChild(thumb);
        }
        // At home the liner can already be on from the saved makeup, so the frame follows the
        // state and does not start at "off".
        if (auto clip = std::dynamic_pointer_cast<platform::Clip>(chosen))
            clip->gotoAndStop(appliedLiner ? makeup::LINER_ON : makeup::LINER_OFF);
    }
    // No tool is chosen at the start, so every marker is hidden until chooseTool shows one.
    for (const char* marker : makeup::MARKERS)
        part(marker)->setVisible(false);
    wireControls();
    part(makeup::PALETTE)->setVisible(false);
    // The cursors are stored in the order of makeup::CURSORS; chooseTool finds a name's index
    // there and uses it in this list.
    for (const char* name : makeup::CURSORS)
        cursors.push_back(addToolCursor(name));
    ColorPallet2::onReady();
    activate();
    TutorialManager::setSalonMakeup(*this);
}

// Builds the friend twice: once to be painted (_character) and once to wear the wish
// (_expectedCharacter). Whatever the two holders contained in the window is removed first.
void MakeupGameState::buildSalon() {
    asContainer(part(makeup::CLIENT))->removeChildren();
    auto area = asContainer(part(makeup::EXPECTED_AREA));
    area->removeChildren();

    auto friendView = std::make_shared<NCPCharacterView>(0, 0, asContainer(part(makeup::CLIENT)));
    friendView->HAS_MAKEUP = false;
    friendView->lineFilter(false); // as the player at home: see buildHouse
    friendView->setPose(CharacterView::POSE_3);
    // The friend the world map showed at the spot; without one (or with a broken record)
    // the view draws a random friend when it is attached.
    friendView->takeFriendFromClient("MakeupGameState");
    // Attaching comes before the avatar is read, because a friend without a record is drawn at
    // random only at this moment; a copy taken earlier could show somebody else.
    addComponent(friendView);
    friendView->removeAcc();
    friendView->setVisible(true);
    _character = friendView;

    auto wish = std::make_shared<NCPCharacterView>(0, 0, area);
    wish->HAS_MAKEUP = false;
    wish->lineFilter(false); // drawn once, with the wish on (drawWish)
    wish->setPose(CharacterView::POSE_3);
    // The wish gets records of its own, so replacing a row such as the hair in one of them leaves
    // the other view's record as it was.
    wish->setAvatar(copyOf(friendView->getAvatar()));
    wish->setItens(copyOf(friendView->getItens()));
    addComponent(wish);
    wish->setVisible(true);
    _expectedCharacter = wish;

    // A strand of 0 stands for "none put on", which is how onColorChanged reads it. The friend
    // starts in the style she came with.
    appliedHair = 0;
    appliedStyle = copyOf(friendView->getHair());
    if (!appliedStyle.isObject()) appliedStyle = defaultStyle(friendView->getHairColor());
    // The skin index, found from the catalogue of avatars, decides both which blush row chooseTool
    // offers and which wish is drawn.
    _skinIndex = MakeupRules::skinIndex(friendView->getColorSkin(),
                                        PlayerData::record().get(PlayerData::ALL_AVATARS));
}

// Draws the wish, puts it on the second view and hands a plain record of it to the base class. The
// same _expected is what confirmSalon later compares with the child's work.
void MakeupGameState::drawWish() {
    _expected = MakeupRules::drawWish(_styleList, _skinIndex);
    // When no style could be drawn, the wish keeps the one the friend already wears, so there is
    // still an alias to dress the view with.
    if (_expected.style.isNone()) _expected.style = appliedStyle;
    auto& wish = *_expectedCharacter;
    // The outline is drawn once, after the seven changes, not after each of them: by the
    // caller, in a pulse of its own.
    wish.lineFilter(false);
    wish.setBase(hex(_expected.base));
    wish.setLipstick(hex(_expected.lipstick));
    wish.setEyeShadow(hex(_expected.shadow));
    wish.setEyeShadowGlitter(_expected.shadowGlitter);
    wish.setLiner(_expected.liner);
    // Only the style changes; the hair keeps the view's own colour. The strand follows the hair,
    // the same order as in onColorChanged.
    wish.setHair(_expected.style.get("avatar_alias").asText(), wish.getHairColor());
    wish.setStrand(hex(_expected.hair));
    // The style goes in by its catalogue id and the colours as text, so the record holds no
    // catalogue rows.
    setMinigameWish(Value::object({{"style", _expected.style.get("avatar_id")},
                                   {"strand", hex(_expected.hair)},
                                   {"base", hex(_expected.base)},
                                   {"lipstick", hex(_expected.lipstick)},
                                   {"shadow", hex(_expected.shadow)},
                                   {"shadowGlitter", _expected.shadowGlitter},
                                   {"liner", _expected.liner}}));
}

// Shows the player in the mirror and fills the state from what was saved, so that confirming
// without a change writes the same makeup back.
void MakeupGameState::buildHouse() {
    // The frame is chosen before any part is looked up, since a clip's children can differ from
    // frame to frame.
    window->gotoAndStop(makeup::FRAME_HOUSE);
    auto client = asContainer(part(makeup::CLIENT));
    client->removeChildren();
    auto player = std::make_shared<CharacterView>(0, 0, client);
    // In the mirror, twice its size, the character is drawn from its vector parts: sharp,
    // and a stroke redraws only what it changed instead of the whole outlined picture.
    player->lineFilter(false);
    player->setPose(CharacterView::POSE_3);
    addComponent(player);
    player->setVisible(true);
    _character = player;

    Value avatar = PlayerData::record().get(PlayerData::MY_AVATAR);
    // The hair row is copied before its colour is set, so trying styles does not touch the row the
    // view holds; the player's record gets the result only in confirmHouse.
    appliedStyle = copyOf(player->getHair());
    if (appliedStyle.isObject())
        appliedStyle.set("color", avatar.get("hair").get("color"));
    else
        appliedStyle = defaultStyle(player->getHairColor());
    Value saved = PlayerData::record().get(PlayerData::MY_MAKEUP);
    // Only the state's fields are filled here, and no setter of the view is called. Without a
    // saved record they keep their initial values.
    if (saved.isObject()) {
        appliedHair = colorNumber(saved.get("strand"));
        appliedBase = colorNumber(saved.get("base"));
        appliedLipstick = colorNumber(saved.get("lipstick"));
        appliedShadow = colorNumber(saved.get("shadow"));
        // No tool changes the mascara. It is read here and written back in confirmHouse, so that
        // saving does not lose it.
        appliedMascara = saved.get("mask");
        appliedShadowGlitter = saved.get("shadowGlitter").asBool();
        appliedLiner = saved.get("liner").asBool();
    }
    _skinIndex = MakeupRules::skinIndex(player->getColorSkin(),
                                        PlayerData::record().get(PlayerData::ALL_AVATARS));
}

// ---- the hairstyle strip ----

// A view without a hair row wears the default hairstyle: its catalogue row, in the colour
// the view shows.
Value MakeupGameState::defaultStyle(const Value& color) const {
    // This bare record stays when the catalogue has no row for the default hairstyle; it then has
    // an alias and a colour but no avatar_id. A row that is found is copied, so setting the colour
    // leaves the catalogue alone.
    Value style = Value::object({{"avatar_alias", character::DEFAULT_HAIR}});
    for (const Value& row : _styleList)
        if (row.get("avatar_alias").asText() == character::DEFAULT_HAIR) style = copyOf(row);
    style.set("color", color);
    return style;
}

// Keeps the hair rows of the catalogue in their own order. A row's index here is also its place in
// the strip and the number that pickStyle receives.
void MakeupGameState::buildStyleList() {
    _styleList.clear();
    Value all = PlayerData::record().get(PlayerData::ALL_AVATARS);
    for (size_t i = 0; i < all.size(); ++i)
        if (all.at(i).get("avatar_type").asText() == "hair") _styleList.push_back(all.at(i));
}

void MakeupGameState::placeStyleList() {
    auto list = asContainer(part(std::string(makeup::STYLE_SELECTOR) + "." + makeup::STYLE_LIST));
    list->removeChildren();
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    // Every thumbnail is tinted with the present hair colour, because picking a style changes the
    // cut and keeps that colour.
    Value color = appliedStyle.get("color");
    for (size_t i = 0; i < _styleList.size(); ++i) {
        auto entry = asContainer(assets->getAssetByClassName(character::THUMB_HOLDER));
        // Named after the hairstyle, so that a script can press it.
        entry->setName(_styleList[i].get("avatar_alias").asText());
        // Entries are stacked downwards, STYLE_OFFSET apart, so scrolling only has to move the
        // list as a whole.
        entry->setY(double(i) * STYLE_OFFSET);
        if (auto slot = asContainer(entry->getChildByName(character::THUMB_HAIR_SLOT))) {
            auto thumb = assets->getAssetByClassName(
                character::thumbnailClass(_styleList[i].get("avatar_alias").asText()));
            Assets::colorByLevel(thumb, 2, {color});
            // The thumbnail ignores the mouse and the entry around it takes the press.
            thumb->setMouseEnabled(false);
            slot->addChild(thumb);
        }
        // The listener remembers an index and not the row, so it is right only as long as
        // _styleList keeps its order; a rebuilt list needs its strip placed again.
        onPress(entry, [i](MakeupGameState& self) { self.pickStyle(i); });
        list->addChild(entry);
    }
    // Scrolls by lifting the list: at _hairOffset 2 it sits two STYLE_OFFSETs above
    // STYLE_LIST_TOP, which brings entry 2 to the top place.
    list->setY(-double(STYLE_OFFSET) * _hairOffset + STYLE_LIST_TOP);
    showStyleArrows();
    showStyleThumb();
}

// Replaces the picture of the style now worn. Called when the strip is placed and after each
// change of style, since it reads appliedStyle and does not follow it by itself.
void MakeupGameState::showStyleThumb() {
    auto holder = asContainer(part(makeup::CURRENT_HAIRSTYLE));
    holder->removeChildren();
    auto thumb = engine::GameCore::getInstance()->getAssetManager()->getAssetByClassName(
        character::thumbnailClass(appliedStyle.get("avatar_alias").asText()));
    Assets::colorByLevel(thumb, 2, {appliedStyle.get("color")});
    thumb->setMouseEnabled(false);
    holder->addChild(thumb);
}

void MakeupGameState::pickStyle(size_t index) {
    if (index >= _styleList.size()) return;
    // The colour has to be taken before appliedStyle is overwritten, because the catalogue row
    // brings its own.
    Value color = appliedStyle.get("color");
    appliedStyle = copyOf(_styleList[index]);
    appliedStyle.set("color", color);
    // onColorChanged acts on the current selection, so the style must be selected first; otherwise
    // a press on the strip would apply the last tool's colour.
    _currentSelection = STYLE_SELECTED;
    onColorChanged();
}

void MakeupGameState::moveStyles(int step) {
    int next = _hairOffset + step;
    // A step that would leave an empty place in the strip is refused, without a sound. With
    // STYLE_QTD + 2 styles the offset runs from 0 to 2; with STYLE_QTD or fewer it stays 0.
    if (next < 0 || next + STYLE_QTD > int(_styleList.size())) return;
    playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    _hairOffset = next;
    part(std::string(makeup::STYLE_SELECTOR) + "." + makeup::STYLE_LIST)
        ->setY(-double(STYLE_OFFSET) * _hairOffset + STYLE_LIST_TOP);
    showStyleArrows();
}

// An arrow shows only while it has somewhere to go, as in the other strips of the club.
void MakeupGameState::showStyleArrows() {
    // The two tests mirror the limits in moveStyles, so an arrow disappears exactly when its step
    // would be refused. Change them together.
    part(std::string(makeup::STYLE_SELECTOR) + "." + makeup::STYLE_PREVIOUS)
        ->setVisible(_hairOffset > 0);
    part(std::string(makeup::STYLE_SELECTOR) + "." + makeup::STYLE_NEXT)
        ->setVisible(_hairOffset + STYLE_QTD < int(_styleList.size()));
}

// ---- controls ----

void MakeupGameState::onPress(const DisplayObjectPtr& object,
                              std::function<void(MakeupGameState&)> fn) {
    // The listener holds the state weakly: the display object can outlive it, and a strong pointer
    // would keep the state alive through its own window. The object must not be null.
    std::weak_ptr<Component> weak = weak_from_this();
    object->addEventListener(platform::EventType::MOUSE_DOWN, [weak, fn](platform::Event&) {
        if (auto self = std::static_pointer_cast<MakeupGameState>(weak.lock())) fn(*self);
    });
}

// Calls the handler when the button is released over the control, which sinks while pressed. A
// control that the window does not have is skipped.
void MakeupGameState::onRelease(const std::string& name, void (MakeupGameState::*handler)()) {
    auto control = part(name);
    if (!control) return;
    sinkWhilePressed(control);
    std::weak_ptr<Component> weak = weak_from_this();
    control->addEventListener(platform::EventType::MOUSE_UP, [weak, handler](platform::Event&) {
        if (auto self = std::static_pointer_cast<MakeupGameState>(weak.lock()))
            ((*self).*handler)();
    });
}

// Connects the window's buttons, the strip's arrows, the painting area and the cursor. It runs
// once, from buildTools, since a second run would add every listener again and each press would
// then act twice.
void MakeupGameState::wireControls() {
    onRelease(makeup::BTN_STYLE, &MakeupGameState::chooseStyle);
    onRelease(makeup::BTN_HAIR, &MakeupGameState::chooseHair);
    onRelease(makeup::BTN_BASE, &MakeupGameState::chooseBase);
    onRelease(makeup::BTN_LIPSTICK, &MakeupGameState::chooseLipstick);
    onRelease(makeup::BTN_SHADOW, &MakeupGameState::chooseShadow);
    onRelease(makeup::BTN_LINER, &MakeupGameState::toggleLiner);
    onRelease(makeup::BTN_CLEAN_FACE, &MakeupGameState::cleanFace);
    onRelease(makeup::BTN_CONFIRM, &MakeupGameState::confirm);
    onRelease(makeup::BTN_BACK, &MakeupGameState::leave);
    // The album button is wired at home only; photo is not offered in the salon.
    if (!_compareMakeup) onRelease(makeup::BTN_SAVE_ALBUM, &MakeupGameState::photo);

    const std::string selector = makeup::STYLE_SELECTOR;
    // A plain pair, not a structured binding: clang 14 lets no lambda capture a binding.
    for (const auto& arrowStep :
         {std::pair{makeup::STYLE_PREVIOUS, -1}, std::pair{makeup::STYLE_NEXT, 1}}) {
        auto arrow = part(selector + "." + arrowStep.first);
        sinkWhilePressed(arrow);
        const int step = arrowStep.second;
        onPress(arrow, [step](MakeupGameState& self) { self.moveStyles(step); });
    }

    // Painting: over the mirror the tool's cursor replaces the system pointer and strokes
    // with the button held apply the chosen colour.
    auto area = part(makeup::HIT_CURSOR);
    std::weak_ptr<Component> weak = weak_from_this();
    auto stroke = [weak](platform::Event& e) {
        auto* m = dynamic_cast<platform::MouseEvent*>(&e);
        auto self = std::static_pointer_cast<MakeupGameState>(weak.lock());
        // Moving over the mirror paints only with the button down; without this test the tool
        // would colour whatever it passes over.
        if (m && self && m->buttonDown) self->paintAt(m->stageX, m->stageY);
    };
    area->addEventListener(platform::EventType::MOUSE_MOVE, stroke);
    // A press paints at once, so a click without any movement also counts as a stroke.
    area->addEventListener(platform::EventType::MOUSE_DOWN, [weak](platform::Event& e) {
        auto* m = dynamic_cast<platform::MouseEvent*>(&e);
        if (auto self = std::static_pointer_cast<MakeupGameState>(weak.lock()); m && self)
            self->paintAt(m->stageX, m->stageY);
    });
    area->addEventListener(platform::EventType::ROLL_OVER, [weak](platform::Event&) {
        if (auto self = std::static_pointer_cast<MakeupGameState>(weak.lock()))
            self->showToolCursor(true);
    });
    area->addEventListener(platform::EventType::ROLL_OUT, [weak](platform::Event&) {
        if (auto self = std::static_pointer_cast<MakeupGameState>(weak.lock()))
            self->showToolCursor(false);
    });
    // The cursor follows every pointer move, wherever it is.
    auto stage = engine::GameCore::getInstance()->getStage();
    // Listening on the stage keeps the hidden cursor up to date as well, so it appears in the
    // right place when the pointer enters the mirror.
    platform::ListenerId id =
        stage->addEventListener(platform::EventType::MOUSE_MOVE, [weak](platform::Event& e) {
            auto* m = dynamic_cast<platform::MouseEvent*>(&e);
            auto self = std::static_pointer_cast<MakeupGameState>(weak.lock());
            if (!m || !self || !self->_currCursor || !self->window) return;
            // The event gives stage coordinates, while the cursor is positioned in the window's
            // own, which may be moved or scaled.
            platform::Point at = self->window->globalToLocal({m->stageX, m->stageY});
            self->_currCursor->setPosition(at.x, at.y);
        });
    // Kept so that the destructor can remove it.
    stageListeners.emplace_back(stage, id);
}

// Remembers whether the pointer is over the mirror, so that chooseTool can show a new cursor
// without waiting for a move. The system pointer is hidden only when a tool cursor is there to
// replace it; before the first tool is chosen it stays.
void MakeupGameState::showToolCursor(bool over) {
    overWorkArea = over;
    if (_currCursor) _currCursor->setVisible(over);
    showSystemPointer(!(over && _currCursor));
}

// ---- tools ----

void MakeupGameState::chooseTool(int tool) {
    playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    _currentSelection = tool;
    const std::pair<int, const char*> markers[] = {{STYLE_SELECTED, makeup::SELECTED_STYLE},
                                                   {HAIR_SELECTED, makeup::SELECTED_HAIR},
                                                   {BASE_SELECTED, makeup::SELECTED_BASE},
                                                   {SHADOW_SELECTED, makeup::SELECTED_SHADOW},
                                                   {LIPSTICK_SELECTED, makeup::SELECTED_LIPSTICK}};
    // Exactly the marker of the chosen tool is shown; the other four are hidden in the same pass.
    for (auto [t, marker] : markers)
        part(marker)->setVisible(t == tool);

    // The hairstyle is chosen from the strip and needs neither palette nor cursor, so this case
    // ends before both are set up.
    if (tool == STYLE_SELECTED) {
        part(makeup::STYLE_SELECTOR)->setVisible(true);
        part(makeup::PALETTE)->setVisible(false);
        zoom();
        return;
    }
    const char* cursorName = makeup::CUR_HAIR;
    std::vector<uint32_t> list;
    // The index of the first glitter colour in the list. SIZE_MAX is beyond any index, so for
    // tools without glitter no slot counts as one.
    size_t glitterFrom = SIZE_MAX;
    switch (tool) {
    case HAIR_SELECTED:
        list.assign(MakeupRules::colorsHair.begin(), MakeupRules::colorsHair.end());
        selectedColor = appliedHair;
        break;
    case BASE_SELECTED: {
        cursorName = makeup::CUR_BASE;
        // The blush colours depend on the skin, so the row comes from the index found when the
        // character was built.
        const auto& row = MakeupRules::blushRow(_skinIndex);
        list.assign(row.begin(), row.end());
        selectedColor = appliedBase;
        break;
    }
    case LIPSTICK_SELECTED:
        cursorName = makeup::CUR_LIPSTICK;
        list.assign(MakeupRules::colorsLipstick.begin(), MakeupRules::colorsLipstick.end());
        selectedColor = appliedLipstick;
        break;
    case SHADOW_SELECTED:
        cursorName = makeup::CUR_SHADOW;
        list.assign(MakeupRules::colorsShadow.begin(), MakeupRules::colorsShadow.end());
        // Glitter colours are appended after the plain ones. With 6 plain colours, for example,
        // glitterFrom is 6 and slot 7 is the first with glitter.
        glitterFrom = list.size();
        list.insert(list.end(), MakeupRules::withGlitter.begin(), MakeupRules::withGlitter.end());
        selectedColor = appliedShadow;
        break;
    }
    // Glitter belongs to the shadow alone; for another tool it is cleared, or rebuildPalette would
    // find no slot that matches the worn colour.
    selectedGlitter = tool == SHADOW_SELECTED && appliedShadowGlitter;
    // The cursor of the new tool takes over where the old one was.
    platform::ClipPtr previous = _currCursor;
    // The search relies on the name being in makeup::CURSORS, because the result is used as an
    // index without a further check.
    size_t index = size_t(
        std::find(makeup::CURSORS.begin(), makeup::CURSORS.end(), std::string_view(cursorName)) -
        makeup::CURSORS.begin());
    _currCursor = cursors[index];
    // The new cursor starts where the old one stood; it would otherwise stay at its last place
    // until the next pointer move.
    if (previous && previous != _currCursor) {
        _currCursor->setPosition(previous->x(), previous->y());
        previous->setVisible(false);
    }
    Assets::colorAsset(
        *std::static_pointer_cast<Container>(_currCursor)->getChildByName(makeup::CURSOR_COLOR),
        Value(hex(selectedColor)));
    showToolCursor(overWorkArea);
    // Comes after selectedColor and selectedGlitter are set, since the palette compares each slot
    // with them to place its marker.
    rebuildPalette(list, glitterFrom);
    zoom();
}

// Fills the palette's slots and, in step with them, the `colors` list that a click is looked up
// in: slot n is record n - 1. The strip gives way to the palette.
void MakeupGameState::rebuildPalette(const std::vector<uint32_t>& list, size_t glitterFrom) {
    part(makeup::STYLE_SELECTOR)->setVisible(false);
    auto palette = asContainer(part(makeup::PALETTE));
    palette->setVisible(true);
    colors = Value::list();
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    auto marker = palette->getChildByName(makeup::PALETTE_MARKER);
    // Hidden first, so that it stays hidden when no slot holds the selected colour, as can happen
    // while nothing has been applied.
    marker->setVisible(false);
    for (int n = 1; n <= makeup::PALETTE_SLOTS; ++n) {
        auto button = palette->getChildByName(makeup::numbered("c", n));
        auto swatch = asContainer(palette->getChildByName(makeup::numbered("_", n)));
        // A slot beyond the list is hidden; its button is never read.
        bool used = size_t(n) <= list.size();
        button->setVisible(used);
        swatch->setVisible(used);
        if (!used) continue;
        uint32_t color = list[size_t(n - 1)];
        bool glitter = size_t(n - 1) >= glitterFrom;
        colors.push(Value::object({{"data", hex(color)}, {"glitter", glitter}}));
        Assets::colorAsset(*swatch->getChildByName(makeup::SWATCH_BACK), Value(hex(color)));
        auto holder = asContainer(swatch->getChildByName(makeup::SWATCH_GLITTER));
        // The slots are reused by all tools, so the glitter of the previous list has to be removed
        // even where the new colour has none.
        holder->removeChildren();
        if (glitter) holder->addChild(assets->getAssetByClassName(makeup::GLITTER_THUMB));
        // Colour and glitter must both match, so a colour offered in both finishes gets its marker
        // on the right one.
        if (color == selectedColor && glitter == selectedGlitter) {
            marker->setPosition(button->x(), button->y());
            marker->setVisible(true);
        }
    }
}

void MakeupGameState::onClickBoxCollectionBrush(platform::Event& event) {
    // currentTarget is the object the listener was put on, the named button, whatever part of it
    // was actually hit.
    auto* target = dynamic_cast<platform::DisplayObject*>(event.currentTarget());
    if (!target) return;
    auto button = target->shared_from_this();
    const std::string& name = button->name();
    // The slot number follows the first letter of the name: "c12" gives 12. A name without digits
    // there gives 0 and is refused below, as is a slot past the end of the list.
    int slot = name.size() > 1 ? std::atoi(name.c_str() + 1) : 0;
    if (slot < 1 || size_t(slot) > colors.size()) return;
    Value record = colors.at(size_t(slot - 1));
    uint32_t color = colorNumber(record.get("data"));
    // changeColor receives only the colour, so the finish is stored here, separately.
    selectedGlitter = record.get("glitter").asBool();
    setLightEffect(button);
    changeColor(color, button->x(), button->y());
    // The tip of the cursor takes the new colour at once, the same tinting that chooseTool does
    // for a new tool.
    if (_currCursor)
        Assets::colorAsset(
            *std::static_pointer_cast<Container>(_currCursor)->getChildByName(makeup::CURSOR_COLOR),
            Value(hex(color)));
    showPicker();
}

// One point of a stroke, from a press or from each move with the button held. A colour is applied
// only when it differs from the one worn; without that test every move would play the sound and
// redraw the character again.
void MakeupGameState::paintAt(double stageX, double stageY) {
    // After confirming, the look stays as it was compared or saved.
    if (confirmed) return;
    switch (_currentSelection) {
    case BASE_SELECTED:
        // The last argument tests the drawn shape and not its bounding box, so a corner beside the
        // cheek does not count.
        if (part(makeup::HIT_CHEEK)->hitTestPoint(stageX, stageY, true) &&
            selectedColor != appliedBase)
            onColorChanged();
        break;
    case SHADOW_SELECTED:
        // The same colour with the other finish is a change as well, so either difference is
        // enough.
        if (part(makeup::HIT_EYES)->hitTestPoint(stageX, stageY, true) &&
            (selectedColor != appliedShadow || selectedGlitter != appliedShadowGlitter))
            onColorChanged();
        break;
    case LIPSTICK_SELECTED:
        if (part(makeup::HIT_MOUTH)->hitTestPoint(stageX, stageY, true) &&
            selectedColor != appliedLipstick)
            onColorChanged();
        break;
    case HAIR_SELECTED:
        // Hair has no hit shape of its own: a stroke anywhere in the work area colours the strand.
        if (selectedColor != appliedHair) onColorChanged();
        break;
    default:
        break;
    }
}

// Moves the selected value into the applied one and from there to the view. Both must be updated
// together, because confirming reads the applied fields and never asks the view what it shows.
void MakeupGameState::onColorChanged() {
    playSoundEffect(MainGameStateManager::SOUND_MAKEUP);
    if (_currentSelection != STYLE_SELECTED) showPicker();
    CharacterView& view = *_character;
    switch (_currentSelection) {
    case BASE_SELECTED:
        appliedBase = selectedColor;
        view.setBase(hex(appliedBase));
        break;
    case LIPSTICK_SELECTED:
        appliedLipstick = selectedColor;
        view.setLipstick(hex(appliedLipstick));
        break;
    case SHADOW_SELECTED:
        appliedShadow = selectedColor;
        appliedShadowGlitter = selectedGlitter;
        view.setEyeShadow(hex(appliedShadow));
        view.setEyeShadowGlitter(appliedShadowGlitter);
        break;
    case HAIR_SELECTED:
        appliedHair = selectedColor;
        view.setStrand(hex(appliedHair));
        break;
    case STYLE_SELECTED:
        view.setHair(appliedStyle.get("avatar_alias").asText(), view.getHairColor());
        // The strand colour is put on again after the style is set, so a colour already chosen
        // goes with the new hair; 0 means there is none to put on.
        if (appliedHair != 0) view.setStrand(hex(appliedHair));
        showStyleThumb();
        break;
    default:
        break;
    }
    zoom();
}

// The liner is a switch and not a painted tool: it takes effect at once and leaves the current
// tool and its colours as they are.
void MakeupGameState::toggleLiner() {
    playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    appliedLiner = !appliedLiner;
    _character->setLiner(appliedLiner);
    if (auto chosen = std::dynamic_pointer_cast<platform::Clip>(part(makeup::LINER_CHOSEN)))
        chosen->gotoAndStop(appliedLiner ? makeup::LINER_ON : makeup::LINER_OFF);
}

// Hair and hairstyle are shown at HAIR_ZOOM_SCALE, moved by HAIR_ZOOM_Y; the face tools use scale
// 1 at y 0. In the salon the wish gets the same view, so the two can be compared.
void MakeupGameState::zoom() {
    bool whole = _currentSelection == HAIR_SELECTED || _currentSelection == STYLE_SELECTED;
    double scale = whole ? makeup::HAIR_ZOOM_SCALE : 1;
    double y = whole ? makeup::HAIR_ZOOM_Y : 0;
    for (const auto& view : {_character, _expectedCharacter}) {
        // At home there is no wish, so the second entry is null.
        if (!view) continue;
        auto drawing = view->getFirstContent();
        // Keeps the direction the drawing faces: one with a scaleX of -1 stays negative at the new
        // size instead of being turned round.
        drawing->setScaleX(std::copysign(scale, drawing->scaleX()));
        drawing->setScaleY(scale);
        drawing->setY(y);
    }
}

// Takes off all that the tools and the liner put on, in the fields and in the view alike. The
// hairstyle stays, as only the strand is cleared.
void MakeupGameState::cleanFace() {
    playSoundEffect(MainGameStateManager::SOUND_MAKEUP);
    appliedBase = appliedLipstick = appliedShadow = appliedHair = 0;
    appliedShadowGlitter = appliedLiner = false;
    // The selection is cleared too, so the next stroke compares 0 with 0 and does not bring back
    // the colour just removed.
    selectedColor = 0;
    selectedGlitter = false;
    CharacterView& view = *_character;
    // The setters called without a colour go back to their default, which here stands for no
    // makeup.
    view.setBase();
    view.setEyeShadowGlitter(false);
    view.setStrand();
    view.setLipstick();
    view.setEyeShadow();
    view.setLiner(false);
    if (auto chosen = std::dynamic_pointer_cast<platform::Clip>(part(makeup::LINER_CHOSEN)))
        chosen->gotoAndStop(makeup::LINER_OFF);
    hidePicker();
}

// ---- the end ----

void MakeupGameState::confirm() {
    // A second press must not save again or open a second result. The same flag stops paintAt.
    if (confirmed) return;
    confirmed = true;
    if (_compareMakeup)
        confirmSalon();
    else
        confirmHouse();
}

// Saves the player's makeup and hairstyle, sends the avatar to the service and leaves.
void MakeupGameState::confirmHouse() {
    Value& data = PlayerData::record();
    // The keys and the plain numbers are those buildHouse reads back; a key renamed here has to be
    // renamed there.
    data.set(PlayerData::MY_MAKEUP, Value::object({{"strand", int64_t(appliedHair)},
                                                   {"base", int64_t(appliedBase)},
                                                   {"lipstick", int64_t(appliedLipstick)},
                                                   {"shadow", int64_t(appliedShadow)},
                                                   {"mask", appliedMascara},
                                                   {"shadowGlitter", appliedShadowGlitter},
                                                   {"liner", appliedLiner}}));
    Value avatar = data.get(PlayerData::MY_AVATAR);
    // The hair goes in as a copy, so the saved avatar and appliedStyle do not share one record.
    if (avatar.isObject()) avatar.set("hair", copyOf(appliedStyle));
    PirulandaPersistenceManager::installed().saveMakeup();
    if (avatar.isObject()) {
        auto row = [&](const char* key) { return avatar.get(key); };
        // Built after the hair was set, so the request carries the new style. Only skin, hair and
        // eyes send a colour; nose and mouth send just their id.
        Value request = Value::object({{"user", data.get(PlayerData::USER_ID)},
                                       {"eSkin", row("skin").get("avatar_id")},
                                       {"cSkin", row("skin").get("color")},
                                       {"eHair", row("hair").get("avatar_id")},
                                       {"cHair", row("hair").get("color")},
                                       {"eEyes", row("eyes").get("avatar_id")},
                                       {"cEyes", row("eyes").get("color")},
                                       {"eNose", row("nose").get("avatar_id")},
                                       {"eMouth", row("mouth").get("avatar_id")}});
        // Only logged, whatever it says: the makeup itself is already saved.
        PirulandaConnectManager::loadService(
            PirulandaConnectManager::SERVICE_AVATAR_SAVE, SAVE_AVATAR_LINK, request,
            [](const Value& reply) {
                platform::debugLog("[MakeupGameState] saveAvatar: " + reply.get("status").asText() +
                                   " " + reply.get("message").asText());
            });
    }
    // Does not wait for the reply. The callback captures nothing of this state, so it can still
    // run after the state is gone.
    leave();
}

// Compares the two looks, moves both characters from the window into a pair of result clips, lets
// the window go and opens the comparison. The mistakes and stars are worked out first, before
// anything is taken apart.
void MakeupGameState::confirmSalon() {
    std::vector<int32_t> wrong = MakeupRules::wrongItems(_expected, applied());
    int32_t starCount = MakeupRules::stars(wrong.size());
    showToolCursor(false);
    if (_currCursor) _currCursor->setVisible(false);
    // Both drawings show the whole hair in the result, and both outlined: the friend was
    // made up from her vector parts, which the wish's outline would otherwise outshine.
    _currentSelection = STYLE_SELECTED;
    // zoom reads the current selection, so the style has to be selected before this call to get
    // the whole hair on both drawings.
    zoom();
    _character->lineFilter(true);
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    auto made = asContainer(assets->getAssetByClassName(makeup::RESULT));
    auto wished = asContainer(assets->getAssetByClassName(makeup::RESULT));
    auto resultHolder = asContainer(made->getChildByName(makeup::RESULT_HOLDER));
    auto wishedHolder = asContainer(wished->getChildByName(makeup::RESULT_HOLDER));
    resultHolder->removeChildren();
    wishedHolder->removeChildren();
    // Only the child's own result shows the band of marks; on the wish there is nothing to mark.
    if (auto band = wished->getChildByName(makeup::RESULT_MARKS_BAND)) band->setVisible(false);
    // Adding a holder to the result takes it out of its old parent. This has to happen before the
    // window is hidden and released, or the characters would go with it.
    resultHolder->addChild(_character->holder);
    wishedHolder->addChild(_expectedCharacter->holder);
    windowView->hide();
    removeComponent(windowView);
    windowView.reset();
    // The wish is passed first and the child's work second.
    endListCompareMiniGame(wished, made, wrong, starCount);
    std::weak_ptr<Component> weak = weak_from_this();
    // Playing again starts a new state, because this one has given up its window and stays
    // confirmed. Only the salon reaches this point, hence the fixed true.
    addEventListener(MinigameEvent::RESTART_MINIGAME, [weak](platform::Event&) {
        if (auto self = std::static_pointer_cast<MakeupGameState>(weak.lock()))
            self->gameStateManager()->setActiveState(std::make_shared<MakeupGameState>(true));
    });
}

void MakeupGameState::photo() {
    // There is nothing to photograph until the character has been built and has a drawing.
    if (!_character || !_character->getFirstContent()) return;
    // Photographed outlined, as the character is everywhere but in the mirror.
    _character->lineFilter(true);
    try {
        takePicture(*_character->getFirstContent());
    } catch (...) {
        // The outline is taken off again when the picture fails too, so the mirror goes back to
        // the plain drawing before the error travels on.
        _character->lineFilter(false);
        throw;
    }
    _character->lineFilter(false);
}

void MakeupGameState::leave() {
    // Gives the system pointer back before the state ends; it may be hidden at this moment, and
    // the state that follows would otherwise start without one.
    showToolCursor(false);
    endState();
}

} // namespace game
