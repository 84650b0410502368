// The two salon games on the running club, at home: the tool cursor stands in for the
// system pointer over the work area only; the palette shows exactly the colours of the
// tool, a skin the palette does not know gets the first blush row; a nail dries after 23
// frames of spray with one sound and its glow, a smudged one does not dry; a colour list
// that cannot be read tells the child and takes her back.
#include "support/ClubFixture.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "game/Character/CharacterView.h"
#include "game/Manager/PlayerData.h"
#include "game/Manicure/ManicureGameState.h"
#include "game/Maquiagem/MakeupGameState.h"
#include "game/contracts/MakeupContract.h"
#include "game/contracts/ManicureContract.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/sql/Database.h"

namespace {

using game::MakeupGameState;
using game::ManicureGameState;
using platform::Point;
using platform::Value;

// Starts the club up to its title and lets a test open either game in it. The world map is
// replaced by an empty state that only notes which place was asked for, so leaving a game can be
// checked without loading a map.
class SalonGame : public clubtest::ClubFixture {
protected:
    void SetUp() override {
        ClubFixture::SetUp();
        game::MainGameStateManager::worldMapStateFactory = [this](const std::string& place, bool) {
            mapRequests.push_back(place);
            return std::make_shared<engine::ManagedGameState>();
        };
        startToTitle();
        // A fatal failure inside startToTitle returns from that function only, so it has to be
        // asked about here before the manager is used.
        if (HasFatalFailure()) return;
        manager()->initHud();
    }
    void TearDown() override {
        // The window is closed and the fixture's hold on the game is dropped while the club is
        // still running; the base class takes the club down last.
        game::Windows::close();
        state.reset();
        ClubFixture::TearDown();
    }
    // Makes the game active and runs frames until its "activate" event is seen, then 30 more so
    // that the window has settled before a test presses anything. The flag chooses the salon game
    // with a friend's wish; without it the game is the one played at home.
    template <class Game> std::shared_ptr<Game> open(bool salon = false) {
        auto game = std::make_shared<Game>(salon);
        // The fixture keeps the game alive through its base type, while the caller gets the
        // concrete type back.
        state = game;
        manager()->setActiveState(game);
        EXPECT_TRUE(framesUntil([&] {
            return sawState(typeid(Game) == typeid(MakeupGameState) ? "MakeupGameState"
                                                                    : "ManicureGameState",
                            "activate");
        })) << "the game never started";
        frames(30);
        return game;
    }
    // Bounds taken against no parent are in stage coordinates, the same ones the host's pointer
    // uses, so the result can be pressed directly.
    static Point centre(const platform::DisplayObjectPtr& object) {
        platform::Rect b = object->getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // Follows a path of child names joined by dots, one level for each name. It gives null as soon
    // as a name is not found or a step is not a container, and the starting object itself for an
    // empty path. A child whose own name holds a dot cannot be reached this way.
    static platform::DisplayObjectPtr child(const platform::DisplayObjectPtr& from,
                                            const std::string& path) {
        platform::DisplayObjectPtr at = from;
        std::stringstream parts(path);
        std::string name;
        while (at && std::getline(parts, name, '.')) {
            auto* c = dynamic_cast<platform::Container*>(at.get());
            at = c ? c->getChildByName(name) : nullptr;
        }
        return at;
    }
    // A full click at the object's centre. The pointer moves there first, and a frame runs between
    // down and up so that the game sees the button held. The object must not be null, so a
    // mistyped path stops the test here and not at a later check.
    void press(const platform::DisplayObjectPtr& object) {
        Point p = centre(object);
        host.pointerMove(p);
        host.pointerDown(p);
        host.frame();
        host.pointerUp(p);
        frames(2);
    }
    // Counts the plays of a sound among all the events so far, including those from before the
    // step under test, so callers take one reading before and one after.
    int played(const std::string& sound) const {
        int n = 0;
        for (const Value& e : eventsOf("sound"))
            n += e.get("name").text() == sound && e.get("action").text() == "play";
        return n;
    }

    std::shared_ptr<engine::ManagedGameState> state;
    std::vector<std::string> mapRequests;
};

// With the hair tools the whole hair shows in the glass, and the face stays where the face
// tools showed it: the drawing grows smaller about the face.
TEST_F(SalonGame, TheHairToolsShowTheWholeHairInTheGlassWithTheFaceInPlace) {
    auto game = open<MakeupGameState>();
    auto window = game->popup();
    // Measured afresh on each call, as a change of tool scales and moves the character. The head
    // is looked up by name because the whole drawing's centre shifts with the hair.
    auto headCentre = [&] {
        platform::Rect head =
            child(game->character()->getFirstContent(), "cabeca")->getBounds(nullptr);
        return Point{head.x + head.width / 2, head.y + head.height / 2};
    };
    platform::Rect glass = child(window, "clientMask")->getBounds(nullptr);
    // The face tool comes first to give the place that the two hair tools are compared with.
    press(child(window, game::makeup::BTN_BASE));
    Point face = headCentre();
    for (const char* tool : {game::makeup::BTN_STYLE, game::makeup::BTN_HAIR}) {
        press(child(window, tool));
        platform::Rect drawn = game->character()->getFirstContent()->getBounds(nullptr);
        // All four edges are compared: hair may be cut off at a side as well as at the top. The
        // mask's bounds stand for the visible glass.
        EXPECT_TRUE(drawn.y >= glass.y && drawn.bottom() <= glass.bottom() && drawn.x >= glass.x &&
                    drawn.right() <= glass.right())
            << tool << ": the character leaves the glass";
        EXPECT_NEAR(headCentre().x, face.x, 1) << tool;
        EXPECT_NEAR(headCentre().y, face.y, 1) << tool;
    }
}

// The result pictures lie below their frames' name tabs ("Pedido", "Você"): no picture
// covers a name.
TEST_F(SalonGame, TheResultPicturesLeaveTheFramesNamesInView) {
    for (bool makeup : {true, false}) {
        std::shared_ptr<game::MinigameGameState> game;
        if (makeup) {
            auto m = open<MakeupGameState>(true);
            // Nothing is done to the friend before confirming, since only the layout of the result
            // matters here and not its stars.
            press(child(m->popup(), game::makeup::BTN_CONFIRM));
            game = m;
        } else {
            auto m = open<ManicureGameState>(true);
            press(child(m->popup(), game::manicure::BTN_CONFIRM));
            game = m;
        }
        frames(90); // the frames have popped in with their pictures
        auto win = game->getResultWindow();
        ASSERT_TRUE(win);
        // From here to the end of the loop body this counter hides the fixture's frames() method,
        // so frames have to be run before it is declared.
        int frames = 0;
        for (const char* name :
             {"expectedFrame", "resultFrame", "expectedFrame2", "resultFrame2"}) {
            auto frame = std::dynamic_pointer_cast<platform::Container>(
                win->findChild(std::string(name) + ".frame"));
            // The names cover more than one layout of the window. Those that are missing or hidden
            // are passed over, and the count after the loop makes sure that not all were.
            if (!frame || !win->findChild(name)->visible()) continue;
            auto place =
                std::dynamic_pointer_cast<platform::Container>(frame->getChildByName("placeItem"));
            ASSERT_TRUE(place && place->numChildren() > 0) << name;
            auto picture = std::dynamic_pointer_cast<platform::Container>(place->getChildAt(0));
            // The picture's background is its highest relevant edge here, so its top is what must
            // stay clear of the name.
            double top = picture->getChildByName("fundo")->getBounds(nullptr).y;
            for (const auto& part : frame->children())
                if (auto label = std::dynamic_pointer_cast<platform::TextField>(part)) {
                    ++frames;
                    // The bottom is worked out from the height of the text and not from the
                    // field's box, which may be taller than its letters. One pixel of overlap is
                    // let through below.
                    double glyphsBottom = label->getBounds(nullptr).y + 2 + label->textHeight();
                    EXPECT_GE(top, glyphsBottom - 1)
                        << (makeup ? "makeup " : "manicure ") << name << ": the picture covers «"
                        << label->text() << "»";
                }
        }
        // One label in each of two visible frames. Were the labels not found, the comparison
        // inside would never run and the test would pass on nothing.
        EXPECT_EQ(frames, 2) << (makeup ? "makeup" : "manicure");
        // The makeup result has to be gone before the second round opens the manicure game.
        game::Windows::close();
    }
}

// The hairstyle strip's arrows show only while they have somewhere to go.
TEST_F(SalonGame, TheHairstyleArrowsShowOnlyWhereTheyLead) {
    auto game = open<MakeupGameState>();
    auto selector = child(game->popup(), game::makeup::STYLE_SELECTOR);
    auto previous = child(selector, game::makeup::STYLE_PREVIOUS);
    auto next = child(selector, game::makeup::STYLE_NEXT);
    press(child(game->popup(), game::makeup::BTN_STYLE));
    // The greatest offset at which the strip is still full: the number of styles less the number
    // shown at once. One press moves the strip by one style, so it also is the number of presses
    // to the end.
    const int last = int(game->styleList().size()) - MakeupGameState::STYLE_QTD;
    ASSERT_GT(last, 0);
    EXPECT_FALSE(previous->visible());
    for (int k = 1; k <= last; ++k) {
        // Stops the test at the first missing arrow, as each further press would go to something
        // that is not there.
        ASSERT_TRUE(next->visible()) << k;
        press(next);
        EXPECT_EQ(game->hairOffset(), k);
        EXPECT_TRUE(previous->visible()) << k;
    }
    EXPECT_FALSE(next->visible()) << "the last page";
    // One step back from the end must bring the other arrow back, so the arrows follow the offset
    // in both directions.
    press(previous);
    EXPECT_EQ(game->hairOffset(), last - 1);
    EXPECT_TRUE(next->visible());
}

// In the salon's result the friend is outlined like her wish.
TEST_F(SalonGame, TheSalonResultShowsBothDrawingsOutlined) {
    auto game = open<MakeupGameState>(true);
    press(child(game->popup(), game::makeup::BTN_CONFIRM));
    frames(5);
    ASSERT_TRUE(game->character() && game->expectedCharacter());
    EXPECT_TRUE(game->character()->getLineFilter());
    // A filter that is set may still never have been drawn, so the friend's outline must also have
    // been rendered at least once.
    EXPECT_GT(game->character()->outlineRenderCount(), 0u);
    EXPECT_TRUE(game->expectedCharacter()->getLineFilter());
    // The wish shows no item marks, and no empty band for them over her picture.
    auto wished = game->expectedCharacter()->getFirstContent();
    // Climbs from the drawing to the holder it sits in, however many levels lie between. The walk
    // ends at null if no ancestor has that name, which the next check catches. The marks band is a
    // sibling of the holder, hence the look-up in its parent.
    const platform::DisplayObject* picture = wished.get();
    while (picture && picture->name() != game::makeup::RESULT_HOLDER)
        picture = picture->parent();
    ASSERT_TRUE(picture && picture->parent());
    EXPECT_FALSE(picture->parent()->getChildByName(game::makeup::RESULT_MARKS_BAND)->visible());
}

TEST_F(SalonGame, TheToolCursorReplacesTheSystemPointerOverTheMirrorOnly) {
    auto game = open<MakeupGameState>();
    auto window = game->popup();
    // A tool has to be chosen before there is a cursor to look at; currCursor then gives the one
    // that belongs to that tool.
    press(child(window, game::makeup::BTN_BASE));
    auto cursor = game->currCursor();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->name(), game::makeup::CUR_BASE);

    struct Step {
        Point at;
        bool overMirror;
    } steps[] = {{{380, 330}, true}, {{880, 200}, false}, {{300, 500}, true}, {{40, 640}, false}};
    // Places over the mirror and away from it alternate, so each step has to swap the two pointers
    // and none passes on what the last one left. Exactly one of them shows at a time.
    for (const Step& s : steps) {
        host.pointerMove(s.at);
        frames(1);
        EXPECT_EQ(host.pointerVisible(), !s.overMirror) << s.at.x << "," << s.at.y;
        EXPECT_EQ(cursor->visible(), s.overMirror) << s.at.x << "," << s.at.y;
        if (s.overMirror) {
            // The cursor's own origin is its pointing spot and must lie under the pointer to
            // within half a pixel, or the child would paint beside where she points.
            Point at = cursor->localToGlobal({0, 0});
            EXPECT_NEAR(at.x, s.at.x, 0.5);
            EXPECT_NEAR(at.y, s.at.y, 0.5);
        }
    }
    // Leaving the game gives the pointer back even from over the mirror.
    host.pointerMove({380, 330});
    frames(1);
    press(child(window, game::makeup::BTN_BACK));
    EXPECT_TRUE(host.pointerVisible());
}

TEST_F(SalonGame, ThePaletteShowsTheToolsColoursAndAnUnknownSkinGetsTheFirstBlushRow) {
    Value avatar = Value::object();
    Value skin = Value::object({{"avatar_id", 9},
                                {"avatar_type", "skin"},
                                {"avatar_alias", "pele"},
                                {"color", "0x123456"}});
    avatar.set("skin", skin);
    // The record is changed before the game is opened, so that the game starts with this skin; its
    // colour is one the palette does not hold.
    game::PlayerData::record().set(game::PlayerData::MY_AVATAR, avatar);
    auto game = open<MakeupGameState>();
    EXPECT_EQ(game->skinIndex(), 0);
    auto palette = child(game->popup(), game::makeup::PALETTE);
    struct Case {
        const char* tool;
        size_t colours;
    } cases[] = {{game::makeup::BTN_BASE, 2},
                 {game::makeup::BTN_LIPSTICK, 5},
                 {game::makeup::BTN_SHADOW, 11},
                 {game::makeup::BTN_HAIR, 7}};
    for (const Case& c : cases) {
        press(child(game->popup(), c.tool));
        EXPECT_TRUE(palette->visible()) << c.tool;
        // Walks all the slots and not only the used ones, because a slot left over from a tool
        // with more colours must be hidden again. Slots count from 1, and both children of a slot,
        // "c" and "_", must show and hide together.
        for (size_t n = 1; n <= game::makeup::PALETTE_SLOTS; ++n) {
            bool used = n <= c.colours;
            EXPECT_EQ(child(palette, game::makeup::numbered("c", int(n)))->visible(), used)
                << c.tool << " slot " << n;
            EXPECT_EQ(child(palette, game::makeup::numbered("_", int(n)))->visible(), used)
                << c.tool << " slot " << n;
        }
    }
    // The blush of a skin the palette does not hold is the first row's.
    press(child(game->popup(), game::makeup::BTN_BASE));
    // The base tool has two colours, so this is the last one it shows. Its value belongs to the
    // first blush row, which is what index 0 must lead to.
    press(child(palette, "c2"));
    EXPECT_EQ(game->getSelectedColor(), 0xE6B486u);
    // A press where a hidden slot would be selects nothing.
    press(child(palette, "c5"));
    EXPECT_EQ(game->getSelectedColor(), 0xE6B486u);
}

TEST_F(SalonGame, ANailDriesAfterTwentyThreeFramesOfSprayWithOneSoundAndASmudgedOneDoesNot) {
    auto game = open<ManicureGameState>();
    auto window = game->popup();
    auto hand = game->working();
    // Nails are numbered from 1 on the hand, while nails() counts from 0: nail 10 here is
    // nails()[9] below.
    auto nail = [&](int n) {
        return child(hand, game::manicure::numbered(game::manicure::CLICK, n));
    };
    // Nails 1 and 10 (far apart) painted; nail 10 decorated while wet.
    press(child(window, std::string(game::manicure::PALETTE) + ".c2"));
    press(nail(1));
    press(nail(10));
    ASSERT_EQ(game->nails()[0].color, 0xff5fa2u);
    press(child(window, std::string(game::manicure::DECORATIONS) + ".d1"));
    // The same press that paints with a colour chosen puts on the decoration now. As the paint is
    // still wet, the nail's clip goes to its smudged frame.
    press(nail(10));
    auto smudged = std::dynamic_pointer_cast<platform::Clip>(child(hand, "nail10"));
    EXPECT_EQ(smudged->currentFrame(), game::manicure::NAIL_SMUDGED);

    press(child(window, game::manicure::BTN_DRYER));
    int sounds = played("EffectNailDone");
    Point at = centre(nail(1));
    host.pointerMove(at);
    host.pointerDown(at);
    // Each frame of spray adds 0.04, so 22 frames give 0.88 and the nail is still wet. The button
    // stays down throughout, as the spray lasts only while it is held.
    frames(22);
    EXPECT_FALSE(game->nails()[0].finished);
    EXPECT_NEAR(game->dryness(1), 0.88, 1e-9);
    frames(1);
    EXPECT_TRUE(game->nails()[0].finished) << "0.04 x 23 = 0.92";
    // The sum is 0.92 at this point, yet the dryness reads 1: a nail that has dried is set to the
    // full value and does not climb on from where it was.
    EXPECT_EQ(game->dryness(1), 1);
    auto glow = std::dynamic_pointer_cast<platform::Clip>(child(hand, "glow1"));
    EXPECT_GT(glow->currentFrame(), 1) << "the glow plays";
    // The mist also reaches the neighbour: one sound for each nail that dried, and none
    // however long the spray goes on.
    auto dried = [&] {
        int n = 0;
        for (const auto& nailState : game->nails())
            n += nailState.finished;
        return n;
    };
    // The number of finished nails can be added straight to the earlier reading because none was
    // dry before the spraying began.
    EXPECT_EQ(played("EffectNailDone"), sounds + dried());
    int after = played("EffectNailDone");
    frames(20);
    EXPECT_EQ(played("EffectNailDone"), after);
    host.pointerUp(at);

    // The smudged nail stays wet under the spray.
    at = centre(nail(10));
    host.pointerMove(at);
    host.pointerDown(at);
    // Well over the 23 frames that dried the first nail, and the dryness must not have moved from
    // 0 at all.
    frames(40);
    host.pointerUp(at);
    frames(1);
    EXPECT_EQ(game->dryness(10), 0);
    EXPECT_FALSE(game->nails()[9].finished);

    // Painted again in its own colour, it is a fresh wet nail that the spray dries.
    press(child(window, std::string(game::manicure::PALETTE) + ".c2"));
    int painted = played("EffectPaintNail");
    press(nail(10));
    EXPECT_EQ(played("EffectPaintNail"), painted + 1);
    // The clip fetched earlier is still the one on the hand: painting changes its frame and does
    // not replace it. The decoration is gone as well, so the child has to choose it again.
    EXPECT_EQ(smudged->currentFrame(), game::manicure::NAIL_NEAT);
    EXPECT_EQ(game->nails()[9].decoration, "");
    EXPECT_EQ(game->nails()[9].color, 0xff5fa2u);
    // The nail already has this colour and no decoration, so the press changes nothing and must
    // stay silent.
    press(nail(10));
    EXPECT_EQ(played("EffectPaintNail"), painted + 1) << "a fresh nail has nothing to change";
    press(child(window, game::manicure::BTN_DRYER));
    // The point is still the centre of nail 10. Thirty frames are more than the 23 a fresh nail
    // needs.
    host.pointerMove(at);
    host.pointerDown(at);
    frames(30);
    host.pointerUp(at);
    frames(1);
    EXPECT_TRUE(game->nails()[9].finished);
}

// Every decoration the friend may wish for is drawn large enough to be told apart in her
// balloon, on every nail.
TEST_F(SalonGame, TheWishedDecorationsReadAtAGlance) {
    auto game = open<ManicureGameState>(true);
    auto wish = child(game->popup(), game::manicure::EXPECTED);
    ASSERT_TRUE(wish);
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    ASSERT_FALSE(game->decorationList().empty());
    for (int n = 1; n <= game::manicure::NAILS; ++n) {
        auto place = std::dynamic_pointer_cast<platform::Container>(
            child(wish, std::string(game::manicure::TEXTURES) + "." +
                            game::manicure::numbered(game::manicure::PLACE, n)));
        ASSERT_TRUE(place) << "nail " << n;
        for (const std::string& decoration : game->decorationList()) {
            // The place is emptied before each decoration, so the first child is the one just
            // added and not the one from the wish or the last round.
            place->removeChildren();
            place->addChild(assets->getAssetByClassName(decoration));
            // Measured on the stage, so that the scaling of the small hand in the balloon counts.
            // The longer side has to reach 18, which lets a narrow decoration pass on its length.
            platform::Rect drawn = place->getChildAt(0)->getBounds(nullptr);
            EXPECT_GE(std::max(drawn.width, drawn.height), 18) << decoration << " on nail " << n;
        }
    }
}

TEST_F(SalonGame, AColourListThatCannotBeReadTellsTheChildAndTakesHerBack) {
    {
        // The block closes this second connection before the game is opened. Without its table the
        // colour query has to fail, while the rest of the database stays usable for the club.
        platform::Database db((std::filesystem::path(storage) / "pirulanda.db").string());
        db.exec("DROP TABLE manicure_data");
    }
    // The helper still waits for "activate", so the game must start as usual and then give up, not
    // fail on the way in.
    auto game = open<ManicureGameState>();
    EXPECT_FALSE(game->popup()) << "no window without colours";
    auto message = game::Windows::window();
    ASSERT_TRUE(message) << "the child is told";
    std::vector<Value> windows = eventsOf("window");
    ASSERT_FALSE(windows.empty());
    // The last window opened has to be the error, whatever windows the start of the club has shown
    // before it.
    EXPECT_EQ(windows.back().get("text").text(), ManicureGameState::ERROR_TEXT);
    EXPECT_FALSE(logLines("Error on load colors").empty());
    press(message->findChild("btnOk"));
    frames(5);
    // Compared as a whole list: the button must ask for the house once, and no other place.
    EXPECT_EQ(mapRequests, std::vector<std::string>{"PlaceHouse"});
}

} // namespace

namespace {

TEST_F(SalonGame, TheDryerCursorReplacesTheSystemPointerOverTheHandsOnly) {
    auto game = open<ManicureGameState>();
    // Choosing the dryer is what brings its cursor out; its place on the window is looked up by
    // name and does not depend on the tool.
    press(child(game->popup(), game::manicure::BTN_DRYER));
    auto dryer = child(game->popup(), game::manicure::CUR_DRYER);
    ASSERT_TRUE(dryer);
    // The middle step leaves the hands and the last one comes back to them at another spot, so
    // both changes of pointer are seen.
    struct Step {
        Point at;
        bool overHands;
    } steps[] = {{{560, 500}, true}, {{560, 200}, false}, {{300, 600}, true}};
    for (const Step& s : steps) {
        host.pointerMove(s.at);
        frames(1);
        EXPECT_EQ(host.pointerVisible(), !s.overHands) << s.at.x << "," << s.at.y;
        EXPECT_EQ(dryer->visible(), s.overHands) << s.at.x << "," << s.at.y;
    }
    // Confirming gives the pointer back.
    press(child(game->popup(), game::manicure::BTN_CONFIRM));
    EXPECT_TRUE(host.pointerVisible());
}

} // namespace

namespace {

TEST_F(SalonGame, AManicurePaletteSlotBeyondTheColourListIsHiddenAndGivesNothing) {
    {
        platform::Database db((std::filesystem::path(storage) / "pirulanda.db").string());
        // Switching rows off leaves the table readable, so this is a short list and not the error
        // of a missing one. With the colours after id 3 gone, slots 1 to 3 stay and the others
        // must fold away.
        db.exec("UPDATE manicure_data SET enabled = 'N' WHERE type = 'color' AND id > 3");
    }
    auto game = open<ManicureGameState>();
    auto palette = child(game->popup(), game::manicure::PALETTE);
    for (int n : game::manicure::FOLDED_COLOR_SLOTS) {
        EXPECT_EQ(child(palette, game::manicure::numbered("c", n))->visible(), n <= 3) << n;
        EXPECT_EQ(child(palette, game::manicure::numbered("_", n))->visible(), n <= 3) << n;
    }
    // The colour is read before the press, so the test does not depend on which one the game
    // starts with.
    uint32_t before = game->getSelectedColor();
    // Slot 8 is past the three colours left. A hidden child still has bounds, so the press lands
    // where the slot would be, and neither the colour nor the tool may change.
    press(child(palette, "c8"));
    EXPECT_EQ(game->getSelectedColor(), before);
    EXPECT_EQ(game->currSelected(), "") << "no tool chosen by a hidden slot";
}

} // namespace
