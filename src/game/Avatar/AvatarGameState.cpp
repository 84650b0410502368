// The avatar screen: see AvatarGameState.h.
#include "game/Avatar/AvatarGameState.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/rendermanager/DefaultRenderManager.h"
#include "game/Character/CharacterView.h"
#include "game/Components/SwatchPalette.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/Assets.h"
#include "game/contracts/CharacterContract.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/automation/Log.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TextField.h"

namespace game {

using platform::Value;

namespace {

// How each strip is made: one thumbnail per palette colour or per row, whether the
// thumbnail's art is tinted with its colour (down to three levels) or left as drawn.
struct StripRule {
    // When true, a row with four palette colours gives four thumbnails that share the row; when
    // false it gives one, whatever the length of its palette.
    bool perColor;
    int tintDepth;
};
// Indexed by Kind, so the entries must keep the order of that enum.
constexpr std::array<StripRule, AvatarGameState::KIND_COUNT> RULES = {{
    {true, 3},  // skin: one swatch per colour
    {false, 3}, // hair: one per style, in a colour drawn from its palette
    {false, 0}, // eyes: one per shape, colour drawn but not shown
    {true, 3},  // nose: one per row (its one colour is white)
    {true, 0},  // mouth: one per row, untinted
}};

// Throws rather than returning null, so callers use the result unchecked and a window lacking a
// needed part stops the screen while it is being built.
std::shared_ptr<platform::Container> childContainer(const platform::Container& parent,
                                                    const std::string& name) {
    auto child = parent.getChildAs<platform::Container>(name);
    if (!child)
        throw platform::IllegalOperationError("[AvatarGameState] falta " + name +
                                              " na janela do avatar");
    return child;
}

platform::DisplayObjectPtr child(const platform::Container& parent, const std::string& name) {
    auto c = parent.getChildByName(name);
    if (!c)
        throw platform::IllegalOperationError("[AvatarGameState] falta " + name +
                                              " na janela do avatar");
    return c;
}

// "Ana Maria" gives "Ana". Without a space, find returns npos and substr keeps the whole name.
std::string firstName(const std::string& name) {
    return name.substr(0, name.find(' '));
}

} // namespace

AvatarGameState::AvatarGameState(bool isFromLoginScreen) : fromLoginScreen(isFromLoginScreen) {}

AvatarGameState::~AvatarGameState() = default;

// KIND_COUNT is a count, not a kind, and must not be passed: it would index past the table.
const char* AvatarGameState::typeOf(Kind kind) {
    static constexpr std::array<const char*, KIND_COUNT> TYPES = {TYPE_SKIN, TYPE_HAIR, TYPE_EYES,
                                                                  TYPE_NOSE, TYPE_MOUTH};
    return TYPES[kind];
}

// ---- building the screen ----

void AvatarGameState::onActivate() {
    MinigameGameState::onActivate();
    // The state may be activated more than once (at its ready step and when the transition
    // ends); the screen is built at the first pass only.
    if (built_) return;
    // A second pass would build another character and add the press listeners again.
    built_ = true;

    for (CategorySet& set : sets_) {
        set.offset = 0;
        // This id stands until takeCurrentLook or a press replaces it, so it remains for a kind
        // that the saved look or the catalogue does not supply.
        set.equiped = 1;
    }
    auto core = engine::GameCore::getInstance();
    scene = std::dynamic_pointer_cast<platform::Clip>(
        core->getAssetManager()->getAssetByClassName(character::WINDOW_AVATAR));
    if (!scene)
        throw platform::IllegalOperationError("[AvatarGameState] WindowAvatar não é um clip");
    engine::DefaultRenderManager::installed().changeCanvas(0, scene);

    // Each strip shows only the window of five thumbnails under its mask.
    for (int k = 0; k < KIND_COUNT; ++k) {
        // STRIP_NAMES is read with the same index as sets_, so its order has to match Kind.
        const std::string part = character::STRIP_NAMES[size_t(k)];
        CategorySet& set = sets_[size_t(k)];
        set.strip = childContainer(*scene, character::stripName(part));
        auto mask = child(*scene, character::stripMaskName(part));
        set.strip->setCacheAsBitmap(true);
        mask->setCacheAsBitmap(true);
        set.strip->setMask(mask);
        set.previous = child(*scene, character::previousArrowName(part));
        set.next = child(*scene, character::nextArrowName(part));
    }

    palette_ = SwatchPalette(childContainer(*scene, character::PALETTE),
                             {character::PALETTE_SWATCH_PREFIX, character::PALETTE_AREA_PREFIX,
                              character::PALETTE_MARKER, character::PALETTE_SLOTS});
    hidePalette();

    auto place = childContainer(*scene, character::AVATAR_PLACE);
    place->removeChildren();
    character = std::make_shared<CharacterView>(0, 0, place);
    character->setPose(CharacterView::POSE_2);
    // The character faces the other way here from the view's default.
    auto pose = character->getFirstContent();
    // Negating the scale mirrors the figure and keeps its size, whatever scale the view gave it.
    pose->setScaleX(-pose->scaleX());
    addComponent(character);
    character->setVisible(true);

    if (auto name = scene->getChildAs<platform::TextField>(character::AVATAR_NAME)) {
        Value userName = PlayerData::record().get(PlayerData::USER_DATA).get("user_name");
        name->setText(firstName(userName.isText() ? userName.text() : userName.asText()));
    }

    // Read before any paging moves the strip: showPage works out each position from this value, so
    // taking it later would shift all the strips.
    startXHolder = sets_[SKIN].strip->x();

    auto back = child(*scene, character::AVATAR_BACK);
    if (fromLoginScreen)
        back->setVisible(false);
    else
        onPress(back, [](AvatarGameState& self) {
            if (!self.waitingServer) self.finish(); // leaves without saving
        });

    gameId = GAME_ID;
    if (fromLoginScreen) {
        setArea(PLACE_WORLD);
        loadAnimation = true;
    } else {
        setArea(PLACE_HOUSE);
    }

    // The order matters. The strips are made from the lists, and takeCurrentLook looks rows up in
    // the lists and tints the finished thumbnails. Arrows and rings come last because they depend
    // on the thumbnail counts and on the choices just recorded.
    buildLists();
    buildStrips();
    wireButtons();
    takeCurrentLook();
    for (int k = 0; k < KIND_COUNT; ++k) {
        updateArrows(Kind(k));
        markChosen(Kind(k));
    }
}

void AvatarGameState::buildLists() {
    for (CategorySet& set : sets_)
        set.itens.clear();
    Value all = PlayerData::record().get(PlayerData::ALL_AVATARS);
    for (size_t i = 0; i < all.size(); ++i) {
        Value row = all.at(i);
        // A row whose type is not text gets an empty type, which matches no kind, so it is left
        // out like a row of an unknown type.
        std::string type = row.get("avatar_type").isText() ? row.get("avatar_type").text() : "";
        for (int k = 0; k < KIND_COUNT; ++k)
            if (type == typeOf(Kind(k))) sets_[size_t(k)].itens.push_back(row);
    }
}

// Accepts the palette as JSON text or as a ready list. The result has at least one colour: a
// missing, empty or unreadable palette falls through to the single NO_PALETTE_COLOR. fillStrip
// relies on this when it draws an index from the list's size.
Value AvatarGameState::paletteOf(const Value& row) {
    Value palette = row.get("avatar_palette");
    if (palette.isText() && !palette.text().empty()) {
        try {
            Value colors = Value::parseJson(palette.text());
            if (colors.isList() && colors.size() > 0) return colors;
        } catch (const std::exception& e) {
            platform::debugLog(std::string("[AvatarGameState] paleta ilegível: ") + e.what());
        }
    } else if (palette.isList() && palette.size() > 0) {
        return palette;
    }
    return Value::list({Value(NO_PALETTE_COLOR)});
}

void AvatarGameState::buildStrips() {
    // Children and thumbs are emptied together, since a thumbnail's index in thumbs also decides
    // its place in the strip.
    for (CategorySet& set : sets_) {
        set.strip->removeChildren();
        set.thumbs.clear();
    }
    for (int k = 0; k < KIND_COUNT; ++k)
        fillStrip(Kind(k));
}

void AvatarGameState::fillStrip(Kind kind) {
    CategorySet& set = sets_[kind];
    const StripRule& rule = RULES[kind];
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    auto addThumb = [&](const Value& row, const Value& color) {
        // The index before insertion fixes name, place and press alike: the third thumbnail has
        // index 2, a name ending in 3 and x = 2 * 59 = 118.
        size_t index = set.thumbs.size();
        auto button = std::dynamic_pointer_cast<platform::Container>(
            assets->getAssetByClassName(character::THUMB_HOLDER));
        if (!button)
            throw platform::IllegalOperationError("[AvatarGameState] btnThumbSelect não é um clip");
        // Named so that scripts and testers can point at one thumbnail.
        button->setName(std::string("thumb") + character::STRIP_NAMES[kind] +
                        std::to_string(index + 1));
        // The colour goes in as a one-item list. Missing art is tolerated: the button is still
        // added and can be pressed, and tintThumbs skips its empty slot.
        auto art = Assets::getAssetWithColorsByLevel(
            character::thumbnailClass(row.get("avatar_alias").asText()), rule.tintDepth, {color});
        auto artSlot = childContainer(*button, character::THUMB_ART_SLOT);
        // Presses land on the thumbnail itself.
        if (art) {
            art->setMouseEnabled(false);
            if (auto c = std::dynamic_pointer_cast<platform::Container>(art))
                c->setMouseChildren(false);
            artSlot->addChild(art);
        }
        artSlot->setMouseEnabled(false);
        artSlot->setMouseChildren(false);
        button->setX(ITEM_OFFSET * double(index));
        button->setButtonMode(true);
        button->setUseHandCursor(true);
        set.strip->addChild(button);
        set.thumbs.push_back({button, color, row});
        // Kind and index are captured by value because the listener outlives this call. The index
        // stays right as long as the strip is only rebuilt as a whole.
        onPress(button, [kind, index](AvatarGameState& self) { self.chooseThumb(kind, index); });
    };
    for (const Value& row : set.itens) {
        Value colors = paletteOf(row);
        if (rule.perColor) {
            for (size_t c = 0; c < colors.size(); ++c)
                addThumb(row, colors.at(c));
        } else {
            // For hair and eyes the drawn colour is provisional: once a colour is worn, tintThumbs
            // overwrites it in every thumbnail of the strip. For the mouth it is stored but not
            // used when the thumbnail is chosen.
            addThumb(row, colors.at(platform::Random::global().nextInt(uint32_t(colors.size()))));
        }
    }
}

void AvatarGameState::wireButtons() {
    for (int k = 0; k < KIND_COUNT; ++k) {
        // A copy for each pass, so that each arrow's listener keeps its own kind.
        Kind kind = Kind(k);
        onPress(sets_[kind].previous, [kind](AvatarGameState& self) { self.previousPage(kind); });
        onPress(sets_[kind].next, [kind](AvatarGameState& self) { self.nextPage(kind); });
    }
    onPress(child(*scene, character::AVATAR_FINISH),
            [](AvatarGameState& self) { self.finishPressed(); });
}

void AvatarGameState::onPress(const platform::DisplayObjectPtr& object,
                              std::function<void(AvatarGameState&)> fn) {
    // The listener holds the state weakly: the state owns the scene, and a shared pointer inside
    // the scene's listeners would keep both alive for good. weak_from_this needs a shared_ptr
    // owner already in place, so this cannot be called from the constructor.
    std::weak_ptr<Component> weak = weak_from_this();
    object->addEventListener(platform::EventType::MOUSE_DOWN, [weak, fn](platform::Event&) {
        if (auto self = std::static_pointer_cast<AvatarGameState>(weak.lock())) fn(*self);
    });
}

// ---- pages ----

void AvatarGameState::showPage(Kind kind) {
    // The strip slides left under its fixed mask. With offset 2 it stands 118 left of the start,
    // so the third thumbnail takes the first visible place.
    CategorySet& set = sets_[kind];
    // All strips line up under the skin strip's start.
    set.strip->setX(startXHolder - double(set.offset) * ITEM_OFFSET);
    updateArrows(kind);
}

// With 7 thumbnails the next arrow shows at offsets 0 and 1 and goes at 2, since 2 + 5 is no
// longer below 7. With five or fewer, neither arrow shows.
void AvatarGameState::updateArrows(Kind kind) {
    CategorySet& set = sets_[kind];
    set.previous->setVisible(set.offset != 0);
    set.next->setVisible(size_t(set.offset + ITENS_PER_PAGE) < set.thumbs.size());
}

void AvatarGameState::previousPage(Kind kind) {
    CategorySet& set = sets_[kind];
    // A step is one thumbnail, not five; at offset 0 the strip stays where it is.
    if (set.offset > 0) --set.offset;
    showPage(kind);
}

void AvatarGameState::nextPage(Kind kind) {
    CategorySet& set = sets_[kind];
    // The same limit as in updateArrows, checked again because this can be called without the
    // arrow. With 7 thumbnails, offset 1 may still become 2 (1 + 5 + 1 = 7), but 2 may not become
    // 3.
    if (size_t(set.offset + ITENS_PER_PAGE + 1) <= set.thumbs.size()) ++set.offset;
    showPage(kind);
}

// ---- choosing ----

void AvatarGameState::chooseThumb(Kind kind, size_t index) {
    CategorySet& set = sets_[kind];
    // An index beyond the strip is ignored, as callers other than the thumbnails may pass one.
    if (index >= set.thumbs.size()) return;
    const Thumb& thumb = set.thumbs[index];
    Value row = thumb.row;
    switch (kind) {
    case SKIN:
        // Only here does the thumbnail's own colour count, because the skin strip has one
        // thumbnail per colour and opens no palette.
        setitem(kind, row, thumb.color);
        break;
    // A new hairstyle keeps the hair colour, new eyes keep the eye colour.
    case HAIR:
    case EYES:
        setitem(kind, row, set.color);
        break;
    case NOSE:
    case MOUTH:
        // These kinds have no colour to choose, so none is recorded.
        setitem(kind, row, Value());
        break;
    default:
        break;
    }
    // Closed first in every case; otherwise the palette of the kind chosen before would stay open
    // beside a row that has none.
    hidePalette();
    Value palette = row.get("avatar_palette");
    // Tested on the raw member, because paletteOf answers with white even when the row has no
    // palette.
    bool hasPalette = !palette.isNone() && !(palette.isText() && palette.text().empty());
    if (kind != SKIN && hasPalette) {
        // Opening puts the marker back at 0, 0, so the worn colour has to be marked afterwards.
        openPalette(row, paletteOf(row));
        markWornColor(kind);
    }
    // Runs after setitem, since the ring is decided from the id and colour recorded there.
    markChosen(kind);
}

namespace {
// Colours arrive as "0x" texts in either case or as numbers: compared by value.
long colorValue(const Value& color) {
    if (color.isNumber()) return long(color.asInt());
    if (!color.isText()) return -1;
    try {
        // Base 0 lets the prefix decide: "0xFABFAC" and "0xfabfac" both give 16433068, while
        // digits without a prefix are read as decimal, or as octal after a leading 0.
        return std::stol(color.text(), nullptr, 0);
    } catch (const std::exception&) {
        // -1 stands for no readable colour. Two such values compare equal, so a caller that needs
        // a real match must rule out negatives, as markWornColor does.
        return -1;
    }
}
} // namespace

void AvatarGameState::markChosen(Kind kind) {
    CategorySet& set = sets_[kind];
    for (const Thumb& thumb : set.thumbs) {
        // Thumbnails made from one skin row share its avatar_id, so the id alone would ring them
        // all. For the other kinds the colour is left out of the test.
        bool chosen = int32_t(thumb.row.get("avatar_id").asInt()) == set.equiped &&
                      (kind != SKIN || colorValue(thumb.color) == colorValue(set.color));
        if (auto ring = thumb.button->getChildByName(character::THUMB_CHOSEN))
            ring->setVisible(chosen);
    }
}

void AvatarGameState::markWornColor(Kind kind) {
    // Converted once, before the search. If the worn colour is none or unreadable, no swatch
    // matches.
    long worn = colorValue(sets_[kind].color);
    palette_.markFirst(
        [worn](const Value& color) { return worn >= 0 && colorValue(color) == worn; });
}

// The common path for thumbnails, palette picks and the starting look: it records the choice,
// dresses the character, then retints the strip. It does not move the ring, so markChosen has to
// follow once the choice is made.
void AvatarGameState::setitem(Kind kind, const Value& row, const Value& color) {
    CategorySet& set = sets_[kind];
    set.equiped = int32_t(row.get("avatar_id").asInt());
    set.color = color;
    const std::string alias = row.get("avatar_alias").asText();
    switch (kind) {
    case SKIN:
        // The skin is changed by colour alone; the row's alias plays no part.
        character->setSkin(color);
        break;
    case HAIR:
        character->setHair(alias, color);
        break;
    case EYES:
        character->setEyes(alias, color);
        character->setLiner(false, Value(alias)); // new eyes come without eyeliner
        break;
    case NOSE:
        character->setNose(alias);
        break;
    case MOUTH:
        character->setMouth(alias);
        break;
    default:
        break;
    }
    // Comes after set.color is stored, because tintThumbs reads the colour from there.
    if (kind == HAIR || kind == EYES) tintThumbs(kind);
}

namespace {
// Walks the whole tree depth first and tints each object bearing the name, the root included. It
// does not stop at the first match, so art with two irises gets both coloured.
void tintNamed(const platform::DisplayObjectPtr& object, const std::string& name,
               const Value& color) {
    if (object->name() == name) Assets::colorAsset(*object, color);
    if (auto container = std::dynamic_pointer_cast<platform::Container>(object))
        for (const auto& child : container->children())
            tintNamed(child, name, color);
}
} // namespace

void AvatarGameState::tintThumbs(Kind kind) {
    CategorySet& set = sets_[kind];
    // Without a chosen colour the thumbnails keep the ones drawn in fillStrip.
    if (set.color.isNone()) return;
    for (Thumb& thumb : set.thumbs) {
        // Stored even when there is no art to tint, so the record agrees with the rest of the
        // strip.
        thumb.color = set.color;
        auto slot = thumb.button->getChildAs<platform::Container>(character::THUMB_ART_SLOT);
        if (!slot || slot->numChildren() == 0) continue;
        // Hair is recoloured by levels, as when it was made. Eyes have a tint depth of 0, so only
        // the parts named as iris are coloured and the rest stays as drawn.
        if (kind == HAIR)
            Assets::colorByLevel(slot->getChildAt(0), RULES[HAIR].tintDepth, {set.color});
        else
            tintNamed(slot->getChildAt(0), character::THUMB_IRIS, set.color);
    }
}

// The first row with the alias wins; none means that the catalogue lacks it, which callers must
// check.
Value AvatarGameState::rowByAlias(Kind kind, const std::string& alias) const {
    for (const Value& row : sets_[kind].itens)
        if (row.get("avatar_alias").asText() == alias) return row;
    return {};
}

void AvatarGameState::takeCurrentLook() {
    Value mine = PlayerData::record().get(PlayerData::MY_AVATAR);
    // The skin entry speaks for the whole look: without it the starting set is worn, even if other
    // parts are present.
    if (!mine.isObject() || mine.get(TYPE_SKIN).isNone()) {
        const std::array<std::pair<const char*, const char*>, KIND_COUNT> start = {
            {{START_SKIN, START_SKIN_COLOR},
             {START_HAIR, START_HAIR_COLOR},
             {START_EYES, START_EYES_COLOR},
             {START_NOSE, nullptr},
             {START_MOUTH, nullptr}}};
        for (int k = 0; k < KIND_COUNT; ++k) {
            Value row = rowByAlias(Kind(k), start[size_t(k)].first);
            if (row.isNone()) {
                platform::debugLog(std::string("[AvatarGameState] catálogo sem ") +
                                   start[size_t(k)].first);
                // The other kinds are still dressed; this one keeps its recorded id and whatever
                // the character already shows.
                continue;
            }
            // A null colour, as for nose and mouth, becomes a none Value.
            setitem(Kind(k), row,
                    start[size_t(k)].second ? Value(start[size_t(k)].second) : Value());
        }
        return;
    }
    // The character already shows these: only the choices are recorded.
    for (int k = 0; k < KIND_COUNT; ++k) {
        Value row = mine.get(typeOf(Kind(k)));
        // A part absent from the saved look keeps the defaults set in onActivate.
        if (row.isNone()) continue;
        sets_[size_t(k)].equiped = int32_t(row.get("avatar_id").asInt());
        sets_[size_t(k)].color = row.get("color");
    }
    // setitem was bypassed above, so the strips that follow a chosen colour are tinted here.
    tintThumbs(HAIR);
    tintThumbs(EYES);
}

// ---- the palette ----

void AvatarGameState::hidePalette() {
    palette_.hide();
}

void AvatarGameState::openPalette(const Value& row, const Value& colors) {
    // The palette reports only a number, so the row is kept for pickColor to know which part to
    // recolour.
    paletteRow_ = row;
    std::weak_ptr<Component> weak = weak_from_this();
    // Held weakly because palette_ belongs to this state: a shared pointer in its callback could
    // make the state keep itself alive.
    palette_.open(colors, [weak](int n) {
        if (auto self = std::static_pointer_cast<AvatarGameState>(weak.lock())) self->pickColor(n);
    });
    if (auto marker = palette_.marker()) marker->setPosition(0, 0);
}

void AvatarGameState::pickColor(int n) {
    Value color = palette_.pick(n);
    // A number for which the palette gives no colour changes nothing.
    if (color.isNone()) return;
    // The kind is found from the row the palette was opened for. With a row of type "hair", k = 1
    // matches and the same hairstyle is worn again in the new colour, which also retints the hair
    // strip.
    const std::string type = paletteRow_.get("avatar_type").asText();
    for (int k = 0; k < KIND_COUNT; ++k)
        if (type == typeOf(Kind(k))) {
            setitem(Kind(k), paletteRow_, color);
            markChosen(Kind(k));
        }
}

// ---- saving and leaving ----

void AvatarGameState::finishPressed() {
    if (waitingServer) return; // a save is under way, or the screen is already leaving
    // The new member's first photo: stored in the album at once, free of charge.
    if (fromLoginScreen && character && character->getFirstContent())
        takePicture(*character->getFirstContent(), std::nullopt, true);
    // The flag that blocks further presses is raised inside save, so the photo has to come after
    // the check above and before this call.
    save();
}

void AvatarGameState::save() {
    if (waitingServer) return;
    // Raised before the request goes out: if the answer arrived during the call, raising it
    // afterwards would undo the reset in onSaved and block the screen.
    waitingServer = true;
    const auto& s = sets_;
    // Only catalogue ids and colours are sent, not aliases; nose and mouth go without a colour.
    Value request = Value::object({{"user", PlayerData::record().get(PlayerData::USER_ID)},
                                   {"eSkin", s[SKIN].equiped},
                                   {"cSkin", s[SKIN].color},
                                   {"eHair", s[HAIR].equiped},
                                   {"cHair", s[HAIR].color},
                                   {"eEyes", s[EYES].equiped},
                                   {"cEyes", s[EYES].color},
                                   {"eNose", s[NOSE].equiped},
                                   {"eMouth", s[MOUTH].equiped}});
    // The answer may come when the state is already gone; it is then dropped.
    std::weak_ptr<Component> weak = weak_from_this();
    PirulandaConnectManager::loadService(
        PirulandaConnectManager::SERVICE_AVATAR_SAVE, SAVE_LINK, request,
        [weak](const Value& response) {
            if (auto self = std::static_pointer_cast<AvatarGameState>(weak.lock()))
                self->onSaved(response);
        });
}

void AvatarGameState::onSaved(const Value& response) {
    // Lowered first so that the early return below leaves the finish and back buttons working.
    waitingServer = false;
    // A failed save leaves the screen as it is; the child may press again.
    if (response.get("status").asText() != "success") return;
    waitingServer = true;
    // Replaced with the server's version before leaving, so the next visit finds this look in
    // takeCurrentLook.
    PlayerData::record().set(PlayerData::MY_AVATAR, response.get("data").get("avatar"));
    finish();
}

void AvatarGameState::finish() {
    // Here the flag means that the screen is leaving. The back button arrives without a save, and
    // a later press on finish must not start one.
    waitingServer = true;
    endState();
}

} // namespace game
