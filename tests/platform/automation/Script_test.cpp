// Parsing of scripts: every command, comments, and syntax errors that name the line.
#include "platform/automation/Script.h"
#include "platform/display/DisplayEvents.h"

#include <gtest/gtest.h>

using namespace platform;
using K = ScriptCommand::Kind;

namespace {

// Feeds text to Script::parse and paths to Script::load, then checks the resulting commands or the
// message of the error thrown. No command is run here: a named point stays a name, while defaults
// and limits for times are already settled by the parser. One ScriptCommand struct serves all
// commands, so the kind decides which fields have a meaning; file, for instance, holds a path for
// screenshot and dump but the text for type. Bad syntax raises ScriptSyntaxError, and a source
// that cannot be read raises IOError.
TEST(Script, ParsesEveryCommand) {
    Script s = Script::parse("# a comment line\n"
                             "\n"
                             "wait 250   # wait a bit\n"
                             "until state\n"
                             "until state MapState\n"
                             "until scene Praia within 5000\n"
                             "until window within 100\n"
                             "tap 10 20.5\n"
                             "press @botao\n"
                             "release -1 2\n"
                             "move @x\n"
                             "drag 1 2 @alvo\n"
                             "drag @a 3 4 800\n"
                             "key back\n"
                             "key menu\n"
                             "key 65\n"
                             "background\n"
                             "foreground\n"
                             "screenshot out/a b.png\n"
                             "dump state.json\n"
                             "  quit\r\n",
                             "s.txt");
    const auto& c = s.commands;
    // The text has 21 lines; the comment line and the blank one give no command.
    ASSERT_EQ(c.size(), 19u);
    EXPECT_EQ(c[0].kind, K::Wait);
    EXPECT_EQ(c[0].ms, 250u);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, K::Until);
    EXPECT_EQ(c[1].event, "state");
    // A missing name is an empty string, and a missing limit becomes the default.
    EXPECT_EQ(c[1].name, "");
    EXPECT_EQ(c[1].ms, Script::DEFAULT_UNTIL_MS);
    EXPECT_EQ(c[2].name, "MapState");
    EXPECT_EQ(c[3].name, "Praia");
    EXPECT_EQ(c[3].ms, 5000u);
    // "within" directly after the event kind is read as the keyword, not as the name to wait for.
    EXPECT_EQ(c[4].name, "");
    EXPECT_EQ(c[4].ms, 100u);
    EXPECT_EQ(c[5].kind, K::Tap);
    EXPECT_DOUBLE_EQ(c[5].p1.x, 10);
    EXPECT_DOUBLE_EQ(c[5].p1.y, 20.5);
    EXPECT_EQ(c[6].kind, K::Press);
    EXPECT_EQ(c[6].p1.name, "botao");
    EXPECT_EQ(c[7].kind, K::Release);
    // Points may be negative, unlike times.
    EXPECT_DOUBLE_EQ(c[7].p1.x, -1);
    EXPECT_EQ(c[8].kind, K::Move);
    EXPECT_EQ(c[9].kind, K::Drag);
    EXPECT_DOUBLE_EQ(c[9].p1.y, 2);
    EXPECT_EQ(c[9].p2.name, "alvo");
    // The time after the second point is optional. The next command gives 800, with the name and
    // the numbers in the opposite order.
    EXPECT_EQ(c[9].ms, Script::DEFAULT_DRAG_MS);
    EXPECT_EQ(c[10].p1.name, "a");
    EXPECT_DOUBLE_EQ(c[10].p2.x, 3);
    EXPECT_EQ(c[10].ms, 800u);
    // A key is given by a known word or directly by its code.
    EXPECT_EQ(c[11].keyCode, Keyboard::BACK);
    EXPECT_EQ(c[12].keyCode, Keyboard::MENU);
    EXPECT_EQ(c[13].keyCode, 65u);
    EXPECT_EQ(c[14].kind, K::Background);
    EXPECT_EQ(c[15].kind, K::Foreground);
    EXPECT_EQ(c[16].kind, K::Screenshot);
    // The file is the rest of the line, so a blank inside a path is kept.
    EXPECT_EQ(c[16].file, "out/a b.png");
    EXPECT_EQ(c[17].kind, K::Dump);
    EXPECT_EQ(c[17].file, "state.json");
    EXPECT_EQ(c[18].kind, K::Quit);
    // The last line is indented and ends in a carriage return; neither becomes part of the
    // command.
    EXPECT_EQ(c[18].line, 21);
    EXPECT_EQ(s.where(c[18]), "s.txt:21");
}

TEST(Script, TypeTakesTheRestOfTheLineWithItsBlanks) {
    // Blanks before the text and between it and the comment are dropped, while those between words
    // stay. So the second line gives exactly "Maria da Silva".
    Script s =
        Script::parse("type ana\ntype  Maria da Silva  # the child's name\ntype açaí é\n", "s.txt");
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].kind, K::Type);
    EXPECT_EQ(s.commands[0].file, "ana");
    EXPECT_EQ(s.commands[1].file, "Maria da Silva");
    EXPECT_EQ(s.commands[2].file, "açaí é");
}

TEST(Script, SyntaxErrorsNameTheFileAndLine) {
    // The second text of each pair is only the beginning of the message, so a case may leave out
    // the rest. The longest time allowed is 3600000 ms, one hour. Two kinds of oversized number
    // fail differently: 18446744073709551615 still fits in 64 bits and is refused by the limit,
    // while the 23 digits of the next case do not fit and are refused as not being a whole number.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\n# fine\ntapp 1 2\n", "play.txt:3: unknown command 'tapp'"},
        {"wait\n", "play.txt:1: wait: missing MS"},
        {"wait 1.5\n", "play.txt:1: wait: MS must be a whole number of ms, not '1.5'"},
        {"wait -4\n", "play.txt:1: wait: MS must be a whole number"},
        {"wait 10 20\n", "play.txt:1: wait: unexpected '20'"},
        {"until\n", "play.txt:1: until: missing KIND"},
        {"until state X within\n", "play.txt:1: until: missing MS"},
        {"until state X within soon\n", "play.txt:1: until: MS must be a whole number"},
        {"until state X Y\n", "play.txt:1: until: expected 'within MS', not 'Y'"},
        {"tap\n", "play.txt:1: tap: missing a point"},
        {"tap 10\n", "play.txt:1: tap: missing a point"},
        {"tap ten 20\n", "play.txt:1: tap: a point must be 'X Y' or '@NAME'"},
        {"tap @\n", "play.txt:1: tap: '@' needs an instance name"},
        {"tap @a 5\n", "play.txt:1: tap: unexpected '5'"},
        {"tap @a..b\n", "play.txt:1: tap: '@a..b' has an empty step in its path"},
        {"tap @.a\n", "play.txt:1: tap: '@.a' has an empty step in its path"},
        {"move @a.\n", "play.txt:1: move: '@a.' has an empty step in its path"},
        {"drag 1 2\n", "play.txt:1: drag: missing the end point"},
        {"key\n", "play.txt:1: key: missing the key"},
        {"key home\n", "play.txt:1: key: unknown key 'home'"},
        {"quit now\n", "play.txt:1: quit: unexpected 'now'"},
        {"screenshot   # no file\n", "play.txt:1: screenshot: missing FILE"},
        {"type   # nothing\n", "play.txt:1: type: missing TEXT"},
        // Numbers whose end time would wrap or that would never end.
        {"wait 18446744073709551615\n", "play.txt:1: wait: MS must be at most 3600000"},
        {"wait 99999999999999999999999\n", "play.txt:1: wait: MS must be a whole number"},
        {"until state X within 3600001\n", "play.txt:1: until: MS must be at most 3600000"},
        {"drag 1 2 3 4 18446744073709551615\n", "play.txt:1: drag: MS must be at most"},
        // Points beyond any screen, which no conversion to pixels could hold.
        {"tap 1e308 1e308\n", "play.txt:1: tap: a point must be 'X Y' or '@NAME', not '1e308'"},
        {"move 10 -100001\n", "play.txt:1: move: a point must be 'X Y' or '@NAME'"},
    };
    for (auto [text, expected] : cases) {
        try {
            Script::parse(text, "play.txt");
            // Reached only when parse did not throw. It records the failure without leaving the
            // loop, so the remaining cases are still checked.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ScriptSyntaxError& e) {
            // The message is cut to the length of the expected text before comparing, which makes
            // this a test of its beginning; the whole message is shown on failure.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(expected).size()), expected)
                << e.what();
        }
    }
}

TEST(Script, ACommentNeedsABlankBeforeIt) {
    Script s = Script::parse("screenshot shot#1.png\ntap @a#b # comment\n", "s.txt");
    ASSERT_EQ(s.commands.size(), 2u);
    // A '#' inside a word belongs to the word, so file and instance names may contain it.
    EXPECT_EQ(s.commands[0].file, "shot#1.png");
    EXPECT_EQ(s.commands[1].p1.name, "a#b");
}

TEST(Script, LoadingAMissingFileOrAFolderIsAnIOError) {
    EXPECT_THROW(Script::load("/nonexistent/script.txt"), IOError);
    // A try block instead of EXPECT_THROW, because the message matters too: a folder must be
    // reported as such and not just as unreadable.
    try {
        Script::load(PIRULANDA_TEST_DATA);
        ADD_FAILURE() << "a folder was read as a script";
    } catch (const IOError& e) {
        EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
    }
}

TEST(Script, ADeviceThatNeverEndsIsRefusedNotReadWhole) {
    try {
        // The device gives zero bytes without end, so the limit has to apply while reading;
        // waiting for the end of the file first would never return.
        Script::load("/dev/zero");
        ADD_FAILURE() << "read as a script";
    } catch (const IOError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than 1 MB"), std::string::npos) << e.what();
    }
}

TEST(Script, AByteOrderMarkIsNotPartOfTheFirstCommand) {
    // The three bytes in front are the UTF-8 byte order mark. If they stayed, the first word would
    // not be "wait" and the line would be an unknown command.
    Script s = Script::parse("\xEF\xBB\xBFwait 10\nquit\n", "bom.txt");
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_EQ(s.commands[0].ms, 10u);
}

TEST(Script, AHugeTokenIsShownShortInTheMessage) {
    // 50 * 1048576 = 52428800 bytes; with the four of "tapp" in front, the message must report
    // 52428804.
    std::string token(50u << 20, 'x');
    try {
        Script::parse("tapp" + token + "\n", "big.txt");
        ADD_FAILURE() << "accepted";
    } catch (const ScriptSyntaxError& e) {
        std::string message = e.what();
        // The message is to stay short however long the token is, and still tell its real size.
        EXPECT_LT(message.size(), 200u);
        EXPECT_NE(message.find("(52428804 bytes)"), std::string::npos) << message;
    }
    // A name is cut between characters, never inside one.
    EXPECT_EQ(Script::shown(std::string(39, 'a') + "ção" + std::string(10, 'b')),
              std::string(39, 'a') + "... (54 bytes)");
    // Text that is short enough comes back unchanged, with no byte count. In the case before, the
    // count is 39 + 5 + 10 = 54, since "ç" and "ã" take two bytes each; cutting after 40 bytes
    // would have split the "ç", so only the 39 letters are kept.
    EXPECT_EQ(Script::shown("curto"), "curto");
}

} // namespace
