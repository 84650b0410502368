// Tests of the dynamic record: shared objects and lists, member order, copies, equality
// and the conversions of a dynamic language.
#include "platform/Errors.h"
#include "platform/dyn/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::IllegalOperationError;
using platform::Value;

// Pins down how Value behaves as a handle: objects and lists are shared between holders, while
// plain values are independent. The copy tests build on that, setting cloneObject, which copies
// one level, against deepCopy, which copies the whole graph. Member and item tests then fix order,
// growth and the answer to an operation on the wrong kind. A table of conversions closes the file,
// running one value through asBool, asInt, asNumber and asText.
TEST(ValueSharing, AChangeThroughOneHolderIsSeenByAnother) {
    Value player = Value::object({{"name", "Ana"}, {"stars", 3}});
    Value screenCopy = player; // a screen keeps the record it was handed
    screenCopy.set("stars", 8);
    EXPECT_EQ(player.get("stars").asInt(), 8);
    EXPECT_TRUE(player.sameAs(screenCopy));

    Value items = Value::list({1, 2});
    Value holder = Value::object({{"items", items}});
    // get hands out the same list and not a copy, so the push shows up in items, which was put
    // into the holder earlier.
    holder.get("items").push(3);
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(items.at(2).asInt(), 3);
}

TEST(ValueSharing, PlainValuesAreCopied) {
    Value a = "texto";
    Value b = a;
    b = "outro";
    EXPECT_EQ(a.text(), "texto");
}

TEST(ValueCopies, CloneObjectIsOneLevelAndSharesNestedRecords) {
    Value avatar = Value::object({{"hair", 2}});
    Value original = Value::object({{"stars", 1}, {"avatar", avatar}});
    Value clone = original.cloneObject();

    EXPECT_FALSE(clone.sameAs(original));
    clone.set("stars", 99);
    EXPECT_EQ(original.get("stars").asInt(), 1);

    EXPECT_TRUE(clone.get("avatar").sameAs(avatar));
    // The clone has its own members, but the avatar in it is still the original's record, so this
    // write reaches both.
    clone.get("avatar").set("hair", 5);
    EXPECT_EQ(original.get("avatar").get("hair").asInt(), 5);

    // Lists clone the same way: a new outer list around the same items.
    Value list = Value::list({avatar});
    Value listClone = list.cloneObject();
    listClone.push(1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(listClone.at(0).sameAs(avatar));
}

TEST(ValueCopies, DeepCopySharesNothingButKeepsShape) {
    Value shared = Value::object({{"x", 1}});
    // One record is reached by three paths. A copy that simply descended into members would make
    // three of it, so deepCopy has to recognise what it has already copied.
    Value original = Value::object({{"a", shared}, {"b", shared}, {"l", Value::list({shared})}});
    Value copy = original.deepCopy();

    EXPECT_EQ(copy, original);
    EXPECT_FALSE(copy.get("a").sameAs(shared));
    copy.get("a").set("x", 2);
    EXPECT_EQ(shared.get("x").asInt(), 1);
    // What was one record reached twice is still one record in the copy.
    EXPECT_TRUE(copy.get("a").sameAs(copy.get("b")));
    EXPECT_TRUE(copy.get("l").at(0).sameAs(copy.get("a")));

    Value cycle = Value::object();
    // The object is its own member, so a copy without that recognition would not end. The copy's
    // loop must lead to the copy and not back to the original.
    cycle.set("self", cycle);
    Value cycleCopy = cycle.deepCopy();
    EXPECT_TRUE(cycleCopy.get("self").sameAs(cycleCopy));
    EXPECT_FALSE(cycleCopy.sameAs(cycle));
    cycle.remove("self"); // break the cycles so the test does not leak
    cycleCopy.remove("self");
}

TEST(ValueMembers, KeepInsertionOrder) {
    Value v = Value::object();
    for (const char* key : {"zeta", "alfa", "meio", "beta"})
        v.set(key, key);
    v.set("alfa", 2); // replacing keeps the place
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"zeta", "alfa", "meio", "beta"}));
    // The result tells whether the key was there, so the second call gives false.
    EXPECT_TRUE(v.remove("meio"));
    EXPECT_FALSE(v.remove("meio"));
    v.set("meio", 1); // a removed key comes back at the end
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"zeta", "alfa", "beta", "meio"}));
    EXPECT_EQ(v.toJson(), R"({"zeta":"zeta","alfa":2,"beta":"beta","meio":1})");
}

TEST(ValueMembers, ObjectFromMembersWithARepeatedKeyKeepsFirstPlaceAndLastValue) {
    std::vector<std::pair<std::string, Value>> members{{"a", 1}, {"b", 2}, {"a", 3}};
    // This goes through the vector form of object(), where duplicates can arrive in the input; a
    // second "a" replaces the value 1 but not its place.
    Value v = Value::object(std::move(members));
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(v.get("a").asInt(), 3);
}

TEST(ValueMembers, OperationsOnTheWrongKind) {
    // Reading from the wrong kind is quiet and gives none, false or 0. Changing it throws, also
    // between containers: an object takes no push and a list no set.
    Value text = "abc";
    EXPECT_TRUE(text.get("x").isNone());
    EXPECT_FALSE(text.has("x"));
    EXPECT_EQ(text.size(), 0u);
    EXPECT_TRUE(text.at(0).isNone());
    EXPECT_THROW(text.set("x", 1), IllegalOperationError);
    EXPECT_THROW(text.push(1), IllegalOperationError);
    EXPECT_THROW(Value::object().push(1), IllegalOperationError);
    EXPECT_THROW(Value::list().set("x", 1), IllegalOperationError);
    EXPECT_THROW(Value(3).clear(), IllegalOperationError);
}

TEST(ValueItems, GrowInsertRemove) {
    Value l = Value::list({"a"});
    // Writing past the end grows the list: index 3 on one item gives a, none, none, d. Reading
    // past the end, as at(99) does, leaves the size alone.
    l.setAt(3, "d");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_TRUE(l.at(1).isNone());
    EXPECT_TRUE(l.at(99).isNone());
    // The size goes from 4 to 5 here and back to 4 with the first removeAt; index 50 is past the
    // end and changes nothing.
    l.insertAt(0, "z");
    EXPECT_EQ(l.at(0).text(), "z");
    EXPECT_EQ(l.at(1).text(), "a");
    l.removeAt(0);
    l.removeAt(50); // nothing there, nothing removed
    EXPECT_EQ(l.size(), 4u);
    EXPECT_EQ(l.at(0).text(), "a");
    l.clear();
    EXPECT_EQ(l.size(), 0u);
}

TEST(ValueEquality, ContentNumbersAndOrder) {
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(1.5));
    EXPECT_NE(Value(1), Value("1"));
    // As in IEEE arithmetic, NaN differs even from itself.
    EXPECT_NE(Value(std::nan("")), Value(std::nan("")));
    // 2^53 + 1 is no double: a cast to double would call these equal.
    EXPECT_NE(Value(int64_t{9007199254740993}), Value(9007199254740992.0));
    // Member order is kept for writing but does not count in equality; the order of list items
    // does.
    EXPECT_EQ(Value::object({{"a", 1}, {"b", 2}}), Value::object({{"b", 2}, {"a", 1}}));
    EXPECT_NE(Value::list({1, 2}), Value::list({2, 1}));
    EXPECT_NE(Value::object({{"a", 1}}), Value::object({{"a", 1}, {"b", 2}}));
    // A null pointer makes the same empty value as no argument, and that value is distinct from 0.
    EXPECT_EQ(Value(), Value(nullptr));
    EXPECT_NE(Value(), Value(0));
}

struct ConversionCase {
    const char* name;
    Value value;
    bool asBool;
    // Fractions are cut towards zero: 2.5 gives 2 and -2.7 gives -2.
    int64_t asInt;
    double asNumber; // NaN means "is NaN"
    std::string asText;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueConversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversions, AsADynamicLanguageDoes) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    // NaN equals nothing, so a plain comparison would fail even for the right result.
    if (std::isnan(c.asNumber)) {
        EXPECT_TRUE(std::isnan(c.value.asNumber()));
    } else {
        EXPECT_EQ(c.value.asNumber(), c.asNumber);
    }
    EXPECT_EQ(c.value.asText(), c.asText);
}

// NAN without the underscore is a macro from <cmath>.
const double NAN_ = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// Text is false only when empty, so "0" is true although its number is 0. It converts as a whole,
// with blanks around it allowed: " 7 " gives 7, but "12abc" gives NaN and, as an integer, 0.
// Infinity is held at the largest int64. None reads "null" alone but leaves an empty place inside
// a list, as in "1,,b". The real 3.0 reads "3" here, where JSON would write 3.0.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversions,
    ::testing::Values(
        ConversionCase{"none", Value(), false, 0, 0.0, "null"},
        ConversionCase{"true", Value(true), true, 1, 1.0, "true"},
        ConversionCase{"false", Value(false), false, 0, 0.0, "false"},
        ConversionCase{"zero", Value(0), false, 0, 0.0, "0"},
        ConversionCase{"negative", Value(-42), true, -42, -42.0, "-42"},
        ConversionCase{"bigInteger", Value(int64_t{9007199254740993}), true, 9007199254740993,
                       9007199254740992.0, "9007199254740993"},
        ConversionCase{"realHalf", Value(2.5), true, 2, 2.5, "2.5"},
        ConversionCase{"realNegative", Value(-2.7), true, -2, -2.7, "-2.7"},
        ConversionCase{"realIntegral", Value(3.0), true, 3, 3.0, "3"},
        ConversionCase{"realTenth", Value(0.1), true, 0, 0.1, "0.1"},
        ConversionCase{"realZero", Value(0.0), false, 0, 0.0, "0"},
        ConversionCase{"realNaN", Value(NAN_), false, 0, NAN_, "NaN"},
        ConversionCase{"realInfinity", Value(INF), true, std::numeric_limits<int64_t>::max(), INF,
                       "Infinity"},
        ConversionCase{"textEmpty", Value(""), false, 0, 0.0, ""},
        ConversionCase{"textInteger", Value("12"), true, 12, 12.0, "12"},
        ConversionCase{"textBlanks", Value(" 7 "), true, 7, 7.0, " 7 "},
        ConversionCase{"textPlus", Value("+7"), true, 7, 7.0, "+7"},
        ConversionCase{"textReal", Value("12.75"), true, 12, 12.75, "12.75"},
        ConversionCase{"textExponent", Value("1e3"), true, 1000, 1000.0, "1e3"},
        ConversionCase{"textColour", Value("0xFF00ff"), true, 0xFF00FF, 16711935.0, "0xFF00ff"},
        ConversionCase{"textZero", Value("0"), true, 0, 0.0, "0"},
        ConversionCase{"textWord", Value("abc"), true, 0, NAN_, "abc"},
        ConversionCase{"textNumberAndWord", Value("12abc"), true, 0, NAN_, "12abc"},
        ConversionCase{"textInf", Value("inf"), true, 0, NAN_, "inf"},
        ConversionCase{"textDoubleSign", Value("+-3"), true, 0, NAN_, "+-3"},
        ConversionCase{"textAccents", Value("ação"), true, 0, NAN_, "ação"},
        ConversionCase{"object", Value::object({{"a", 1}}), true, 0, NAN_, R"({"a":1})"},
        ConversionCase{"list", Value::list({1, Value(), "b"}), true, 0, NAN_, "1,,b"},
        ConversionCase{"listOfEmptyText", Value::list({""}), true, 0, NAN_, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
