// The pet bath played headless through the built program (bath.txt): the shower refused
// on the dirty puppy, soaping past 70 %, rinsing, drying, a hat and a collar in palette
// colours, the worn collar pressed again taken off, another collar in its colour, and the
// dressed puppy in the result window without stars; "play again" starts a new bath.
#include "ClubRun.h"
#include "platform/dyn/Value.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;
using platform::Value;

using namespace clubrun;

namespace {

// The sounds played and the bath's log lines, in order.
std::vector<std::string> story(const std::vector<Value>& trace) {
    std::vector<std::string> out;
    for (const Value& e : trace) {
        std::string ev = e.get("ev").text();
        if (ev == "sound" && e.get("action").text() == "play" &&
            (e.get("name").text() == "EffectFail" || e.get("name").text() == "EffectSucess"))
            out.push_back(e.get("name").text());
        else if (ev == "log" && (e.get("text").text().rfind("[BathGameState]", 0) == 0 ||
                                 e.get("text").text() == "Lavagem completa"))
            out.push_back(e.get("text").text());
    }
    return out;
}

} // namespace

TEST(ClubBath, ThePuppyIsSoapedRinsedDriedAndDressedAndTheResultHasNoStars) {
    TempFolder folder("club_bath");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    prepareMemberPastTutorial(dir, storage);
    RunResult r = play(dir, "bath.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Value> trace = traceOf(dir);
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;

    EXPECT_EQ(story(trace), (std::vector<std::string>{
                                "EffectFail",   // the shower on the dirty puppy
                                "EffectSucess", // the soap
                                "Lavagem completa",
                                "EffectSucess", // soaped
                                "EffectSucess", // the shower
                                "EffectSucess", // rinsed
                                "EffectSucess", // the drier
                                "EffectSucess", // dried
                                "EffectSucess", "[BathGameState] veste chapeu_01 0x803380",
                                "EffectSucess", "[BathGameState] tira chapeu_01",
                                "[BathGameState] veste chapeu_01 0xffa6ff", // palette slot 5
                                "EffectSucess", "[BathGameState] veste coleira_01 0xffa6ff",
                                "EffectSucess", "[BathGameState] tira coleira_01",
                                "[BathGameState] veste coleira_01 0x70ccbe", // palette slot 9
                                // The worn collar pressed again comes off...
                                "EffectSucess", "[BathGameState] tira coleira_01",
                                // ...and on again in the first colour...
                                "EffectSucess", "[BathGameState] veste coleira_01 0x803380",
                                // ...and another collar takes its place in its colour.
                                "EffectSucess", "[BathGameState] tira coleira_01",
                                "[BathGameState] veste gravata_01 0x803380"}));

    // The shower loops three times louder while the button is held over the puppy.
    bool showerLoop = false;
    for (const Value& e : events(dir, "sound"))
        showerLoop |= e.get("name").text() == "EffectShower" && e.get("action").text() == "loop";
    EXPECT_TRUE(showerLoop);

    // The tools make way for the dressing once the puppy is dry.
    std::vector<std::string> dirty = visibleNames(dir + "/dirty.json");
    for (const char* shown : {"WindowBath", "soap", "shower", "drier", "progress", "dirty"})
        EXPECT_TRUE(contains(dirty, shown)) << shown;
    for (const char* hidden : {"colorPallet", "styleArea", "confirmHand"})
        EXPECT_FALSE(contains(dirty, hidden)) << hidden;
    std::vector<std::string> clean = visibleNames(dir + "/clean.json");
    for (const char* shown : {"colorPallet", "styleArea", "confirmHand"})
        EXPECT_TRUE(contains(clean, shown)) << shown;
    for (const char* hidden : {"soap", "progress", "wet", "bubble"})
        EXPECT_FALSE(contains(clean, hidden)) << hidden;
    std::vector<std::string> dressed = visibleNames(dir + "/dressed.json");
    EXPECT_TRUE(contains(dressed, "chapeu_01"));
    EXPECT_TRUE(contains(dressed, "gravata_01"));
    EXPECT_FALSE(contains(dressed, "coleira_01"));

    // The result: the dressed puppy, no stars, nothing awarded or saved.
    std::vector<std::string> result = visibleNames(dir + "/result.json");
    EXPECT_TRUE(contains(result, "WindowResult"));
    EXPECT_TRUE(contains(result, "dogBody"));
    EXPECT_TRUE(contains(result, "saveAlbum"));
    EXPECT_FALSE(contains(result, "starViewer"));
    Value data = Value::parseJson(readFile(dir + "/result.json")).get("playerData").get("userData");
    EXPECT_EQ(data.get("user_stars").asInt(), 10);
    EXPECT_EQ(data.get("user_points").asInt(), 0);
    Value row = rows(storage, "SELECT user_stars, user_points FROM user WHERE user_id = 1").at(0);
    EXPECT_EQ(row.get("user_stars").asInt(), 10);
    EXPECT_EQ(row.get("user_points").asInt(), 0);
    for (const Value& e : events(dir, "service"))
        EXPECT_NE(e.get("name").text(), "getScoreSave");
    std::vector<std::string> phases;
    for (const Value& e : events(dir, "minigame")) {
        EXPECT_EQ(e.get("name").text(), "bathGame");
        phases.push_back(e.get("phase").text());
        if (phases.back() == "result") {
            EXPECT_TRUE(e.get("stars").isNone()) << e.toJson();
        }
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"start", "result", "end", "start"}));
    EXPECT_EQ(Value::parseJson(readFile(dir + "/again.json")).get("state").text(), "BathGameState");

    for (const char* shot : {"dirty.png", "foamy.png", "rinsing.png", "wet.png", "dressed.png",
                             "dressed2.png", "result.png"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + shot)) << shot;
}
