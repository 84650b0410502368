// Tests of JSON reading and writing: round trips, the kind of numbers, order of members
// and the errors of malformed text.
#include "platform/Errors.h"
#include "platform/dyn/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using platform::ArgumentError;
using platform::Value;

// Runs JSON texts through Value::parseJson and toJson, with one table of texts that must survive
// and one of texts that must be refused. A row of the first table is read, written, read again and
// written again, so both directions have to agree. A row of the second must throw ArgumentError
// with the byte offset in its message. The single tests around them cover the kind of numbers,
// values that JSON has no form for, cycles, indentation and depth.
struct RoundTripCase {
    const char* name;
    std::string text;    // read this
    std::string written; // and expect this back in compact form
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the struct.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(JsonRoundTrip, ReadsAndWritesBack) {
    const RoundTripCase& c = GetParam();
    Value v = Value::parseJson(c.text);
    EXPECT_EQ(v.toJson(), c.written);
    // What is written reads back to the same content and the same text.
    Value again = Value::parseJson(v.toJson());
    // Equality takes 3 and 3.0 as the same content, so it would miss an integer that came back as
    // a real. The text comparison after it catches that.
    EXPECT_EQ(again, v);
    EXPECT_EQ(again.toJson(), c.written);
}

// Reals keep a fraction or an exponent when written, so 1e2 becomes 100.0 and reads back as a
// real. 9223372036854775808 is one above the largest int64 and turns real. A repeated key keeps
// its first place and takes the last value. The row names become test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonRoundTrip,
    ::testing::Values(
        RoundTripCase{"null", "null", "null"},
        RoundTripCase{"booleans", "[true,false]", "[true,false]"},
        RoundTripCase{"integer", "10", "10"}, RoundTripCase{"negativeInteger", "-7", "-7"},
        RoundTripCase{"real", "2.5", "2.5"}, RoundTripCase{"realIntegral", "3.0", "3.0"},
        RoundTripCase{"realExponent", "1e2", "100.0"}, RoundTripCase{"realTenth", "0.1", "0.1"},
        RoundTripCase{"int64Max", "9223372036854775807", "9223372036854775807"},
        RoundTripCase{"int64Min", "-9223372036854775808", "-9223372036854775808"},
        RoundTripCase{"beyondInt64", "9223372036854775808", "9.223372036854776e+18"},
        RoundTripCase{"beyondUint64", "123456789012345678901234", "1.2345678901234569e+23"},
        RoundTripCase{"text", R"("ação")", R"("ação")"},
        RoundTripCase{"unicodeEscape", R"("a\u00e7\u00e3o \ud83d\ude00")",
                      "\"ação \xF0\x9F\x98\x80\""},
        RoundTripCase{"escapes", R"("aspas \" barra \\ /\n\t\r\b\f")",
                      R"("aspas \" barra \\ /\n\t\r\b\f")"},
        RoundTripCase{"controlCharacter", R"("\u0001")", R"("\u0001")"},
        RoundTripCase{"emptyContainers", R"({"o":{},"l":[]})", R"({"o":{},"l":[]})"},
        RoundTripCase{"memberOrder", R"({"z":1,"a":2,"m":3})", R"({"z":1,"a":2,"m":3})"},
        RoundTripCase{"repeatedKey", R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        RoundTripCase{"nested",
                      R"( { "user": {"id": 1, "name": "Júlia", "palette": ["0xFF0000", "0x00ff00"]},
                            "items": [ {"alias": "saia", "price": 5}, [1, [2.5, null]] ] } )",
                      R"({"user":{"id":1,"name":"Júlia","palette":["0xFF0000","0x00ff00"]},)"
                      R"("items":[{"alias":"saia","price":5},[1,[2.5,null]]]})"},
        RoundTripCase{"byteOrderMark", "\xEF\xBB\xBF[1]", "[1]"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(JsonNumbers, IntegersStayIntegersAndRealsStayReals) {
    // The spelling decides the kind, not the amount: a point or an exponent makes a real, as in
    // 3e0. Integers one step outside int64, at either end, become reals too.
    Value v = Value::parseJson(R"({"i": 3, "r": 3.0, "e": 3e0})");
    EXPECT_TRUE(v.get("i").isInteger());
    EXPECT_TRUE(v.get("r").isReal());
    EXPECT_TRUE(v.get("e").isReal());
    EXPECT_TRUE(Value::parseJson("9223372036854775808").isReal());
    EXPECT_TRUE(Value::parseJson("-9223372036854775809").isReal());
}

TEST(JsonWriting, ValuesThatJsonCannotHold) {
    Value v = Value::list({std::nan(""), HUGE_VAL, -HUGE_VAL});
    EXPECT_EQ(v.toJson(), "[null,null,null]");

    // Bytes that are no UTF-8 (a blob column read as text) do not stop the writer.
    EXPECT_EQ(Value(std::string("a\xFF"
                                "b"))
                  .toJson(),
              "\"a\xEF\xBF\xBD"
              "b\"");

    Value cycle = Value::object();
    // The object now holds a list that holds the object. Writing has to notice this and throw,
    // since following it would not end.
    cycle.set("me", Value::list({cycle}));
    EXPECT_THROW(cycle.toJson(), ArgumentError);
    // Members are shared, not copied, so the loop has to be cut by hand for its memory to be
    // released.
    cycle.remove("me");

    // A record reached twice is no cycle.
    Value shared = Value::object({{"x", 1}});
    // The shared record is written out in full both times, so the text no longer shows that it was
    // one.
    EXPECT_EQ(Value::list({shared, shared}).toJson(), R"([{"x":1},{"x":1}])");
}

TEST(JsonWriting, Indented) {
    Value v = Value::object({{"a", 1}, {"b", Value::list({true})}});
    EXPECT_EQ(v.toJson(2), "{\n  \"a\": 1,\n  \"b\": [\n    true\n  ]\n}");
}

struct MalformedCase {
    const char* name;
    std::string text;
    std::string position; // the message must name where the fault is
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(JsonMalformed, ThrowsArgumentErrorWithPositionAndReason) {
    const MalformedCase& c = GetParam();
    // Not throwing reaches FAIL, and an exception of another type passes the handler and fails the
    // test as well.
    try {
        Value::parseJson(c.text);
        FAIL() << "parsed: " << c.text;
    } catch (const ArgumentError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("malformed JSON"), std::string::npos) << message;
        EXPECT_NE(message.find(c.position), std::string::npos) << message;
        // The message must be in the platform's own words, without the prefix of the parser's
        // exception.
        EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
    }
}

// Offsets count bytes from 0, and text that stops too early is reported at its length: "[1, 2" has
// five bytes and gives 5. A fault in a number can be reported at its last digit, as 5 for
// "[1e400]". In the deepest row, offset 512 is the 513th bracket, the first one over the limit.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonMalformed,
    ::testing::Values(MalformedCase{"empty", "", "byte offset 0"},
                      MalformedCase{"blank", "   ", "byte offset 3"},
                      MalformedCase{"badLiteral", "[tru]", "byte offset 4"},
                      MalformedCase{"unclosedList", "[1, 2", "byte offset 5"},
                      MalformedCase{"unclosedObject", R"({"a": 1)", "byte offset 7"},
                      MalformedCase{"trailingComma", "[1,]", "byte offset 3"},
                      MalformedCase{"missingColon", R"({"a" 1})", "byte offset 5"},
                      MalformedCase{"singleQuotes", "{'a': 1}", "byte offset 1"},
                      MalformedCase{"unquotedKey", "{a: 1}", "byte offset 1"},
                      MalformedCase{"trailingText", "[1] x", "byte offset 4"},
                      MalformedCase{"twoValues", "1 2", "byte offset 2"},
                      MalformedCase{"unterminatedText", R"(["abc)", "byte offset 5"},
                      MalformedCase{"rawNewlineInText", "[\"a\nb\"]", "byte offset 3"},
                      MalformedCase{"badEscape", R"(["\x"])", "byte offset 3"},
                      MalformedCase{"loneSurrogate", R"(["\ud83d"])", "byte offset 8"},
                      MalformedCase{"badUtf8", "[\"\xFF\"]", "byte offset 2"},
                      MalformedCase{"leadingZero", "012", "byte offset 2"},
                      MalformedCase{"bareMinus", "-", "byte offset 1"},
                      MalformedCase{"comment", "[1] // note", "byte offset 4"},
                      MalformedCase{"nan", "NaN", "byte offset 0"},
                      MalformedCase{"realOverflow", "[1e400]", "byte offset 5"},
                      MalformedCase{"tooDeep", std::string(600, '[') + std::string(600, ']'),
                                    "byte offset 512: nesting deeper than 512 levels"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(JsonMalformed, DeepButAllowedNestingReads) {
    Value v = Value::parseJson(std::string(500, '[') + std::string(500, ']'));
    int depth = 0;
    // The innermost list is empty, so at(0) gives none there, which is no list and ends the count.
    for (Value cur = v; cur.isList(); cur = cur.at(0))
        ++depth;
    EXPECT_EQ(depth, 500);
}
