// The program's command line: every option of the contract, and the faults that end with 2.
#include "platform/Errors.h"
#include "platform/automation/CommandLine.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// With no arguments the parser must return normally, not throw. The seed and the preview are
// optionals, so "not given" stays apart from any value that was given, a seed of 0 included.
TEST(CommandLine, DefaultsNeedNoArguments) {
    ProgramOptions o = parseCommandLine(std::vector<std::string>{});
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.windowWidth, 1088);
    EXPECT_EQ(o.windowHeight, 680);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_TRUE(o.scriptFile.empty());
    EXPECT_TRUE(o.traceFile.empty());
    EXPECT_FALSE(o.preview.has_value());
    EXPECT_TRUE(o.server.empty()); // offline
}

// All these options go in one call, so an option that took too few or too many arguments would
// upset its neighbours. The lone "-" after --trace counts as a value, although it begins with a
// dash, and the server address keeps its final slash.
TEST(CommandLine, ReadsEveryOption) {
    ProgramOptions o = parseCommandLine(std::vector<std::string>{
        "--app", "/a", "--storage", "/s", "--headless", "--script", "play.txt", "--trace", "-",
        "--seed", "12345678901", "--log", "debug.log", "--window", "1280x800", "--fullscreen",
        "--server", "http://127.0.0.1:8090/"});
    EXPECT_EQ(o.appDir, "/a");
    EXPECT_EQ(o.storageDir, "/s");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptFile, "play.txt");
    EXPECT_EQ(o.traceFile, "-");
    // This seed is above 4294967295, so reading it through a 32-bit number would change it and
    // fail here.
    EXPECT_EQ(o.seed, 12345678901u);
    EXPECT_EQ(o.logFile, "debug.log");
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 800);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.server, "http://127.0.0.1:8090/");
}

// --preview takes two values in a fixed order, the library and then the class. The --frame,
// --scale and --out that follow fill the same preview record.
TEST(CommandLine, ReadsThePreview) {
    ProgramOptions o = parseCommandLine(
        std::vector<std::string>{"--preview", "assets/character", "CharacterView", "--frame",
                                 "andar", "--scale", "2.5", "--out", "c.png"});
    // Stops the test when there is no preview, because the checks below look inside the optional.
    ASSERT_TRUE(o.preview.has_value());
    EXPECT_EQ(o.preview->library, "assets/character");
    EXPECT_EQ(o.preview->className, "CharacterView");
    EXPECT_EQ(o.preview->frame, "andar");
    EXPECT_DOUBLE_EQ(o.preview->scale, 2.5);
    EXPECT_EQ(o.preview->out, "c.png");
}

// "--preview --help" lacks both of its values and would be a fault by itself; a request for help
// has to win over that fault.
TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_TRUE(parseCommandLine(std::vector<std::string>{"--help"}).help);
    EXPECT_TRUE(parseCommandLine(std::vector<std::string>{"--preview", "--help"}).help);
    EXPECT_TRUE(parseCommandLine(std::vector<std::string>{"--version"}).version);
}

// Each row must throw an ArgumentError whose text contains the given part. The wording around that
// part is free to change.
TEST(CommandLine, BadArgumentsAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* messagePart;
    };
    // The rows sit on the edges of the rules: an option name is not taken as the value of
    // --script, while "-3" does reach --seed and is refused there. 9223372036854775808 is exactly
    // 2^63, the first seed too large, and "0x680" has the right form but a width of zero.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--script"}, "--script needs a value"},
        {{"--script", "--headless"}, "--script needs a value"},
        {{"--seed", "abc"}, "--seed needs a whole number"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        // The trace records a seed as a signed number: a larger one could not be replayed.
        {{"--seed", "9223372036854775808"}, "--seed needs a whole number below 2^63"},
        {{"--window", "1088"}, "--window needs a size"},
        {{"--window", "0x680"}, "--window needs a size"},
        {{"--window", "10x10x10"}, "--window needs a size"},
        {{"--preview", "lib"}, "--preview needs LIBRARY and CLASS"},
        {{"--preview", "lib", "Class"}, "--preview needs --out"},
        {{"--preview", "lib", "C", "--out", "o.png", "--scale", "0"},
         "--scale needs a number above 0"},
        {{"--out", "o.png"}, "belong to --preview"},
        // An empty folder or file name would silently mean the default.
        {{"--storage", ""}, "--storage needs a file or folder, not ''"},
        {{"--app", ""}, "--app needs a file or folder"},
        {{"--script", ""}, "--script needs a file or folder"},
        {{"--trace", ""}, "--trace needs a file or folder"},
        {{"--log", ""}, "--log needs a file or folder"},
        {{"--server"}, "--server needs a value"},
        {{"--server", "127.0.0.1:8090"}, "--server needs an http:// or https:// address"},
        {{"--server", "file:///etc"}, "--server needs an http:// or https:// address"},
    };
    for (const Case& c : cases) {
        // A row that is wrongly accepted is recorded and the loop goes on. An exception of another
        // type is not caught here, so it fails the test and leaves the later rows unrun.
        try {
            parseCommandLine(c.args);
            ADD_FAILURE() << "accepted: " << testing::PrintToString(c.args);
        } catch (const ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos)
                << e.what() << " for " << testing::PrintToString(c.args);
        }
    }
}

} // namespace
