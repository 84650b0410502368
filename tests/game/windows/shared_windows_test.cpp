// The shared message, confirmation and unlock windows on the running club: one at a time,
// each waiting its turn with its callback, answered by presses with the window already gone
// (off the stage) when the callback runs, with their sounds, backdrop and trace events.
#include "support/TitleFixture.h"

#include "engine/managers/gamestatemanager/ManagedGameState.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/WindowsContract.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

using game::Windows;
using platform::Value;
namespace shared = game::windows::shared;

namespace windows_test {

using clubtest::TitleFixture;

namespace {

// Both helpers look in whichever window is open at the moment of the call, so a window must be
// open before they are used; after an answer they read the next window, not the one just answered.
class SharedWindows : public TitleFixture {
protected:
    std::string text(const char* path) const {
        auto field =
            std::dynamic_pointer_cast<platform::TextField>(Windows::window()->findChild(path));
        return field ? field->text() : "<none>";
    }
    platform::DisplayObjectPtr child(const char* path) const {
        return Windows::window()->findChild(path);
    }
};

TEST_F(SharedWindows, AMessageShowsItsTextsAndAnswersOkOnce) {
    int calls = 0;
    bool goneDuringCallback = false;
    Windows::showMessage(manager().get(), "Olá!", [&] {
        ++calls;
        // Taken inside the callback because the window is gone after the press in either case;
        // only a reading from here shows that it went before the callback ran.
        goneDuringCallback = Windows::window() == nullptr;
    });
    ASSERT_TRUE(Windows::window());
    EXPECT_EQ(Windows::window()->getContent()->name(), shared::MESSAGE);
    // No title was passed, so the default one is expected; the trace check below pins its wording
    // as "Geral".
    EXPECT_EQ(text(shared::TITLE), Windows::DEFAULT_TITLE);
    EXPECT_EQ(text(shared::TEXT), "Olá!");
    EXPECT_TRUE(Windows::window()->isVisible());
    EXPECT_EQ(Windows::window()->getOwner(), manager().get());
    // Opening plays this sound once and the press on OK plays it again, hence the 2 further down.
    EXPECT_EQ(played("EffectConfirm"), 1);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["class"].asText(), shared::MESSAGE);
    EXPECT_EQ(windows[0]["title"].asText(), "Geral");
    EXPECT_EQ(windows[0]["text"].asText(), "Olá!");

    // The backdrop darkens the whole stage beneath the card.
    auto content = std::dynamic_pointer_cast<platform::Container>(Windows::window()->getContent());
    // Child 0 is the lowest in the drawing order, so a backdrop added after the card would not be
    // found here.
    auto backdrop = std::dynamic_pointer_cast<platform::Shape>(content->getChildAt(0));
    ASSERT_TRUE(backdrop);
    // The bounds are measured in the shape's own coordinates. The comparisons are inclusive: a
    // rectangle from 0,0 measuring 1088 by 680 just passes, and a larger one passes too.
    platform::Rect area = backdrop->getBounds(backdrop.get());
    EXPECT_LE(area.x, 0);
    EXPECT_LE(area.y, 0);
    EXPECT_GE(area.x + area.width, 1088);
    EXPECT_GE(area.y + area.height, 680);

    // This reference keeps the answered window alive, so that its owner can be checked and its
    // button pressed again after Windows has let go of it.
    auto window = Windows::window();
    tapOn(child(shared::BUTTON_OK));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(goneDuringCallback);
    EXPECT_FALSE(Windows::window());
    EXPECT_EQ(window->getOwner(), nullptr);
    EXPECT_EQ(played("EffectConfirm"), 2);

    // The answered window hears nothing more.
    tapOn(window->findChild(shared::BUTTON_OK));
    EXPECT_EQ(calls, 1);
}

// The expected voice key is worked out from each text by the same Voice functions, so the cases
// need no written-out keys. Each case must start with no voice events and no open window.
TEST_F(SharedWindows, EachWindowSaysItsTextAndItsSpeakerSaysItAgain) {
    const std::string buy = "Você gostaria de comprar o item Tiara Brilhante por 12 estrelinhas?";
    const struct {
        std::function<void()> open;
        std::string said;
    } cases[] = {
        {[&] { Windows::showMessage(manager().get(), "Compra efetuada com sucesso."); },
         "Compra efetuada com sucesso."},
        {[&] { Windows::showConfirm(manager().get(), buy, "Casa"); }, buy},
        {[&] {
             Windows::showShoes(manager().get(), Value::object({{"achievement_desc", "C_sapato"}}));
         },
         Windows::UNLOCK_MESSAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // An empty key would make the count below meaningless, so a text without a voice stops the
        // test here.
        std::string key = game::Voice::joinKeys(game::Voice::piecesOf(c.said));
        ASSERT_FALSE(key.empty()) << "no voice for the text";
        // Counts the voice events with this key since the last clear; each comparison adds 0 or 1.
        // Other voice events do not disturb the count.
        auto saidNow = [&] {
            size_t n = 0;
            for (const Value& e : eventsOf("voice"))
                n += e.get("key").text() == key;
            return n;
        };
        c.open();
        ASSERT_TRUE(Windows::window());
        EXPECT_EQ(saidNow(), 1u) << "not said as the window opened";
        tapOn(child(game::windows::BUTTON_SPEAK));
        EXPECT_EQ(saidNow(), 2u) << "the speaker did not say it again";
        EXPECT_TRUE(Windows::window()) << "the speaker answers nothing";
        // The speaker leaves the window open, so it has to be closed here; otherwise the next
        // case's window would wait behind it. Clearing the events starts that case's count from
        // zero.
        Windows::close();
        events.clear();
    }
}

TEST_F(SharedWindows, AnErrorMessageFailsAndEveryPressConfirms) {
    // The fourth argument selects the error content and the fail sound. The null callback is
    // accepted: the press still closes the window and plays the confirm sound.
    Windows::showMessage(manager().get(), "Deu errado", nullptr, true, "Ops");
    EXPECT_EQ(Windows::window()->getContent()->name(), shared::MESSAGE_ERROR);
    EXPECT_EQ(text(shared::TITLE), "Ops");
    EXPECT_EQ(played("EffectFail"), 1);
    EXPECT_EQ(played("EffectConfirm"), 0);
    tapOn(child(shared::BUTTON_OK));
    EXPECT_FALSE(Windows::window());
    EXPECT_EQ(played("EffectConfirm"), 1);
    EXPECT_EQ(played("EffectFail"), 1);
}

TEST_F(SharedWindows, ConfirmationsCallBackWithTheAnswerAndTheirArguments) {
    struct Case {
        const char* button;
        std::vector<Value> args;
        bool answer;
        Value expectedArgs; // none: called with the answer alone
    } cases[] = {
        {shared::BUTTON_YES, {}, true, Value()},
        {shared::BUTTON_NO, {}, false, Value()},
        {shared::BUTTON_YES, {Value("cabelo"), Value(3)}, true, Value::list({"cabelo", 3})},
        {shared::BUTTON_NO, {Value("cabelo")}, false, Value::list({"cabelo"})},
    };
    for (const Case& c : cases) {
        int calls = 0;
        // Starts as the opposite of the expected answer, so a callback that never sets it cannot
        // pass by chance.
        bool answer = !c.answer;
        // A text rather than none, because none is the expected value in the cases without
        // arguments.
        Value args = Value("unset");
        Windows::showConfirm(
            manager().get(), "Comprar?", "Loja",
            [&](bool yes, const Value& extra) {
                ++calls;
                answer = yes;
                args = extra;
            },
            c.args);
        EXPECT_EQ(Windows::window()->getContent()->name(), shared::CONFIRM);
        EXPECT_EQ(text(shared::TITLE), "Loja");
        EXPECT_EQ(text(shared::TEXT), "Comprar?");
        tapOn(child(c.button));
        EXPECT_EQ(calls, 1) << c.button;
        EXPECT_EQ(answer, c.answer) << c.button;
        // Whether arguments came at all is compared first. When they did, they arrive as one list
        // in the order given: "cabelo" and 3 become the list of both.
        EXPECT_EQ(args.isNone(), c.expectedArgs.isNone()) << args.toJson();
        if (!c.expectedArgs.isNone()) {
            EXPECT_EQ(args, c.expectedArgs) << args.toJson();
        }
        EXPECT_FALSE(Windows::window());
    }
}

TEST_F(SharedWindows, AWindowAskedForWhileOneIsOpenWaitsItsTurn) {
    std::vector<std::string> answers;
    Windows::showConfirm(manager().get(), "Sair?", "Geral",
                         [&](bool yes, const Value&) { answers.push_back(yes ? "sim" : "não"); });
    // Kept to show that later requests do not replace the open window, and to look at it once it
    // has been answered.
    auto confirmation = Windows::window();
    Value rung = Value::object({{"achievement_id", 2}, {"achievement_desc", "C_sapato"}});
    Windows::showShoes(manager().get(), rung, [&] { answers.push_back("sapato"); });
    Windows::showMessage(
        manager().get(), "Não salvou", [&] { answers.push_back("erro"); }, true);

    // The confirmation stays, whole and answerable; the others wait, unseen and unheard.
    EXPECT_EQ(Windows::window(), confirmation);
    EXPECT_EQ(Windows::waiting(), 2u);
    // A waiting window leaves no trace event and plays no sound until its turn comes.
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_EQ(played("EffectFail"), 0);
    EXPECT_TRUE(confirmation->getContent()->stage());

    // One press does both jobs: it delivers the answer and opens the next waiting window before
    // control returns here.
    tapOn(child(shared::BUTTON_NO));
    ASSERT_TRUE(Windows::window());
    EXPECT_EQ(Windows::window()->getContent()->name(), shared::UNLOCK);
    EXPECT_EQ(text(shared::UNLOCK_TEXT), Windows::UNLOCK_MESSAGE);
    // The answered window has left the stage and its owner.
    EXPECT_EQ(confirmation->getOwner(), nullptr);
    EXPECT_FALSE(confirmation->getContent()->stage());
    // The configuration window and the HUD are counted when present, beside the one open shared
    // window. With both the total is 3; an answered confirmation still attached would make it 4.
    EXPECT_EQ(manager()->getComponentsByClass<engine::WindowObject2>().size(),
              size_t(1) + (manager()->configWindow() ? 1 : 0) + (manager()->hud() ? 1 : 0));

    tapOn(child(shared::BUTTON_OK));
    ASSERT_TRUE(Windows::window());
    EXPECT_EQ(Windows::window()->getContent()->name(), shared::MESSAGE_ERROR);
    EXPECT_EQ(played("EffectFail"), 1);
    tapOn(child(shared::BUTTON_OK));
    EXPECT_FALSE(Windows::window());
    EXPECT_EQ(Windows::waiting(), 0u);
    // The callbacks ran in the order of the requests, each with its own window's answer.
    EXPECT_EQ(answers, (std::vector<std::string>{"não", "sapato", "erro"}));
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[1]["class"].asText(), shared::UNLOCK);
    EXPECT_EQ(windows[2]["class"].asText(), shared::MESSAGE_ERROR);
}

TEST_F(SharedWindows, AHolderKeepsWindowsBackUntilItReleasesThem) {
    auto holder = std::make_shared<engine::ComponentOwner>();
    manager()->addComponent(holder, "holder");
    Windows::hold(*holder);
    EXPECT_TRUE(Windows::held());
    // No window is open, so it is the hold alone that makes this one wait.
    Windows::showMessage(manager().get(), "Depois das estrelas");
    EXPECT_FALSE(Windows::window());
    EXPECT_EQ(Windows::waiting(), 1u);
    EXPECT_TRUE(windows.empty());
    EXPECT_EQ(played("EffectConfirm"), 0);

    // Releasing opens the waiting window within the call; no frame has to pass first.
    Windows::release(*holder);
    ASSERT_TRUE(Windows::window());
    EXPECT_EQ(text(shared::TEXT), "Depois das estrelas");
    EXPECT_EQ(played("EffectConfirm"), 1);
    tapOn(child(shared::BUTTON_OK));

    // A holder that leaves the screens holds nothing back any more.
    Windows::hold(*holder);
    // Removed without a release: leaving its owner is enough to end the hold.
    manager()->removeComponent(holder);
    EXPECT_FALSE(Windows::held());
    Windows::showMessage(manager().get(), "Já");
    EXPECT_TRUE(Windows::window());
}

TEST_F(SharedWindows, AWaitingWindowOfAScreenThatEndedOpensOverTheScreenShownOrIsDropped) {
    // Occupies the turn, so that both windows of the other screen have to wait.
    Windows::showMessage(manager().get(), "Primeira");
    // This pointer keeps the state alive to the end of the test, so what counts is its removal
    // from the manager, not its destruction.
    auto left = std::make_shared<engine::ManagedGameState>();
    manager()->addComponent(left, "left");
    int confirmCalls = 0;
    Windows::showConfirm(left.get(), "Apagar?", "Álbum",
                         [&](bool, const Value&) { ++confirmCalls; });
    Windows::showMessage(left.get(), "Parabéns");
    manager()->removeComponent(left); // the screen ends while its windows wait

    tapOn(child(shared::BUTTON_OK));
    // The question about the screen that ended is dropped; the message is still said.
    ASSERT_TRUE(Windows::window());
    EXPECT_EQ(text(shared::TEXT), "Parabéns");
    EXPECT_NE(Windows::window()->getOwner(), left.get());
    EXPECT_TRUE(Windows::window()->getContent()->stage());
    tapOn(child(shared::BUTTON_OK));
    EXPECT_FALSE(Windows::window());
    // A dropped question is not answered with a no: its callback does not run at all.
    EXPECT_EQ(confirmCalls, 0);
}

TEST_F(SharedWindows, ACallbackMayOpenTheNextWindowBeforeTheWaitingOnes) {
    int second = 0;
    // The first window is already gone when this runs, so the confirmation opens at once, ahead of
    // the message that waits. The order is "Primeira", "Segunda?", "Esperando".
    Windows::showMessage(manager().get(), "Primeira", [&] {
        Windows::showConfirm(manager().get(), "Segunda?", "Geral",
                             [&](bool yes, const Value& args) {
                                 // A yes adds 1 and a no adds 0, so the total of 1 also rules out
                                 // a second call.
                                 second += yes;
                                 EXPECT_EQ(args, Value::list({"x"}));
                             },
                             {Value("x")});
    });
    Windows::showMessage(manager().get(), "Esperando");
    tapOn(child(shared::BUTTON_OK));
    ASSERT_TRUE(Windows::window());
    EXPECT_EQ(Windows::window()->getContent()->name(), shared::CONFIRM);
    EXPECT_EQ(text(shared::TEXT), "Segunda?");
    tapOn(child(shared::BUTTON_YES));
    EXPECT_EQ(second, 1);
    ASSERT_TRUE(Windows::window());
    EXPECT_EQ(text(shared::TEXT), "Esperando");
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[1]["class"].asText(), shared::CONFIRM);
}

TEST_F(SharedWindows, TheUnlockWindowShowsTheShoesGift) {
    int calls = 0;
    Value rung = Value::object({{"achievement_id", 2}, {"achievement_desc", "C_sapato"}});
    Windows::showShoes(manager().get(), rung, [&] { ++calls; });
    EXPECT_EQ(Windows::window()->getContent()->name(), shared::UNLOCK);
    // Written out here, where other tests compare with the constant, so a change to the wording is
    // noticed.
    EXPECT_EQ(text(shared::UNLOCK_TEXT), "Parabéns, você liberou um sapatinho novo!");
    auto area = std::dynamic_pointer_cast<platform::Container>(child(shared::UNLOCK_SHOE_AREA));
    ASSERT_TRUE(area);
    // Guards the index below, which would be -1 in an empty area.
    ASSERT_GT(area->numChildren(), 0);
    // The gift is the last child, drawn over whatever else the area holds. Its name is the rung's
    // achievement_desc with "_gift" added: "C_sapato" gives "C_sapato_gift".
    EXPECT_EQ(area->getChildAt(area->numChildren() - 1)->name(), "C_sapato_gift");
    EXPECT_EQ(played("EffectConfirm"), 1);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["class"].asText(), shared::UNLOCK);
    EXPECT_EQ(windows[0]["text"].asText(), Windows::UNLOCK_MESSAGE);
    tapOn(child(shared::BUTTON_OK));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Windows::window());
}

} // namespace
} // namespace windows_test
