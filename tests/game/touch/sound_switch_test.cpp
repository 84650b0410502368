// The sound and voice switches are kept across starts in the settings file, which keeps
// the members this program does not know; a broken or missing file starts with the sound
// on.
#include "support/ClubFixture.h"

#include "game/Manager/PirulandaLocalPersistenceManager.h"
#include "game/PirulandaUtil/ConfigWindow.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/contracts/WindowsContract.h"
#include "platform/fs/FileSystem.h"

using namespace clubtest;

namespace {

// Taps the title's sound and voice buttons and checks each choice in the running switches, in the
// JSON settings file and again after a restart. The title must be up before a tap, so a test goes
// through startToTitle() or restart() first. The file is read back through settingsFile(), which
// points into the fixture's storage folder, so the restarted club and the test look at the same
// file.
class SoundSwitch : public ClubFixture {
protected:
    std::string settingsFile() const {
        return storage + "/" + game::PirulandaLocalPersistenceManager::FILE_NAME;
    }
    void restart() {
        restartToTitle();
        frames(60); // the sound switch comes in with the title
    }
};

TEST_F(SoundSwitch, TheChildsChoiceIsKeptForTheNextStart) {
    startToTitle();
    frames(60);
    EXPECT_FALSE(engine::SoundEffect::mute());
    tap("btnMute");
    EXPECT_TRUE(engine::SoundEffect::mute());
    // Read right after the tap, so the choice must be on disk by the time the tap returns, not
    // only at shutdown.
    platform::Value saved =
        platform::Value::parseJson(platform::FileSystem::readText(settingsFile()));
    EXPECT_EQ(saved.get("gameId").asInt(), 1);
    // The file holds the opposite of the mute flag: mute() true is stored as sound false.
    EXPECT_FALSE(saved.get("sound").asBool());

    restart();
    EXPECT_TRUE(engine::SoundEffect::mute()) << "the switch was forgotten";
    EXPECT_TRUE(engine::SoundTrack::mute());

    tap("btnMute"); // and back on, for the start after
    restart();
    EXPECT_FALSE(engine::SoundEffect::mute());
}

TEST_F(SoundSwitch, TheVoiceSwitchIsKeptBesideIt) {
    startToTitle();
    frames(60);
    // Looks the button up afresh on each call, so after restart() it reads the current window's
    // clip and not one kept from before.
    auto button = [&] {
        return std::dynamic_pointer_cast<platform::Clip>(
            manager()->configWindow()->findChild(game::windows::config::BUTTON_VOICE));
    };
    ASSERT_TRUE(button());
    EXPECT_TRUE(game::Voice::enabled());
    EXPECT_EQ(button()->currentFrame(), game::windows::config::VOICE_FRAME_ON);
    tap("btnVoice");
    EXPECT_FALSE(game::Voice::enabled());
    EXPECT_EQ(button()->currentFrame(), game::windows::config::VOICE_FRAME_OFF);
    EXPECT_FALSE(engine::SoundEffect::mute()) << "the voice switch leaves the sounds alone";
    platform::Value saved =
        platform::Value::parseJson(platform::FileSystem::readText(settingsFile()));
    EXPECT_FALSE(saved.get("voice").asBool());

    restart();
    EXPECT_FALSE(game::Voice::enabled()) << "the voice switch was forgotten";
    EXPECT_EQ(button()->currentFrame(), game::windows::config::VOICE_FRAME_OFF);
    tap("btnMute"); // the sound switch keeps its own member
    // Saving one switch must carry the other along: voice is still false from the earlier tap
    // while sound has just become false.
    saved = platform::Value::parseJson(platform::FileSystem::readText(settingsFile()));
    EXPECT_FALSE(saved.get("voice").asBool());
    EXPECT_FALSE(saved.get("sound").asBool());

    tap("btnVoice");
    restart();
    EXPECT_TRUE(game::Voice::enabled());
}

TEST_F(SoundSwitch, UnknownMembersAreKeptAndABrokenFileStartsWithSound) {
    const struct {
        const char* file;
        // The mute state expected at the start, before the tap.
        bool muted;
    } cases[] = {
        {R"({"gameId":1,"sound":false,"lockOwner":"another copy"})", true},
        {R"({"gameId":1,"sound":"no"})", false}, // not a switch: sound on
        {"{broken", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // No start has run before the first case, so the folder may not exist yet.
        std::filesystem::create_directories(storage);
        platform::FileSystem::writeText(settingsFile(), c.file);
        restart();
        EXPECT_EQ(engine::SoundEffect::mute(), c.muted);
        tap("btnMute");
        platform::Value saved =
            platform::Value::parseJson(platform::FileSystem::readText(settingsFile()));
        // The tap flips the switch, so the saved sound equals the mute state before it: a muted
        // start (true) saves sound true, a sounding start (false) saves sound false.
        EXPECT_EQ(saved.get("sound").asBool(), c.muted);
        // Only the first case carries a foreign member, which must survive the save made by the
        // tap.
        if (std::string(c.file).find("lockOwner") != std::string::npos) {
            EXPECT_EQ(saved.get("lockOwner").text(), "another copy");
        }
    }
}

} // namespace
