// The typed field of the account window: what it keeps and shows of what is typed.
#include "game/PirulandaUtil/TextEntry.h"
#include "game/contracts/WindowsContract.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

using game::TextEntry;

namespace {

// A field as the window library makes one: a label, a box and a focus ring.
std::shared_ptr<platform::Container> field() {
    auto f = std::make_shared<platform::Container>();
    auto label = std::make_shared<platform::TextField>();
    label->setName(game::windows::account::FIELD_LABEL);
    auto box = std::make_shared<platform::Shape>();
    box->setName(game::windows::account::FIELD_BOX);
    box->graphics().beginFill(0xFFFFFF);
    box->graphics().drawRect(0, 0, 400, 60);
    auto ring = std::make_shared<platform::Shape>();
    ring->setName(game::windows::account::FIELD_FOCUS);
    f->addChild(label);
    f->addChild(box);
    f->addChild(ring);
    return f;
}

} // namespace

TEST(TextEntry, KeepsWhatIsTypedAsWholeCharacters) {
    struct Case {
        std::vector<std::string> typed;
        int backspaces;
        std::string text;
    } cases[] = {
        {{"ana"}, 0, "ana"},
        {{"an", "a"}, 1, "an"},
        {{"joão"}, 1, "joã"}, // a two-byte letter goes whole
        {{"ção"}, 2, "ç"},
        {{"🐶x"}, 1, "🐶"},
        {{"🐶"}, 1, ""},              // a four-byte picture too
        {{"a\nb\tc\x7F"}, 0, "abc"}, // no line breaks or other control characters
        {{""}, 3, ""},               // backspace on nothing does nothing
    };
    for (const Case& c : cases) {
        TextEntry entry(field(), false);
        for (const auto& t : c.typed)
            entry.type(t);
        for (int i = 0; i < c.backspaces; ++i)
            entry.backspace();
        EXPECT_EQ(entry.text(), c.text) << c.typed[0];
        EXPECT_EQ(entry.shown(), c.text);
    }
}

TEST(TextEntry, APasswordShowsOneDotALetterAndTheTextStopsAtItsLength) {
    TextEntry password(field(), true, 5);
    password.type("sênha123");
    EXPECT_EQ(password.text(), "sênha");
    EXPECT_EQ(password.shown(), "•••••");
    auto typed = password.field()->getChildAt(password.field()->numChildren() - 2);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::TextField>(typed)->text(), "•••••");
    password.setMasked(false);
    EXPECT_EQ(password.shown(), "sênha");
}

TEST(TextEntry, TheCaretAndRingShowOnlyWithTheFocus) {
    TextEntry entry(field(), false);
    auto ring = entry.field()->getChildByName(game::windows::account::FIELD_FOCUS);
    auto caret = entry.field()->getChildAt(entry.field()->numChildren() - 1);
    EXPECT_FALSE(ring->visible());
    EXPECT_FALSE(caret->visible());
    entry.setFocus(true);
    EXPECT_TRUE(ring->visible());
    EXPECT_TRUE(caret->visible());
    double empty = caret->x();
    entry.type("abc");
    EXPECT_GT(caret->x(), empty); // after the text
}
