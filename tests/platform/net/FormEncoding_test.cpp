// Form fields as the server's scripts read them: escaping, list members as name[] pairs,
// text forms of numbers and booleans, member order.
#include "platform/Errors.h"
#include "platform/net/FormEncoding.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Compares the text that escape and encode produce with exact expected strings. One test escapes
// single strings, one encodes an object that mixes text, numbers, a boolean and lists, and one
// covers empty, none and non-object values. The tests share no state.
TEST(FormEncoding, EscapesWhatIsNotPlain) {
    const std::pair<const char*, const char*> cases[] = {
        {"abcXYZ019-._*", "abcXYZ019-._*"},     {"Ana Maria", "Ana+Maria"},
        {"a&b=c+d", "a%26b%3Dc%2Bd"},           {"coração", "cora%C3%A7%C3%A3o"},
        {"100%/?#[]", "100%25%2F%3F%23%5B%5D"}, {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FormEncoding::escape(in), out) << in;
}

TEST(FormEncoding, ListsBecomeRepeatedBracketPairsInMemberOrder) {
    // The number in prizes is written as text like the string beside it. The empty list vazia adds
    // no pair at all, so the result ends at ativo=true with no trailing ampersand.
    Value fields = Value::object({{"nome", "Zé"},
                                  {"prizes", Value::list({"a&b", 2})},
                                  {"idade", 7},
                                  {"nota", 2.5},
                                  {"ativo", true},
                                  {"vazia", Value::list()}});
    EXPECT_EQ(FormEncoding::encode(fields),
              "nome=Z%C3%A9&prizes%5B%5D=a%26b&prizes%5B%5D=2&idade=7&nota=2.5&ativo=true");
}

TEST(FormEncoding, EmptyOrNoneIsNoFieldAndOtherValuesAreRefused) {
    EXPECT_EQ(FormEncoding::encode(Value::object()), "");
    EXPECT_EQ(FormEncoding::encode(Value()), "");
    EXPECT_THROW(FormEncoding::encode(Value::list({1})), ArgumentError);
    EXPECT_THROW(FormEncoding::encode(Value("a=b")), ArgumentError);
}

} // namespace
