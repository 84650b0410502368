// The engine's utility functions: number and text formatting, colour texts, record
// intersections, clock texts, global scales, spread indices and the page bridge.
#include "engine/util/Util.h"
#include "engine/util/UtilObject.h"
#include "engine/util/vars/UtilNumber.h"
#include "engine/util/vars/UtilString.h"
#include "engine/util/vars/UtilUint.h"
#include "engine/web/Js.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/automation/Trace.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

#include <sstream>

using engine::Util;
using engine::UtilNumber;
using engine::UtilObject;
using engine::UtilString;
using engine::UtilUint;
using platform::Value;

namespace {

// Collects the debug lines written while it lives (the debug log goes to the trace when
// no log file is installed).
class LogCapture {
public:
    LogCapture() {
        trace_.openStream(&sink_);
        // The observer captures `this` and fills `lines` as the messages are written, so a capture
        // must stay where it was built. Other kinds of trace entry are ignored.
        trace_.addObserver([this](const std::string& kind, const Value& members) {
            if (kind == "log") lines.push_back(members.get("text").asText());
        });
        platform::Trace::install(&trace_);
    }
    // The installed trace is a plain pointer to a member, so it is taken out before trace_ is
    // destroyed; otherwise later log calls would reach a dead object.
    ~LogCapture() { platform::Trace::install(nullptr); }
    std::vector<std::string> lines;

private:
    // Declared before trace_ so that it is destroyed after it, as the trace holds a pointer to
    // this stream. The tests read `lines`, not the stream.
    std::ostringstream sink_;
    platform::Trace trace_;
};

} // namespace

// Extra decimals are cut, not rounded: 0.999 gives 0,99 and -1234567.25 with one decimal ends in
// ,2. Missing decimals are filled with zeros, and the sign takes no part in the grouping.
TEST(UtilNumber, FormatsSignGroupingAndCutDecimals) {
    struct Case {
        double number;
        int decimals;
        const char* expected;
    } cases[] = {
        {1234567, 0, "1.234.567"},
        {1234.5, 2, "1.234,50"},
        {-1.5, 2, "-1,50"},
        {0.999, 2, "0,99"},
        {7, 0, "7"},
        {0, 2, "0,00"},
        {123, 2, "123,00"},
        {1000, 0, "1.000"},
        {-1234567.25, 1, "-1.234.567,2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilNumber::numberFormat(c.number, c.decimals), c.expected)
            << c.number << " " << c.decimals;
    // The decimal mark comes first and the thousands mark second; an empty thousands mark turns
    // grouping off.
    EXPECT_EQ(UtilNumber::numberFormat(1234.5, 2, ".", ","), "1,234.50");
    EXPECT_EQ(UtilNumber::numberFormat(1234.5, 2, ",", ""), "1234,50");
}

// An odd character left over by PAD_BOTH goes to the right: "5" to length 4 needs three, one
// before and two after. Whole pads are added until the length is reached, so "ab" takes "5"
// through "ab5" to "abab5". An empty pad or an unknown kind returns the text unchanged.
TEST(UtilString, PadsEachWay) {
    struct Case {
        const char* text;
        size_t length;
        const char* pad;
        const char* kind;
        const char* expected;
    } cases[] = {
        {"5", 3, "0", UtilString::PAD_LEFT, "005"},
        {"5", 3, "*", UtilString::PAD_BOTH, "*5*"},
        {"5", 4, "*", UtilString::PAD_BOTH, "*5**"},
        {"5", 3, "0", UtilString::PAD_RIGHT, "500"},
        {"5", 4, "ab", UtilString::PAD_LEFT, "abab5"}, // overshoots, never cut
        {"12345", 3, "0", UtilString::PAD_LEFT, "12345"},
        {"5", 3, "", UtilString::PAD_LEFT, "5"},
        {"5", 3, "0", "sideways", "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilString::pad(c.text, c.length, c.pad, c.kind), c.expected) << c.text;
}

// With the last argument true the groups are counted from the end, as for thousands, so the short
// group comes first; otherwise it comes last. The defaults are groups of five joined by "-". Text
// that divides evenly gets no separator at its edge.
TEST(UtilString, WordwrapBreaksForwardAndBackward) {
    EXPECT_EQ(UtilString::wordwrap("1234", 3, ".", true), "1.234");
    EXPECT_EQ(UtilString::wordwrap("1234567", 3, ".", true), "1.234.567");
    EXPECT_EQ(UtilString::wordwrap("123", 3, ".", true), "123");
    EXPECT_EQ(UtilString::wordwrap("abcdefghijk"), "abcde-fghij-k");
    EXPECT_EQ(UtilString::wordwrap("abcdefghij"), "abcde-fghij");
}

TEST(UtilUint, ColourTextsBothWays) {
    EXPECT_EQ(UtilUint::toRGBHex(255), "0x0000ff");
    EXPECT_EQ(UtilUint::toRGBHex(0), "0x000000");
    EXPECT_EQ(UtilUint::toRGBHex(0xABCDEF, false), "abcdef");
    // Six digits is a minimum width: a larger number keeps all its digits and is not masked down
    // to a colour.
    EXPECT_EQ(UtilUint::toRGBHex(0x1234567), "0x1234567");

    // Hex text needs its 0x prefix; bare digits are read as decimal, so "16746496" is 0xFF8800.
    // Missing, empty or unreadable input gives 0, which cannot be told from black.
    struct Case {
        Value colour;
        uint32_t expected;
    } cases[] = {
        {Value("0xff8800"), 0xFF8800},
        {Value("0xFF8800"), 0xFF8800},
        {Value("16746496"), 0xFF8800},
        {Value(16746496), 0xFF8800},
        {Value(), 0},
        {Value(""), 0},
        {Value("rosa"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilUint::toColor(c.colour), c.expected) << c.colour.asText();
    EXPECT_EQ(UtilUint::toColor(Value(UtilUint::toRGBHex(0x123456))), 0x123456u);
}

// Values in the result come from the first record: "2.0" matches 2, and the result holds the
// number 2. By key, a member of the second counts when its value is not null, so 0 is enough to
// keep "b" while the null drops "c".
TEST(UtilObject, GetIntersectByKindAndMissingSides) {
    Value first = Value::object({{"a", 1}, {"b", 2}, {"c", "x"}});
    struct Case {
        const char* name;
        Value second;
        const char* kind;
        Value expected;
    } cases[] = {
        {"assoc converts numbers and texts", Value::object({{"a", "1"}, {"b", 3}}),
         UtilObject::ANALIZE_ASSOC, Value::object({{"a", 1}})},
        {"assoc compares texts", Value::object({{"c", "x"}, {"b", "2.0"}}),
         UtilObject::ANALIZE_ASSOC, Value::object({{"b", 2}, {"c", "x"}})},
        {"key takes present values", Value::object({{"b", 0}, {"c", nullptr}}),
         UtilObject::ANALIZE_KEY, Value::object({{"b", 2}})},
        {"second missing", Value(), UtilObject::ANALIZE_ASSOC, Value::object()},
        {"nothing shared", Value::object({{"z", 1}}), UtilObject::ANALIZE_KEY, Value::object()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilObject::getIntersect(first, c.second, c.kind), c.expected) << c.name;
    // A missing first record gives an empty record too, not a missing value.
    EXPECT_EQ(UtilObject::getIntersect(Value(), first), Value::object());
    EXPECT_TRUE(UtilObject::checkIntersect(first, Value::object({{"a", 1}})));
    EXPECT_FALSE(UtilObject::checkIntersect(first, Value::object({{"a", 5}})));
}

// The kind is checked only while going through the first record's members. One member is enough to
// raise the error even though the second record is empty; with no members the wrong kind passes
// unnoticed.
TEST(UtilObject, GetIntersectRefusesOtherKindsOnlyWithMembers) {
    try {
        UtilObject::getIntersect(Value::object({{"a", 1}}), Value::object(), "Outro");
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "Tipo de analize: Outro. Não suportado.");
    }
    EXPECT_EQ(UtilObject::getIntersect(Value::object(), Value::object(), "Outro"), Value::object());
}

TEST(UtilObject, KeyIntersectionLogsTheMatchedValues) {
    LogCapture log;
    UtilObject::getIntersect(Value::object({{"a", 1}}), Value::object({{"a", "valor"}}),
                             UtilObject::ANALIZE_KEY);
    // The logged value is the second record's "valor", not the 1 that goes into the result.
    EXPECT_EQ(log.lines, std::vector<std::string>{"valor"});
}

TEST(UtilObject, ConcatAndCount) {
    // On a shared key the second record's value wins, but the key keeps its place from the first,
    // so the order stays a, b.
    Value joined =
        UtilObject::concat(Value::object({{"a", 1}, {"b", 2}}), Value::object({{"b", 3}}));
    EXPECT_EQ(joined, Value::object({{"a", 1}, {"b", 3}}));
    EXPECT_EQ(joined.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(UtilObject::numElements(joined), 2u);
    EXPECT_EQ(UtilObject::numElements(Value()), 0u);
}

TEST(Util, CloneObjectSharesNestedRecords) {
    Value inner = Value::object({{"x", 1}});
    Value original = Value::object({{"inner", inner}, {"n", 1}});
    Value copy = Util::cloneObject(original);
    // Only the top level is copied. The nested record is the same one in both, so this change
    // shows in the original, while the new "n" below stays in the copy.
    copy.get("inner").set("x", 2);
    copy.set("n", 5);
    EXPECT_EQ(original.get("inner").get("x").asInt(), 2);
    EXPECT_EQ(original.get("n").asInt(), 1);
}

// Each unit wraps at the next larger one even when that one is not in the format: 6000000 ms is
// 100 minutes and "m" shows 40. Fractions of a second are cut, so 59999 gives 59. Of the other
// characters only the colon is kept, so "hx-m" prints hours and minutes joined.
TEST(Util, ClockTexts) {
    struct Case {
        const char* format;
        uint64_t ms;
        const char* expected;
    } cases[] = {
        {"m:s", 65000, "01:05"},   {"h:m:s", 3723000, "01:02:03"}, {"s", 59999, "59"},
        {"m:s", 3600000, "00:00"}, {"hx-m", 7200000, "0200"},      {"m", 6000000, "40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::clock(c.format, c.ms), c.expected) << c.format << " " << c.ms;
}

TEST(Util, GlobalScaleMultipliesUpTheTree) {
    auto parent = std::make_shared<platform::Sprite>();
    auto child = std::make_shared<platform::Sprite>();
    parent->addChild(child);
    parent->setScaleX(-0.5);
    parent->setScaleY(3);
    child->setScaleX(2);
    child->setScaleY(0.5);
    // Each axis is multiplied separately: -0.5 * 2 = -1 and 3 * 0.5 = 1.5. Passing true drops the
    // sign, and with it the mirroring.
    EXPECT_EQ(Util::getGlobalScale(child.get()), (platform::Point{-1, 1.5}));
    EXPECT_EQ(Util::getGlobalScale(child.get(), true), (platform::Point{1, 1.5}));
}

TEST(Util, RandomArraySpreadsOneIndexPerBucket) {
    // A fixed seed makes the 50 rounds the same on every run, so a failure can be repeated.
    platform::Random::global().reseed(7);
    for (int round = 0; round < 50; ++round) {
        // Eleven numbers in three buckets are 3 wide, starting at 0, 3 and 6. The last bucket
        // moves up by the remainder of 2 to cover 8 to 10, so 6 and 7 are not picked.
        std::vector<int> picks = Util::random_array(0, 10, 3); // n = 11, q = 3, last + 2
        ASSERT_EQ(picks.size(), 3u);
        EXPECT_GE(picks[0], 0);
        EXPECT_LE(picks[0], 2);
        EXPECT_GE(picks[1], 3);
        EXPECT_LE(picks[1], 5);
        EXPECT_GE(picks[2], 8);
        EXPECT_LE(picks[2], 10);
    }
    // With as many picks as numbers each bucket is 1 wide, which leaves nothing to chance.
    EXPECT_EQ(Util::random_array(0, 3, 4), (std::vector<int>{0, 1, 2, 3}));
}

TEST(Util, SetAsBitmapReachesEveryObjectInside) {
    auto root = std::make_shared<platform::Sprite>();
    auto child = std::make_shared<platform::Sprite>();
    auto grandchild = std::make_shared<platform::Sprite>();
    root->addChild(child);
    child->addChild(grandchild);
    Util::optimizeAsset(root);
    EXPECT_TRUE(root->cacheAsBitmap());
    // Two levels down, so this holds only if the call goes on through the children's own children.
    EXPECT_TRUE(grandchild->cacheAsBitmap());
    Util::optimizeAsset(nullptr); // nothing to do
}

TEST(Util, PrintRWritesOneLinePerKeyAtItsDepth) {
    LogCapture log;
    Util::print_r(Value::object({{"a", 1}, {"b", Value::object({{"c", "x"}})}, {"d", true}}));
    // A nested record is first written whole on its own line, then its members follow one tab
    // deeper.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"number [a] => 1", "object [b] => {\"c\":\"x\"}",
                                                   "\tstring [c] => x", "boolean [d] => true"}));
    log.lines.clear();
    // A value that is not a record has no keys, so nothing is written.
    Util::print_r(Value(5));
    EXPECT_TRUE(log.lines.empty());
}

TEST(Util, LogTargets) {
    LogCapture log;
    Util::log(Util::LOG_LOCAL, {Value("a"), Value(1)});
    Util::log("other", {Value("b")});
    // The values of one call are joined by a comma into a single line, and an unknown target is
    // ignored without an error.
    EXPECT_EQ(log.lines, std::vector<std::string>{"a,1"});
}

TEST(Js, OutsideAPageNothingIsWrittenOrCalled) {
    LogCapture log;
    // Holds only while no page is set, so a test that sets one must take it away again.
    ASSERT_FALSE(engine::Js::available());
    engine::Js::call("console.log", {Value("x")});
    engine::Js::windowOpen("http://example.invalid/");
    Util::log(Util::LOG_WEB, {Value("y")});
    EXPECT_TRUE(log.lines.empty());
}

TEST(Js, WithAPageEachCallIsLoggedAndHandedOver) {
    LogCapture log;
    std::vector<std::pair<std::string, Value>> calls;
    engine::Js::setPage([&](const std::string& f, const Value& v) { calls.emplace_back(f, v); });
    engine::Js::vistrelWindowOpen("a.html");
    engine::Js::call("f", {Value(1), Value("b")});
    Util::log(Util::LOG_ALL, {Value("o"), Value("i")});
    // The page function holds a reference to the local `calls`, so it is removed before the test
    // ends, and before the ASSERT below, which could leave the test early.
    engine::Js::setPage(nullptr);

    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, "vistrelWindowOpen");
    // This call hands over a record with a default size of 800 by 500, whereas Js::call() hands
    // over its arguments as a list.
    EXPECT_EQ(calls[0].second, Value::object({{"url", "a.html"}, {"width", 800}, {"height", 500}}));
    EXPECT_EQ(calls[1].second, Value::list({Value(1), Value("b")}));
    EXPECT_EQ(calls[2].first, "console.log");
    // For the page the logged values are run together as "oi", while the local line joins them
    // with a comma. LOG_ALL writes to the page first, so "o,i" is the last line.
    EXPECT_EQ(calls[2].second, Value::list({Value("oi")}));
    EXPECT_EQ(
        log.lines,
        (std::vector<std::string>{
            "JS CHAMANDO OBJ: vistrelWindowOpen, {\"url\":\"a.html\",\"width\":800,\"height\":500}",
            "JS CHAMANDO ARRAY: f, 1,b", "JS CHAMANDO ARRAY: console.log, oi", "o,i"}));
}
