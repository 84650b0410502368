// The dress-up shop in the whole club: the strips as the shop list gives them, wearing
// (colours taken over, the middle of a palette, white without one, dresses and pants),
// the zooms and the mirror's light, buying (paid once, counted down on the HUD, refused
// without stars), blocked items, a failed shop list, and leaving with and without a save.
#include "support/ScreenFixture.h"

#include "game/Album/AlbumGameState.h"
#include "game/Avatar/AvatarGameState.h"
#include "game/Character/CharacterView.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/Vestir/DressupGameState.h"
#include "game/WorldMap/WorldMapGameState.h"
#include "game/contracts/DressupContract.h"
#include "platform/display/TextField.h"
#include "platform/sql/Database.h"

using game::DressupGameState;
using platform::Value;
using K = DressupGameState::Kind;

namespace {

class Dressup : public clubtest::ScreenFixture<DressupGameState> {
protected:
    // Runs SQL on the working database before the shop opens (the club has it open).
    void sql(const std::string& text) { game::SyncDatabase::database().exec(text); }
    void setStars(int stars) {
        sql("UPDATE user SET user_stars = " + std::to_string(stars) + " WHERE user_id = 1");
        game::PlayerData::record().get(game::PlayerData::USER_DATA).set("user_stars", stars);
        manager()->hud()->setStars(stars);
    }

    void open(bool keepEvents = false) {
        openScreen(
            "DressupGameState", [] { return true; }, keepEvents);
    }
    // The thumbnail of the entry with that alias: its kind and index.
    size_t indexOf(K kind, const std::string& alias) const {
        const auto& thumbs = screen->thumbnails(kind);
        for (size_t i = 0; i < thumbs.size(); ++i)
            if (thumbs[i].entry.get("item_alias").text() == alias) return i;
        ADD_FAILURE() << "no thumbnail " << alias;
        return 0;
    }
    // The child's "yes" in the open confirmation.
    void answerYes() {
        ASSERT_TRUE(game::Windows::window());
        tapAtCentre(*game::Windows::window()->findChild("btnYes"));
    }
    void press(K kind, const std::string& alias) {
        screen->pressThumb(kind, indexOf(kind, alias));
        frames(1);
    }
    int64_t storedStars() const {
        platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
        return db.prepare("SELECT user_stars FROM user WHERE user_id = 1")
            .one()
            .get("user_stars")
            .asInt();
    }
    static std::string show(const platform::Rect& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
               std::to_string(r.width) + " x " + std::to_string(r.height) + ")";
    }
    // A part of the character's pose, by its dotted path.
    platform::DisplayObjectPtr partOf(const std::string& path) const {
        platform::DisplayObjectPtr at = screen->getCharacter()->getFirstContent();
        size_t start = 0;
        while (at) {
            auto within = std::dynamic_pointer_cast<platform::Container>(at);
            if (!within) return nullptr;
            size_t dot = path.find('.', start);
            at = within->getChildByName(path.substr(start, dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return at;
    }
    std::string worn(K kind) const {
        return std::to_string(screen->equiped(kind)) + " " + screen->color(kind).toJson();
    }
};

// The House's spots open their screens through the world map's table.
TEST_F(Dressup, TheHouseSpotsMakeTheDressupTheAlbumAndTheAvatarFromTheHouse) {
    using game::WorldMapGameState;
    auto make = [](const char* spot) {
        auto found = WorldMapGameState::gameStateFactories.find(spot);
        return found == WorldMapGameState::gameStateFactories.end() ? nullptr : found->second();
    };
    EXPECT_TRUE(
        std::dynamic_pointer_cast<DressupGameState>(make(WorldMapGameState::GAME_CHANGE_LOOK)));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<game::AlbumGameState>(make(WorldMapGameState::GAME_ALBUM)));
    auto avatar =
        std::dynamic_pointer_cast<game::AvatarGameState>(make(WorldMapGameState::GAME_AVATAR));
    ASSERT_TRUE(avatar);
    EXPECT_FALSE(avatar->isFromLoginScreen());
}

TEST_F(Dressup, TheStripsShowTheShopListWithPadlocksPricesAndPrizes) {
    open();
    EXPECT_EQ(screen->getGameId(), "Dressup");
    EXPECT_EQ(screen->getCurrentArea(), "PlaceHouse");
    struct Strip {
        K kind;
        size_t thumbs;
    } strips[] = {{K::ACC, 6}, {K::SHI, 8}, {K::PAN, 5}, {K::SHO, 12}}; // hidden items left out
    for (const Strip& s : strips) {
        const auto& thumbs = screen->thumbnails(s.kind);
        ASSERT_EQ(thumbs.size(), s.thumbs) << DressupGameState::typeOf(s.kind);
        for (size_t i = 0; i < thumbs.size(); ++i) {
            const auto& t = thumbs[i];
            EXPECT_DOUBLE_EQ(t.button->x(), DressupGameState::ITEM_OFFSET * double(i));
            std::string action = t.entry.get("action").text();
            auto lock = t.button->getChildAs<platform::Container>(game::dressup::THUMB_LOCK);
            ASSERT_TRUE(lock);
            EXPECT_EQ(lock->visible(), action != "OWN") << t.entry.toJson();
            EXPECT_EQ(lock->getChildByName(game::dressup::THUMB_PRICE_TAG)->visible(),
                      action == "BUY");
            EXPECT_EQ(lock->getChildByName(game::dressup::THUMB_PRIZE)->visible(), action == "BLO");
            // The thumbnail's colour is one of the entry's palette.
            Value palette = Value::parseJson(t.entry.get("item_palette").text());
            bool inPalette = false;
            for (size_t c = 0; c < palette.size(); ++c)
                inPalette = inPalette || palette.at(c).text() == t.color.text();
            EXPECT_TRUE(inPalette) << t.color.toJson();
        }
        EXPECT_FALSE(screen->strip(s.kind)->parent() == nullptr);
        EXPECT_DOUBLE_EQ(screen->strip(s.kind)->x(), screen->getStartX());
    }
    auto price = screen->thumbnails(K::SHI)[indexOf(K::SHI, "C_camisa")]
                     .button->getChildAs<platform::Container>(game::dressup::THUMB_LOCK);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::TextField>(
                  price->getChildAs<platform::Container>(game::dressup::THUMB_PRICE_TAG)
                      ->getChildByName("priceText"))
                  ->text(),
              "10");
    // The starter outfit is what is worn; nothing is zoomed and the light is out.
    EXPECT_EQ(worn(K::SHI), R"(10 "0xffa6ff")");
    EXPECT_EQ(worn(K::PAN), R"(20 "0x4383e4")");
    EXPECT_EQ(worn(K::SHO), R"(30 "0xBF1E67")");
    EXPECT_EQ(worn(K::ACC), "1 null");
    auto pose = screen->getCharacter()->getFirstContent();
    EXPECT_DOUBLE_EQ(pose->scaleX(), DressupGameState::WHOLE_BODY_SCALE);
    EXPECT_DOUBLE_EQ(pose->y(), 0);
    EXPECT_FALSE(screen->isMirrorLit());
}

TEST_F(Dressup, PagesMoveOneThumbnailAtATimeWithinTheStrip) {
    open();
    // Twelve shoes: seven steps to the end, none beyond, and back to the start.
    for (int i = 0; i < 9; ++i)
        screen->nextPage(K::SHO);
    EXPECT_EQ(screen->offset(K::SHO), 7);
    EXPECT_DOUBLE_EQ(screen->strip(K::SHO)->x(),
                     screen->getStartX() - 7 * DressupGameState::ITEM_OFFSET);
    for (int i = 0; i < 9; ++i)
        screen->previousPage(K::SHO);
    EXPECT_EQ(screen->offset(K::SHO), 0);
    // Five pants fit: their arrows stay hidden.
    screen->nextPage(K::PAN);
    EXPECT_EQ(screen->offset(K::PAN), 0);
}

TEST_F(Dressup, WearingTakesOverColoursAndDressesAndPantsGoTogether) {
    // An accessory without palette, to be worn where no accessory colour is known yet.
    sql("UPDATE item SET item_palette = NULL WHERE item_alias = 'A_laco'");
    sql("INSERT INTO useritens (user_id, item_id, buyed, equiped) VALUES (1, 15, 1, 0)");
    open();
    auto character = screen->getCharacter();

    // Without colour and without palette: white.
    press(K::ACC, "A_laco");
    EXPECT_EQ(worn(K::ACC), R"(1 "0xffffff")");
    // A later shirt keeps the shirt colour, though its palette lacks it.
    press(K::SHI, "B_camisa");
    EXPECT_EQ(worn(K::SHI), R"(11 "0xffa6ff")");
    EXPECT_TRUE(character->isPantsVisible());
    // A dress hides the pants, which stay recorded.
    press(K::SHI, "A_vestido");
    EXPECT_FALSE(character->isPantsVisible());
    EXPECT_EQ(worn(K::PAN), R"(20 "0x4383e4")");
    EXPECT_EQ(screen->currentZoom(), DressupGameState::TYPE_DRESS);
    // Pants over the dress: the first shirt comes back in the shirt colour, then the pants.
    press(K::PAN, "B_short");
    EXPECT_EQ(worn(K::SHI), R"(10 "0xffa6ff")");
    EXPECT_EQ(worn(K::PAN), R"(21 "0x4383e4")");
    EXPECT_TRUE(character->isPantsVisible());

    // The palette opens with the item's colours; a pick wears that colour.
    auto palette = screen->getScene()->getChildByName(game::dressup::PALETTE);
    EXPECT_TRUE(palette->visible());
    screen->pickColor(3); // B_short: "0xF9683D", "0x4383e4", "0x9bc53d"
    EXPECT_EQ(worn(K::PAN), R"(21 "0x9bc53d")");
}

TEST_F(Dressup, AFirstAccessoryTakesTheMiddleOfItsPalette) {
    open();
    press(K::ACC, "A_laco"); // four colours: the third
    EXPECT_EQ(worn(K::ACC), R"(1 "0x5bc0eb")");
}

TEST_F(Dressup, EachChoiceZoomsToItsPartAndOnlyShoesLightTheMirror) {
    open();
    auto pose = screen->getCharacter()->getFirstContent();
    auto light = std::dynamic_pointer_cast<platform::Clip>(
        screen->getScene()
            ->getChildAs<platform::Container>(game::dressup::MIRROR)
            ->getChildByName("effect"));
    ASSERT_TRUE(light);
    struct Case {
        K kind;
        const char* alias;
        double y, scale;
        bool lit;
    } cases[] = {
        {K::SHO, "B_sapato", screen->ZOOM_SHO.y, screen->ZOOM_SHO.scale, true},
        {K::ACC, "A_laco", screen->ZOOM_ACC.y, screen->ZOOM_ACC.scale, false},
        {K::SHO, "A_sapato", screen->ZOOM_SHO.y, screen->ZOOM_SHO.scale, true},
        {K::SHO, "B_sapato", screen->ZOOM_SHO.y, screen->ZOOM_SHO.scale, true},
        {K::SHI, "B_camisa", 180 / 1.1, 1.1, false},
        {K::PAN, "B_short", screen->ZOOM_PAN.y, screen->ZOOM_PAN.scale, false},
    };
    for (const Case& c : cases) {
        press(c.kind, c.alias);
        frames(20); // beyond the half second of the zoom and the light's ten frames
        EXPECT_NEAR(pose->y(), c.y, 1e-6) << c.alias;
        EXPECT_NEAR(pose->scaleX(), c.scale, 1e-6) << c.alias;
        EXPECT_NEAR(pose->scaleY(), c.scale, 1e-6) << c.alias;
        EXPECT_EQ(screen->isMirrorLit(), c.lit) << c.alias;
        // Lit, the light rests at frame 10; out, it has left it.
        EXPECT_EQ(light->currentFrame() == game::dressup::LIGHT_LIT_FRAME, c.lit) << c.alias;
        EXPECT_FALSE(light->isPlaying()) << c.alias;
    }
    screen->zoomOut();
    frames(20);
    EXPECT_NEAR(pose->y(), 0, 1e-6);
    EXPECT_NEAR(pose->scaleX(), 0.6, 1e-6);
}

TEST_F(Dressup, APurchasePaysOnceCountsDownAndTheItemIsThenOwned) {
    setStars(25);
    open();
    press(K::SHI, "C_camisa");
    EXPECT_EQ(windowTexts(), (std::vector<std::string>{
                                 "WindowConfirm: Você gostaria de comprar o item Blusa de Babado "
                                 "por 10 estrelinhas?"}));
    Value entry = screen->getItemToBuy();
    ASSERT_FALSE(entry.isNone());
    auto hud = manager()->hud();
    double shownBefore = hud->shownStars().value;
    // Two answers of "yes" to one question (the window's and one more): one purchase.
    answerYes();
    screen->answerPurchase(true, entry);
    EXPECT_EQ(serviceCalls("buyItem"), 1);
    EXPECT_EQ(serviceCalls("getScoreSave"), 1);
    EXPECT_EQ(storedStars(), 15);
    EXPECT_EQ(hud->stars(), 15);
    // The HUD counts down to the new total.
    frames(3);
    EXPECT_LT(hud->shownStars().value, shownBefore);
    ASSERT_TRUE(framesUntil([&] { return hud->shownStars().value == 15; }, 200));
    // Listed again: owned, without padlock.
    const auto& thumb = screen->thumbnails(K::SHI)[indexOf(K::SHI, "C_camisa")];
    EXPECT_EQ(thumb.entry.get("action").text(), "OWN");
    EXPECT_FALSE(thumb.button->getChildByName(game::dressup::THUMB_LOCK)->visible());
    EXPECT_EQ(windowTexts().back(), "WindowMessage: Compra efetuada com sucesso.");
    // The purchase does not wear it.
    EXPECT_EQ(screen->equiped(K::SHI), 10);
}

TEST_F(Dressup, RefusalsAndBlockedItemsExplainThemselves) {
    setStars(9);
    open();
    struct Case {
        K kind;
        const char* alias;
        const char* window;
    } cases[] = {
        {K::SHI, "B_vestido",
         "WindowMessageError: Estrelas insuficientes para comprar Vestido de Festa"},
        {K::SHO, "H_sapato",
         "WindowMessage: Para liberar esse item você precisa juntar 1.250 pontinhos."},
        {K::SHO, "C_sapato",
         "WindowMessage: Para liberar esse item você precisa juntar 20 pontinhos."},
        {K::ACC, "F_bolsa", "WindowMessage: Como ganhar esse item é um segredo."},
    };
    for (const Case& c : cases) {
        events.clear();
        press(c.kind, c.alias);
        if (!screen->getItemToBuy().isNone()) answerYes();
        // The answer is read, so that the next item's window opens at once.
        ASSERT_FALSE(windowTexts().empty()) << c.alias;
        EXPECT_EQ(windowTexts().back(), c.window);
        if (game::Windows::window()) tapAtCentre(*game::Windows::window()->findChild("btnOk"));
    }
    EXPECT_EQ(storedStars(), 9);
    EXPECT_EQ(manager()->hud()->stars(), 9);
}

TEST_F(Dressup, AFailedShopListLeavesTheStripsEmptyAndSaysSo) {
    sql("ALTER TABLE item RENAME TO item_gone");
    open(true);
    frames(2);
    for (K kind : {K::ACC, K::SHI, K::PAN, K::SHO})
        EXPECT_TRUE(screen->thumbnails(kind).empty());
    ASSERT_TRUE(game::Windows::window());
    ASSERT_FALSE(windowTexts().empty());
    EXPECT_EQ(windowTexts().back().substr(0, 20), "WindowMessageError: ");
    sql("ALTER TABLE item_gone RENAME TO item");
}

// Each zoom frames its part in the glass: the worn part lies inside the glass below the name
// plate, the face is seen whole or lies wholly behind the plate (never sliced by it), and the
// floor stays under the feet.
TEST_F(Dressup, EveryZoomShowsItsPartInsideTheGlassOnItsFloor) {
    // The glasses and a dress are hers too.
    sql("INSERT INTO useritens (user_id, item_id, buyed, equiped) VALUES (1, 3, 1, 0), (1, 15, 1, "
        "0)");
    open();
    namespace cc = game::character;
    auto mirror = screen->getScene()->getChildAs<platform::Container>(game::dressup::MIRROR);
    platform::Rect glass = mirror->getChildByName("vidro")->getBounds(nullptr);
    const double plateBottom =
        screen->getScene()->getChildByName(game::dressup::AVATAR_NAME)->getBounds(nullptr).bottom();
    platform::Rect seen{glass.x, plateBottom, glass.width, glass.bottom() - plateBottom};
    auto pose = screen->getCharacter()->getFirstContent();
    auto floor = mirror->getChildAs<platform::Container>("posicaoAvatar")
                     ->getChildByName(game::dressup::AVATAR_FLOOR);
    ASSERT_TRUE(floor);
    auto inside = [](const platform::Rect& r, const platform::Rect& area) {
        const double e = 0.5;
        return r.x >= area.x - e && r.y >= area.y - e && r.right() <= area.right() + e &&
               r.bottom() <= area.bottom() + e;
    };
    struct Case {
        K kind;
        const char* alias;
        std::vector<const char*> parts;
    } cases[] = {
        {K::ACC, "C_oculos", {cc::HEAD}}, // the glasses sit on the face
        {K::SHI, "B_camisa", {cc::SHIRT_SLOT}},
        {K::SHI, "A_vestido", {cc::SHIRT_SLOT, cc::SHOE_LEFT_SLOT, cc::HEAD}},
        {K::PAN, "B_short", {cc::PANTS_SLOT, cc::SHOE_LEFT_SLOT, cc::SHOE_RIGHT_SLOT}},
        {K::SHO, "A_sapato", {cc::SHOE_LEFT_SLOT, cc::SHOE_RIGHT_SLOT}},
    };
    for (const Case& c : cases) {
        press(c.kind, c.alias);
        frames(20);
        for (const char* part : c.parts) {
            auto slot = partOf(part);
            ASSERT_TRUE(slot) << part;
            EXPECT_TRUE(inside(slot->getBounds(nullptr), seen))
                << c.alias << ": " << part << " leaves the glass " << show(slot->getBounds(nullptr))
                << " " << show(seen);
        }
        platform::Rect head = partOf(cc::HEAD)->getBounds(nullptr);
        EXPECT_TRUE(inside(head, seen) || head.bottom() <= plateBottom)
            << c.alias << ": the face is cut by the name plate " << show(head);
        EXPECT_DOUBLE_EQ(floor->y(), pose->y()) << c.alias;
        EXPECT_DOUBLE_EQ(floor->scaleY(), pose->scaleY() / DressupGameState::WHOLE_BODY_SCALE);
    }
}

// A strip's mask shows its first five thumbnails whole, and nothing of the sixth.
TEST_F(Dressup, AStripShowsFiveWholeThumbnails) {
    open();
    for (int k = 0; k < K::KIND_COUNT; ++k) {
        auto word = game::dressup::STRIP_WORDS[size_t(k)];
        platform::Rect mask = screen->getScene()
                                  ->getChildByName(game::dressup::stripMaskName(word))
                                  ->getBounds(nullptr);
        const auto& thumbs = screen->thumbnails(K(k));
        for (size_t i = 0; i < thumbs.size() && i <= DressupGameState::ITENS_PER_PAGE; ++i) {
            // The card and what is shown of its lock (the art may overhang: the mask trims it).
            platform::Rect card = thumbs[i].button->getChildByName("fundo")->getBounds(nullptr);
            auto lock =
                thumbs[i].button->getChildAs<platform::Container>(game::dressup::THUMB_LOCK);
            if (lock->visible())
                for (const auto& part : lock->children())
                    if (part->visible()) card = card.united(part->getBounds(nullptr));
            if (i < DressupGameState::ITENS_PER_PAGE)
                EXPECT_TRUE(card.x >= mask.x && card.right() <= mask.right() && card.y >= mask.y &&
                            card.bottom() <= mask.bottom())
                    << word << " " << i + 1 << ": " << card.x << " " << card.y << " " << card.width
                    << " " << card.height << " in " << mask.x << " " << mask.y << " " << mask.width
                    << " " << mask.height;
            else
                EXPECT_GE(card.x, mask.right()) << word << ": the sixth shows";
        }
        // The arrows keep clear of the window, whichever page shows.
        auto tag = game::dressup::ARROW_TAGS[size_t(k)];
        auto previous = screen->getScene()->getChildByName(game::dressup::previousArrowName(tag));
        auto next = screen->getScene()->getChildByName(game::dressup::nextArrowName(tag));
        EXPECT_LT(previous->getBounds(nullptr).right(), mask.x) << word;
        EXPECT_GT(next->getBounds(nullptr).x, mask.right()) << word;
    }
}

TEST_F(Dressup, FinalizarSavesOnceAndBackLeavesWithoutSaving) {
    open();
    press(K::SHO, "B_sapato");
    tap("finalizar");
    screen->finishPressed(); // a second press once leaving has begun
    frames(3);
    EXPECT_EQ(serviceCalls("saveEquip"), 1);
    EXPECT_EQ(mapRequests, (std::vector<std::string>{"PlaceHouse"}));
    Value shoes = game::PlayerData::record().get(game::PlayerData::MY_ITENS).get("sho");
    EXPECT_EQ(shoes.get("item_alias").text(), "B_sapato");

    mapRequests.clear();
    events.clear();
    open();
    press(K::SHO, "A_sapato");
    screen->backPressed();
    screen->finishPressed();
    frames(3);
    EXPECT_EQ(serviceCalls("saveEquip"), 0);
    EXPECT_EQ(mapRequests, (std::vector<std::string>{"PlaceHouse"}));
    EXPECT_EQ(game::PlayerData::record()
                  .get(game::PlayerData::MY_ITENS)
                  .get("sho")
                  .get("item_alias")
                  .text(),
              "B_sapato");
}

// A child who never chose an accessory is saved without one, though the shop's first
// accessory is hers; one she chose is saved.
TEST_F(Dressup, FinalizarSavesNoAccessoryTheChildDidNotChoose) {
    auto wornAccessories = [this] {
        platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
        return db
            .prepare("SELECT COUNT(*) AS n FROM useritens u JOIN item i ON i.item_id = u.item_id "
                     "WHERE u.user_id = 1 AND u.equiped = 1 AND i.item_type = 'acc'")
            .one()
            .get("n")
            .asInt();
    };
    open();
    press(K::SHO, "B_sapato");
    tap("finalizar");
    frames(3);
    EXPECT_EQ(serviceCalls("saveEquip"), 1);
    EXPECT_EQ(wornAccessories(), 0);
    EXPECT_TRUE(game::PlayerData::record().get(game::PlayerData::MY_ITENS).get("acc").isNone());

    events.clear();
    open();
    press(K::ACC, "A_laco");
    tap("finalizar");
    frames(3);
    EXPECT_EQ(wornAccessories(), 1);
    EXPECT_EQ(game::PlayerData::record()
                  .get(game::PlayerData::MY_ITENS)
                  .get("acc")
                  .get("item_alias")
                  .text(),
              "A_laco");
    // Kept on the next visit, and saved again without being touched.
    events.clear();
    open();
    tap("finalizar");
    frames(3);
    EXPECT_EQ(wornAccessories(), 1);
}

} // namespace
