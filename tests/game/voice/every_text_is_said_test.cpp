// Every text a child is shown is also said: a walk through the first day (title, avatar
// creation, the welcome card, every place at its tutorial stage with the games' hints) and
// through every game's start and result watches the stage after each frame. Wherever a
// bubble or a window with a speaker button shows a text, the trace must hold a `voice`
// event with that text's key in the frame it appeared, and every voice file it is said with must
// hold sound: its peak and its length are measured.
#include "support/ClubFixture.h"
#include "support/Pcm.h"

#include "game/MainGameStates/MinigameGameState.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/contracts/WindowsContract.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <map>
#include <set>

using namespace clubtest;
using game::Voice;

namespace {

// What a bubble or window says: its message, else the unlock text, else the empty album's
// notice, else its title (the result window's "Muito bem!").
constexpr const char* SPOKEN_FIELDS[] = {"winMsg", "textMsg", "messageText", "title"};

// A tap runs a few frames of its own, in which the watch does not look.
constexpr int64_t TAP_FRAMES = 4;

struct Shown {
    std::string text;
    int64_t frame = 0;
    std::string where;
};

class EveryTextIsSaid : public ClubFixture {
protected:
    // After each frame: the texts that bubbles and windows with a speaker show now.
    void watch() {
        std::vector<std::pair<std::string, std::string>> now;
        collect(host.stage().shared_from_this(), "", now);
        int64_t frame = currentFrame();
        for (const auto& [where, text] : now) {
            std::string id = where + "|" + text;
            if (showing.count(id)) continue;
            shown.push_back({text, frame, where});
        }
        showing.clear();
        for (const auto& [where, text] : now)
            showing.insert(where + "|" + text);
    }
    void collect(const platform::DisplayObjectPtr& object, const std::string& path,
                 std::vector<std::pair<std::string, std::string>>& out) {
        auto container = std::dynamic_pointer_cast<platform::Container>(object);
        if (!container || !object->visible() || object->alpha() <= 0) return;
        std::string here = path + "/" + object->name();
        if (auto speaker = container->getChildByName(game::windows::BUTTON_SPEAK);
            speaker && speaker->visible()) {
            for (const char* name : SPOKEN_FIELDS) {
                auto field = container->getChildAs<platform::TextField>(name);
                if (!field || !field->visible() || field->text().empty()) continue;
                out.emplace_back(here, field->text());
                break;
            }
        }
        for (const auto& child : container->children())
            collect(child, here, out);
    }
    static int64_t currentFrame() {
        platform::Time* time = platform::Time::installed();
        return time ? int64_t(time->frame()) : 0;
    }
    void SetUp() override {
        ClubFixture::SetUp();
        // The frame of every utterance (the trace's records carry no frame).
        trace.addObserver([this](const std::string& kind, const platform::Value& members) {
            if (kind == "voice") said[members.get("key").text()].push_back(currentFrame());
        });
    }
    void run(int count) {
        for (int i = 0; i < count; ++i) {
            frames(1);
            watch();
        }
    }
    bool runUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            run(1);
        }
        return done();
    }
    void press(const std::string& name) {
        tap(name);
        watch();
    }
    void toScene(const std::string& name) {
        ASSERT_TRUE(runUntil([&] { return lastScene() == name; })) << name << " never came";
        run(60);
    }
    std::shared_ptr<game::MinigameGameState> game() const {
        return std::dynamic_pointer_cast<game::MinigameGameState>(manager()->activeState());
    }
    // A game from its spot: its start, the tutorial's hints where it shows them (each
    // answered), its result and the way back to its place.
    void playGame(const std::string& place, const std::string& spot) {
        size_t before = eventsOf("minigame").size();
        press(spot);
        ASSERT_TRUE(runUntil([&] { return eventsOf("minigame").size() > before && game(); }))
            << spot << " never started";
        run(45);
        answerWindows();
        game()->endMiniGame(3);
        // The stars come up, the HUD counts, and a shoe may be won.
        run(150);
        answerWindows();
        size_t scenes = eventsOf("scene").size();
        press(game::windows::result::BUTTON_BACK);
        ASSERT_TRUE(runUntil([&] { return eventsOf("scene").size() > scenes; }))
            << "no way back from " << spot;
        toScene(place);
    }
    size_t saidCount(const std::string& text) const {
        auto found = said.find(Voice::joinKeys(Voice::piecesOf(text)));
        return found == said.end() ? 0 : found->second.size();
    }
    void expectTheSpeakerSays(const std::string& text) {
        size_t before = saidCount(text);
        EXPECT_GE(before, 1u) << "not said when shown: " << text;
        press(game::windows::BUTTON_SPEAK);
        EXPECT_EQ(saidCount(text), before + 1) << "the speaker did not say: " << text;
    }
    void answerWindows() {
        while (game::Windows::window()) {
            press(game::windows::shared::BUTTON_OK);
            run(30);
        }
    }
    void visit(const std::string& place, std::initializer_list<const char*> spots) {
        press(place);
        toScene(place);
        for (const char* spot : spots) {
            playGame(place, spot);
            if (HasFatalFailure()) return;
        }
        press("exit_scene");
        toScene("WorldMap");
    }

    std::vector<Shown> shown;
    std::set<std::string> showing;
    std::map<std::string, std::vector<int64_t>> said; // key -> frames
};

TEST_F(EveryTextIsSaid, OnTheFirstDayAndInEveryGamesStartAndResult) {
    startToTitle();
    run(60);
    press("submit_login");
    ASSERT_TRUE(runUntil([&] { return sawState("AvatarGameState", "activate"); }));
    run(60);
    press("avatarFinalizar");
    toScene("WorldMap");
    // The speakers say their text again: the welcome card's, then the map's bubble's.
    expectTheSpeakerSays("Vamos conhecer a sua casa?");
    press(game::windows::shared::BUTTON_OK); // the welcome card
    run(60);
    expectTheSpeakerSays("Esta é a sua casa! Toque nela para entrar.");
    visit("PlaceHouse", {});
    visit("PlaceSalon", {"game_manicure", "game_maquiagem"});
    visit("PlaceCastle", {"game_bolos", "game_lembrancas"});
    visit("PlacePetshop", {"game_puzzle", "game_bath"});
    if (HasFatalFailure()) return;

    // The walk saw the prompts that matter: the welcome, the tutorial's bubbles and hints,
    // the results.
    std::set<std::string> texts;
    for (const Shown& s : shown)
        texts.insert(s.text);
    for (const char* expected :
         {"Vamos conhecer a sua casa?", "Esta é a sua casa! Toque nela para entrar.",
          "Esta é a sua casa! Toque nos móveis para brincar.",
          "O seu objetivo é pintar as unhas da amiguinha conforme ela está imaginando.",
          "Dica: seja rápido para não perder estrelas e passar de nível.",
          "O mundo agora está livre para você aproveitar e se divertir. Vamos brincar!",
          "Muito bem!"})
        EXPECT_TRUE(texts.count(expected)) << "the walk never showed: " << expected;

    std::set<std::string> measured;
    for (const Shown& s : shown) {
        std::vector<std::string> pieces = Voice::piecesOf(s.text);
        ASSERT_FALSE(pieces.empty()) << "no voice for \"" << s.text << "\" in " << s.where;
        std::string key = Voice::joinKeys(pieces);
        const auto& frames = said[key];
        bool inTime = std::any_of(frames.begin(), frames.end(), [&](int64_t f) {
            return f >= s.frame - TAP_FRAMES && f <= s.frame;
        });
        EXPECT_TRUE(inTime) << "\"" << s.text << "\" (" << s.where << ") was shown at frame "
                            << s.frame << " but not said then (said at" <<
            [&] {
                std::string f;
                for (auto x : frames)
                    f += " " + std::to_string(x);
                return f;
            }() << ")";
        for (const std::string& piece : pieces) {
            if (!measured.insert(piece).second) continue;
            testsupport::Pcm voice = testsupport::readWav(Voice::fileOf(piece).string());
            EXPECT_GE(voice.peak(), 0.1) << piece << " is silent";
            EXPECT_GE(voice.seconds(), 0.2) << piece << " is empty";
            EXPECT_LE(voice.peak(), 0.95) << piece << " clips";
        }
    }
    EXPECT_GE(measured.size(), 15u);
}

} // namespace
