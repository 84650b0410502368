// The dress-up shop: see DressupGameState.h.
#include "game/Vestir/DressupGameState.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "engine/managers/rendermanager/DefaultRenderManager.h"
#include "engine/util/vars/UtilNumber.h"
#include "game/Character/CharacterView.h"
#include "game/Components/SwatchPalette.h"
#include "game/Manager/AchievementManager.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PirulandaPersistenceManager.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/Assets.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/CharacterContract.h"
#include "game/contracts/DressupContract.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/automation/Log.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TextField.h"

#include <cmath>

namespace game {

using platform::Value;

namespace {

// The object at a dotted path of instance names below the parent, or none.
platform::DisplayObjectPtr findPath(const platform::Container& parent, const std::string& path) {
    // For "a.b" the first turn finds "a" in the parent and the second finds "b" inside it; a path
    // without a dot is a single lookup. When a name in the middle belongs to an object that is not
    // a container, the cast gives null, the loop ends and the path counts as not found.
    platform::DisplayObjectPtr found;
    const platform::Container* within = &parent;
    size_t start = 0;
    while (within) {
        size_t dot = path.find('.', start);
        found = within->getChildByName(
            path.substr(start, dot == std::string::npos ? dot : dot - start));
        if (!found || dot == std::string::npos) return found;
        within = dynamic_cast<const platform::Container*>(found.get());
        start = dot + 1;
    }
    return nullptr;
}

// The object at the path, of the asked type; the art contract guarantees it.
template <class T = platform::DisplayObject>
std::shared_ptr<T> require(const platform::Container& parent, const std::string& path) {
    // The cast gives null both for a path that leads nowhere and for an object of another type, so
    // the two cases end in the same error and callers may use the result without a check.
    auto found = std::dynamic_pointer_cast<T>(findPath(parent, path));
    if (!found)
        throw platform::IllegalOperationError("[DressupGameState] falta " + path +
                                              " na janela do guarda-roupa");
    return found;
}

std::shared_ptr<platform::Container> childContainer(const platform::Container& parent,
                                                    const std::string& path) {
    return require<platform::Container>(parent, path);
}

platform::DisplayObjectPtr child(const platform::Container& parent, const std::string& path) {
    return require(parent, path);
}

// Cuts at the first space: "one two" gives "one". Without a space find returns npos, and substr
// then returns the whole text.
std::string firstName(const Value& name) {
    std::string text = name.isText() ? name.text() : name.asText();
    return text.substr(0, text.find(' '));
}

// A missing field reads as empty text, so a reply without a status fails the comparison with
// "success" and is handled like an error.
std::string textOf(const Value& v) {
    return v.isNone() ? std::string() : v.asText();
}

} // namespace

DressupGameState::DressupGameState() = default;

// The tweener is shared by the whole run and the zoom's setters write through bare pointers to the
// pose and the floor, so the tween must not run on once this screen is gone.
DressupGameState::~DressupGameState() {
    if (zoomTween_) platform::Tweener::shared().kill(zoomTween_);
}

// The order of the table must follow the Kind values. The same word serves as the item type in the
// shop list, as the key in the player's outfit and as a part of the thumbnail's class name, so a
// changed order would mix up the categories in all three.
const char* DressupGameState::typeOf(Kind kind) {
    static constexpr std::array<const char*, KIND_COUNT> TYPES = {TYPE_ACC, TYPE_SHIRT, TYPE_PANTS,
                                                                  TYPE_SHOES};
    return TYPES[kind];
}

void DressupGameState::onLoad() {
    MinigameGameState::onLoad();
    gameStateManager()->loadLibrary(dressup::LIBRARY);
    gameStateManager()->loadLibrary(character::LIBRARY);
}

// ---- building the screen ----

// The screen is built under the loading picture, so that the entry fades in over it: the
// window and its strips here, then, each in a pulse of its own, the character, and the
// shop list with the rest; the last piece starts the screen.
void DressupGameState::onReady() {
    MinigameGameState::onReady();
    for (CategorySet& set : sets_) {
        set.offset = 0;
        // A start value, not a choice: worn tells whether the child has an item of the category
        // on.
        set.equiped = 1;
        set.worn = false;
    }
    auto core = engine::GameCore::getInstance();
    scene = std::dynamic_pointer_cast<platform::Clip>(
        core->getAssetManager()->getAssetByClassName(dressup::WINDOW));
    if (!scene)
        throw platform::IllegalOperationError("[DressupGameState] WindowDressup não é um clip");
    engine::DefaultRenderManager::installed().changeCanvas(0, scene);

    // Each strip shows only its five thumbnails under its mask.
    for (int k = 0; k < KIND_COUNT; ++k) {
        CategorySet& set = sets_[size_t(k)];
        set.strip = childContainer(*scene, dressup::stripName(dressup::STRIP_WORDS[size_t(k)]));
        auto mask = child(*scene, dressup::stripMaskName(dressup::STRIP_WORDS[size_t(k)]));
        set.strip->setCacheAsBitmap(true);
        mask->setCacheAsBitmap(true);
        set.strip->setMask(mask);
        set.previous = child(*scene, dressup::previousArrowName(dressup::ARROW_TAGS[size_t(k)]));
        set.next = child(*scene, dressup::nextArrowName(dressup::ARROW_TAGS[size_t(k)]));
    }

    // The light has to be found before the call that puts it out, because setMirrorLight does
    // nothing while light_ is null.
    light_ = require<platform::Clip>(*scene, dressup::MIRROR_LIGHT);
    setMirrorLight(false);
    palette_ = SwatchPalette(childContainer(*scene, dressup::PALETTE),
                             {"_", "c", dressup::PALETTE_MARKER, dressup::PALETTE_SLOTS});
    hidePalette();
    // The character goes first because fillAndStart ends in activate(): once the screen runs, a
    // press on a thumbnail dresses the character through this pointer.
    buildLater([this] { placeCharacter(); });
    buildLater([this] { fillAndStart(); });
}

void DressupGameState::placeCharacter() {
    auto place = childContainer(*scene, dressup::AVATAR_PLACE);
    // The floor stays under the character: the place is emptied around it.
    floor_ = place->getChildByName(dressup::AVATAR_FLOOR);
    // floor_ keeps the floor alive while the place is empty. It goes back in before the character
    // is made, so that whatever is added to the place later lies above it.
    place->removeChildren();
    if (floor_) place->addChild(floor_);
    character = std::make_shared<CharacterView>(0, 0, place);
    character->setPose(CharacterView::POSE_3);
    // Mirrors the place left to right and keeps its size. Doing this a second time would turn the
    // character back again.
    place->setScaleX(-place->scaleX());
    // The same scale that the whole-body zoom returns to; zoomTo also measures the floor against
    // it, so the floor has factor 1 here.
    character->getFirstContent()->setScale(WHOLE_BODY_SCALE);
    addComponent(character);
    character->setVisible(true);
}

void DressupGameState::fillAndStart() {
    // The name field is optional, unlike the parts fetched with require: without it the screen
    // starts with no name shown.
    if (auto name = scene->getChildAs<platform::TextField>(dressup::AVATAR_NAME))
        name->setText(firstName(PlayerData::record().get(PlayerData::USER_DATA).get("user_name")));

    // Read before the first showPage, which moves the strips. Taken later, it could already
    // contain a page offset, and each strip would then start in the wrong place.
    startXHolder = sets_[ACC].strip->x();
    gameId = GAME_ID;
    setArea(PLACE_HOUSE);

    requestShopList();
    wireButtons();
    takeCurrentOutfit();
    // Lays out the strips even if the list has not come yet. With no thumbnails and offset 0 both
    // arrows are hidden; onShopList lays them out again when the reply arrives.
    for (int k = 0; k < KIND_COUNT; ++k)
        showPage(Kind(k));
    activate();
}

// Takes over the ids and colours of the outfit the player already has, without dressing the
// character. wear() needs the colours, because a new item inherits the one of its category, and
// save() needs the ids, because untouched categories are sent along too. A category that has no
// object in the record keeps its start values.
void DressupGameState::takeCurrentOutfit() {
    Value mine = PlayerData::record().get(PlayerData::MY_ITENS);
    if (!mine.isObject()) return;
    for (int k = 0; k < KIND_COUNT; ++k) {
        Value worn = mine.get(typeOf(Kind(k)));
        if (!worn.isObject()) continue;
        sets_[size_t(k)].equiped = int32_t(worn.get("item_id").asInt());
        sets_[size_t(k)].worn = true;
        sets_[size_t(k)].color = worn.get("color");
    }
}

void DressupGameState::wireButtons() {
    for (int k = 0; k < KIND_COUNT; ++k) {
        // A copy for each turn, so that the handlers of both arrows hold their own category and
        // not the loop's counter.
        Kind kind = Kind(k);
        onPress(sets_[kind].previous, [kind](DressupGameState& self) { self.previousPage(kind); });
        onPress(sets_[kind].next, [kind](DressupGameState& self) { self.nextPage(kind); });
    }
    onPress(child(*scene, dressup::BUTTON_FINISH),
            [](DressupGameState& self) { self.finishPressed(); });
    onPress(child(*scene, dressup::BUTTON_BACK),
            [](DressupGameState& self) { self.backPressed(); });
    onPress(child(*scene, dressup::BUTTON_PHOTO),
            [](DressupGameState& self) { self.photoPressed(); });
    onPress(child(*scene, dressup::BUTTON_ZOOM_OUT),
            [](DressupGameState& self) { self.zoomOut(); });
}

void DressupGameState::onPress(const platform::DisplayObjectPtr& object,
                               std::function<void(DressupGameState&)> fn) {
    // The listener lives in an object of the scene, which this screen owns. A shared pointer in it
    // would form a ring that keeps both alive; with the weak one a press after the screen's end
    // does nothing. The screen must already be held by a shared pointer when this runs, otherwise
    // weak stays empty and the button never reacts. The static cast holds because the pointer was
    // made from this very object.
    std::weak_ptr<Component> weak = weak_from_this();
    object->addEventListener(platform::EventType::MOUSE_DOWN, [weak, fn](platform::Event&) {
        if (auto self = std::static_pointer_cast<DressupGameState>(weak.lock())) fn(*self);
    });
}

// ---- the shop list and the strips ----

void DressupGameState::requestShopList() {
    // Asked for on entry and again after a successful purchase. Each reply replaces the whole
    // list, so nothing has to be corrected in the thumbnails by hand.
    std::weak_ptr<Component> weak = weak_from_this();
    PirulandaConnectManager::loadService(
        PirulandaConnectManager::SERVICE_DRESSUP_LOADITENS, LIST_LINK,
        Value::object({{"user", PlayerData::record().get(PlayerData::USER_ID)}}),
        [weak](const Value& response) {
            if (auto self = std::static_pointer_cast<DressupGameState>(weak.lock()))
                self->onShopList(response);
        });
}

// Empties the categories before looking at the status, so a failed reply leaves nothing of an
// earlier list behind. A good reply is sorted by item type into the four categories, and the
// strips are built once at the end.
void DressupGameState::onShopList(const Value& response) {
    for (CategorySet& set : sets_)
        set.itens.clear();
    // An error reply carries no list: the strips stay empty and the child is told why.
    if (textOf(response.get("status")) != "success") {
        buildStrips();
        Windows::showMessage(this, textOf(response.get("message")), nullptr, true);
        return;
    }
    Value itens = response.get("data").get("itens");
    for (size_t i = 0; i < itens.size(); ++i) {
        Value entry = itens.at(i);
        std::string type = textOf(entry.get("item_type"));
        // The order of the reply is kept within a category, which sets the order of the thumbnails
        // and also decides which shirt wear() falls back to. An entry whose type matches no
        // category is dropped.
        for (int k = 0; k < KIND_COUNT; ++k)
            if (type == typeOf(Kind(k))) sets_[size_t(k)].itens.push_back(entry);
    }
    buildStrips();
}

// Gives a list with at least one colour, whatever the entry holds, so callers may draw a random
// index or take the middle without checking the size. The palette comes either as a list or as
// JSON text: "[3,7]" gives two colours, while "[]", unreadable text or a missing field give the
// single NO_PALETTE_COLOR.
Value DressupGameState::paletteOf(const Value& entry) {
    Value palette = entry.get("item_palette");
    if (palette.isText() && !palette.text().empty()) {
        try {
            Value colors = Value::parseJson(palette.text());
            if (colors.isList() && colors.size() > 0) return colors;
        } catch (const std::exception& e) {
            platform::debugLog(std::string("[DressupGameState] paleta ilegível: ") + e.what());
        }
    } else if (palette.isList() && palette.size() > 0) {
        return palette;
    }
    return Value::list({Value(NO_PALETTE_COLOR)});
}

// Asks whether the entry names a palette, which paletteOf cannot tell because it fills in a colour
// of its own. Nothing is parsed here: the text "[]" counts as a palette.
bool DressupGameState::hasPalette(const Value& entry) {
    Value palette = entry.get("item_palette");
    return !palette.isNone() && !(palette.isText() && palette.text().empty());
}

// Empties the strips first and then fills them from the sorted lists. The offsets are left alone,
// so after a purchase a strip comes back at the place the child had moved it to.
void DressupGameState::buildStrips() {
    for (CategorySet& set : sets_) {
        set.strip->removeChildren();
        set.thumbs.clear();
    }
    for (int k = 0; k < KIND_COUNT; ++k) {
        fillStrip(Kind(k));
        showPage(Kind(k));
    }
}

void DressupGameState::fillStrip(Kind kind) {
    CategorySet& set = sets_[kind];
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    for (const Value& entry : set.itens) {
        // One thumbnail is pushed for each entry, so this count is the position the new one will
        // have in thumbs, and the press handler can find it by that number. It relies on
        // buildStrips having cleared the list. The name counts from one: index 0 ends in "1".
        size_t index = set.thumbs.size();
        Value colors = paletteOf(entry);
        // The random colour is for the thumbnail alone; wearing the item uses the colour of its
        // category. paletteOf never returns an empty list, so there is always a colour to draw.
        Value color = colors.at(platform::Random::global().nextInt(uint32_t(colors.size())));
        auto button = std::dynamic_pointer_cast<platform::Container>(
            assets->getAssetByClassName(dressup::THUMB));
        if (!button)
            throw platform::IllegalOperationError(
                "[DressupGameState] btnThumbDressSelect não é um clip");
        // Named so that scripts and testers can point at one item.
        button->setName(std::string("thumb") + dressup::ARROW_TAGS[kind] +
                        std::to_string(index + 1));
        const std::string action = textOf(entry.get("action"));
        auto lock = childContainer(*button, dressup::THUMB_LOCK);
        // Neither the lock nor the art below takes the mouse, so the button itself is the target
        // of the press.
        lock->setMouseEnabled(false);
        lock->setMouseChildren(false);
        // An action that is none of the three known ones shows the lock without price tag or
        // medal, and pressThumb ignores a press on it.
        lock->setVisible(action != ACTION_OWN);
        // On sale: the price in stars; blocked: the medal of a prize.
        child(*lock, dressup::THUMB_PRICE_TAG)->setVisible(action == ACTION_BUY);
        child(*lock, dressup::THUMB_PRIZE)->setVisible(action == ACTION_BLOCKED);
        require<platform::TextField>(*lock, dressup::THUMB_PRICE_TEXT)
            ->setText(std::to_string(entry.get("item_price").asInt()));

        auto art = Assets::getAssetWithColorsByLevel(
            character::shopThumbnailClass(typeOf(kind), textOf(entry.get("item_alias"))), 3,
            {color});
        auto slot = childContainer(*button, dressup::THUMB_ART_SLOT);
        // Without art the slot stays empty and the thumbnail can still be pressed.
        if (art) {
            art->setMouseEnabled(false);
            if (auto c = std::dynamic_pointer_cast<platform::Container>(art))
                c->setMouseChildren(false);
            slot->addChild(art);
        }
        slot->setMouseEnabled(false);
        slot->setMouseChildren(false);
        // The step is the one showPage moves the strip by: the thumbnail with index 2 stands two
        // steps in, and offset 2 pulls the strip back two steps, which brings it to the start.
        button->setX(ITEM_OFFSET * double(index));
        button->setButtonMode(true);
        button->setUseHandCursor(true);
        set.strip->addChild(button);
        set.thumbs.push_back({button, color, entry});
        onPress(button, [kind, index](DressupGameState& self) { self.pressThumb(kind, index); });
    }
}

// ---- pages ----

void DressupGameState::showPage(Kind kind) {
    CategorySet& set = sets_[kind];
    // Every strip lines up under the accessory strip's start.
    set.strip->setX(startXHolder - double(set.offset) * ITEM_OFFSET);
    set.previous->setVisible(set.offset != 0);
    // With five to a page and seven thumbnails the arrow shows at offsets 0 and 1 (5 and 6 are
    // below 7) and disappears at offset 2, where the last one is in view.
    set.next->setVisible(size_t(set.offset + ITENS_PER_PAGE) < set.thumbs.size());
}

// Moves the strip by a single thumbnail, not by a whole page, and stops at offset 0.
void DressupGameState::previousPage(Kind kind) {
    CategorySet& set = sets_[kind];
    if (set.offset > 0) --set.offset;
    showPage(kind);
}

void DressupGameState::nextPage(Kind kind) {
    CategorySet& set = sets_[kind];
    // The same limit as the arrow's visibility in showPage, so the strip cannot run past its end.
    // With five to a page and seven thumbnails, offset 1 may still grow (7 <= 7) and offset 2 may
    // not (8 <= 7 fails).
    if (size_t(set.offset + ITENS_PER_PAGE + 1) <= set.thumbs.size()) ++set.offset;
    showPage(kind);
}

// ---- a press on a thumbnail ----

void DressupGameState::pressThumb(Kind kind, size_t index) {
    CategorySet& set = sets_[kind];
    // The index was fixed when the button was made, while the list may have been rebuilt with
    // fewer items since.
    if (index >= set.thumbs.size()) return;
    Value entry = set.thumbs[index].entry;
    const std::string action = textOf(entry.get("action"));
    if (action == ACTION_OWN)
        wear(kind, entry);
    else if (action == ACTION_BUY)
        offerPurchase(entry);
    else if (action == ACTION_BLOCKED)
        explainBlocked(entry);
}

// A dress has no category of its own: it is listed among the shirts and recognised by a mark that
// may stand anywhere in its alias.
bool DressupGameState::isDress(const Value& entry) const {
    return textOf(entry.get("item_alias")).find(character::DRESS_MARK) != std::string::npos;
}

void DressupGameState::wear(Kind kind, const Value& entry) {
    if (kind == PAN) {
        // Pants over a dress: the first shirt of the list comes back, in the shirt colour.
        for (const Value& shirt : sets_[SHI].itens) {
            // Compares with the id worn now, so the shirt changes only if that item is a dress and
            // is in the loaded list. This happens before the pants are put on, because each
            // setitem call also moves the zoom and the last one should be the pants.
            if (int32_t(shirt.get("item_id").asInt()) == sets_[SHI].equiped && isDress(shirt)) {
                // front() exists here, since the loop is running over that same list.
                setitem(SHI, sets_[SHI].itens.front(), sets_[SHI].color);
                break;
            }
        }
    }
    // Every item of a category takes over the colour worn so far.
    setitem(kind, entry, sets_[kind].color);
    // Closed first, so that an item without a palette does not leave the colours of the previous
    // one on screen.
    hidePalette();
    if (hasPalette(entry)) openPalette(kind, entry, paletteOf(entry));
}

// The one place where an item is put on, for a press on a thumbnail, a picked colour and the shirt
// that replaces a dress. It records id and colour in the category, which save() and the next
// wear() read, then dresses the character and moves zoom and light to match.
void DressupGameState::setitem(Kind kind, const Value& entry, Value color) {
    // A category without colour yet takes the middle colour of the palette (white for an
    // item without one).
    if (color.isNone()) {
        // Three colours give index 1, four give index 2, and a single one gives index 0.
        Value colors = paletteOf(entry);
        color = colors.at(colors.size() / 2);
    }
    CategorySet& set = sets_[kind];
    set.equiped = int32_t(entry.get("item_id").asInt());
    set.worn = true;
    set.color = color;
    const std::string alias = textOf(entry.get("item_alias"));
    switch (kind) {
    case ACC:
        zoomTo(TYPE_ACC);
        setMirrorLight(false);
        character->setAcc(Value(alias), color);
        break;
    case SHI:
        zoomTo(isDress(entry) ? TYPE_DRESS : TYPE_SHIRT);
        setMirrorLight(false);
        character->setShirt(alias, color);
        break;
    case PAN:
        zoomTo(TYPE_PANTS);
        setMirrorLight(false);
        character->setPants(alias, color);
        break;
    case SHO:
        zoomTo(TYPE_SHOES);
        // Shoes are the one category that lights the mirror; putting on anything else turns it
        // off.
        setMirrorLight(true);
        character->setShoes(alias, color);
        break;
    default:
        break;
    }
}

// ---- the camera and the mirror ----

void DressupGameState::zoomTo(const std::string& zoom) {
    zoom_ = zoom;
    // The target for a name that matches none of the types below: the whole body at y 0.
    Zoom to{0, WHOLE_BODY_SCALE};
    if (zoom == TYPE_ACC)
        to = ZOOM_ACC;
    else if (zoom == TYPE_SHIRT)
        to = ZOOM_SHI;
    else if (zoom == TYPE_DRESS)
        to = ZOOM_DRESS;
    else if (zoom == TYPE_PANTS)
        to = ZOOM_PAN;
    else if (zoom == TYPE_SHOES)
        to = ZOOM_SHO;
    auto pose = character ? character->getFirstContent() : nullptr;
    if (!pose) return;
    auto& tweener = platform::Tweener::shared();
    // Two zooms running at once would both write the position and scale of the pose in each frame.
    if (zoomTween_) tweener.kill(zoomTween_);
    platform::DisplayObject* target = pose.get();
    // The floor the child stands on comes along, so that the feet never float above it.
    platform::DisplayObject* floor = floor_.get();
    // The floor takes the pose's y and its scale relative to the whole body: a pose at twice
    // WHOLE_BODY_SCALE gives the floor a factor of 2. Both floor scales come from scaleY, which is
    // why the setters of y and scaleY call this and the one of scaleX does not.
    auto follow = [target, floor] {
        if (!floor) return;
        floor->setY(target->y());
        floor->setScaleX(target->scaleY() / WHOLE_BODY_SCALE);
        floor->setScaleY(target->scaleY() / WHOLE_BODY_SCALE);
    };
    zoomTween_ = tweener.to(pose,
                            {{"y", [target] { return target->y(); },
                              [target, follow](double v) {
                                  target->setY(v);
                                  follow();
                              },
                              to.y},
                             {"scaleX", [target] { return target->scaleX(); },
                              [target](double v) { target->setScaleX(v); }, to.scale},
                             {"scaleY", [target] { return target->scaleY(); },
                              [target, follow](double v) {
                                  target->setScaleY(v);
                                  follow();
                              },
                              to.scale}},
                            ZOOM_SECONDS, platform::Ease::SineInOut);
}

void DressupGameState::zoomOut() {
    zoomTo("");
}

void DressupGameState::setMirrorLight(bool on) {
    if (!light_) return;
    // Resting means lit and standing still. Asked to light while resting, the clip is left alone,
    // so changing from one pair of shoes to another does not replay the light. Asked to go out, it
    // plays on only from that rest; while still coming up, or already dark, it jumps straight to
    // the off frame.
    const bool resting = light_->currentFrame() == dressup::LIGHT_LIT_FRAME && !light_->isPlaying();
    if (on) {
        // The light comes up and holds at its lit frame.
        if (!resting) light_->gotoAndPlay(dressup::LIGHT_OFF_FRAME);
    } else if (resting) {
        light_->play(); // goes out from where it rests
    } else {
        light_->gotoAndStop(dressup::LIGHT_OFF_FRAME);
    }
    mirrorLit_ = on;
}

// ---- buying and blocked items ----

void DressupGameState::offerPurchase(const Value& entry) {
    if (purchasePending_) return;
    // A later offer overwrites this one, so a late yes to the first is refused: with item 4
    // offered and then item 9, the answer for 4 no longer matches in answerPurchase.
    itemToBuy = entry;
    std::string text = std::string(BUY_QUESTION) + textOf(entry.get("item_name")) + BUY_PRICE +
                       std::to_string(entry.get("item_price").asInt()) + BUY_UNIT;
    std::weak_ptr<Component> weak = weak_from_this();
    Windows::showConfirm(this, text, BUY_TITLE,
                         [weak](bool yes, const Value& args) {
                             if (auto self =
                                     std::static_pointer_cast<DressupGameState>(weak.lock()))
                                 self->answerPurchase(yes, args.size() > 0 ? args.at(0) : Value());
                         },
                         {entry});
}

void DressupGameState::answerPurchase(bool yes, const Value& entry) {
    // Only the answer to the item now offered counts, and only once.
    if (!yes || purchasePending_ || itemToBuy.isNone() || entry.isNone() ||
        entry.get("item_id").asInt() != itemToBuy.get("item_id").asInt())
        return;
    // Raised before the request goes out, since onPurchase lowers it: raised afterwards, it would
    // stay up if the reply came during the call, and no further purchase could be offered.
    purchasePending_ = true;
    // The reply handler gets its own copy because itemToBuy is emptied next, which makes a second
    // yes to the same question count for nothing.
    Value bought = itemToBuy;
    itemToBuy = Value();
    std::weak_ptr<Component> weak = weak_from_this();
    PirulandaConnectManager::loadService(
        PirulandaConnectManager::SERVICE_DRESSUP_BUY, BUY_LINK,
        Value::object({{"user", PlayerData::record().get(PlayerData::USER_ID)},
                       {"item", bought.get("item_id")}}),
        [weak, bought](const Value& response) {
            if (auto self = std::static_pointer_cast<DressupGameState>(weak.lock()))
                self->onPurchase(bought, response);
        });
}

void DressupGameState::onPurchase(const Value& entry, const Value& response) {
    // Lowered for success and failure alike, so that the child can try again after an error.
    purchasePending_ = false;
    if (textOf(response.get("status")) != "success") {
        Windows::showMessage(this, textOf(response.get("message")), nullptr, true);
        return;
    }
    Windows::showMessage(this, BUY_DONE);
    // The purchase has paid in the database; the HUD counts down to the same total and
    // the score save writes it again.
    addToStars(-int32_t(entry.get("item_price").asInt()));
    // Comes after the stars are taken off, so that the saved score already has the price deducted.
    PirulandaPersistenceManager::installed().saveScore();
    requestShopList();
}

void DressupGameState::explainBlocked(const Value& entry) {
    // The item's alias doubles as the description under which its achievement is looked up. An
    // item that no achievement matches gets the message for secret items, without a number of
    // stars.
    Value achievement = AchievementManager::getAchievementByDesc(textOf(entry.get("item_alias")));
    if (achievement.isNone()) {
        Windows::showMessage(this, SECRET_ITEM);
        return;
    }
    double points = achievement.get("achievement_stars").asNumber();
    Windows::showMessage(this,
                         PRIZE_ITEM + engine::UtilNumber::numberFormat(points, 0) + PRIZE_UNIT);
}

// ---- the palette ----

void DressupGameState::hidePalette() {
    palette_.hide();
}

void DressupGameState::openPalette(Kind kind, const Value& entry, const Value& colors) {
    // The palette reports only the number of the colour pressed, so the item it belongs to is
    // remembered here for pickColor.
    paletteKind_ = kind;
    paletteEntry_ = entry;
    std::weak_ptr<Component> weak = weak_from_this();
    palette_.open(colors, [weak](int n) {
        if (auto self = std::static_pointer_cast<DressupGameState>(weak.lock())) self->pickColor(n);
    });
    // The item has just been put on in the colour of its category, which need not be one of the
    // colours offered here.
    if (auto marker = palette_.marker()) marker->setVisible(false);
}

void DressupGameState::pickColor(int n) {
    Value color = palette_.pick(n);
    if (color.isNone()) return;
    // Puts the same item on again in the picked colour. That becomes the colour of the category,
    // which the next item chosen there takes over.
    setitem(paletteKind_, paletteEntry_, color);
}

// ---- photo, saving and leaving ----

void DressupGameState::photoPressed() {
    auto pose = character ? character->getFirstContent() : nullptr;
    if (!pose) return;
    // Photographed at full size, whatever the zoom.
    double scale = pose->scaleX();
    pose->setScale(1);
    try {
        takePicture(*pose);
    } catch (...) {
        // The pose goes back to its zoom even if taking the picture fails; the error is then
        // passed on.
        pose->setScale(scale);
        throw;
    }
    pose->setScale(scale);
}

void DressupGameState::finishPressed() {
    if (waitingServer) return; // a save is under way, or the screen is already leaving
    save();
}

void DressupGameState::save() {
    // While this is set, both the finish and the back button do nothing, so the screen cannot
    // leave or save twice before the reply.
    waitingServer = true;
    const auto& s = sets_;
    // A category the child never wore sends no item: its start id is a real item of the
    // shop (the first accessory), which she would otherwise be saved wearing.
    auto id = [](const CategorySet& set) { return set.worn ? Value(set.equiped) : Value(); };
    Value request = Value::object({{"user", PlayerData::record().get(PlayerData::USER_ID)},
                                   {"acc", id(s[ACC])},
                                   {"shi", id(s[SHI])},
                                   {"pan", id(s[PAN])},
                                   {"sho", id(s[SHO])},
                                   {"CAcc", s[ACC].color},
                                   {"CShi", s[SHI].color},
                                   {"CPan", s[PAN].color},
                                   {"CSho", s[SHO].color}});
    std::weak_ptr<Component> weak = weak_from_this();
    PirulandaConnectManager::loadService(
        PirulandaConnectManager::SERVICE_DRESSUP_SAVEEQUIP, SAVE_LINK, request,
        [weak](const Value& response) {
            if (auto self = std::static_pointer_cast<DressupGameState>(weak.lock()))
                self->onSaved(response);
        });
}

void DressupGameState::onSaved(const Value& response) {
    waitingServer = false;
    // A failed save leaves the screen as it is; the child may press again.
    if (textOf(response.get("status")) != "success") return;
    // Raised again on success, so that no press is taken while the screen is leaving.
    waitingServer = true;
    // Here the items are the outfit by category, in the form takeCurrentOutfit reads, not the list
    // of the shop. The record is updated before leaving, so the next visit starts from the saved
    // outfit.
    PlayerData::record().set(PlayerData::MY_ITENS, response.get("data").get("itens"));
    finish();
}

// Leaves without saving: the clothes tried on live in this screen's categories and never reach the
// player's record. Purchases are not undone.
void DressupGameState::backPressed() {
    if (waitingServer) return;
    finish();
}

void DressupGameState::finish() {
    // onSaved has already set this, but the back button arrives here without it.
    waitingServer = true;
    endState();
}

} // namespace game
