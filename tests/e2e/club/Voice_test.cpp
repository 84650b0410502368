// The voice heard for real: the first day played in a real window under Xvfb, its sound
// written to a file by SDL's disk audio driver. A child who listens to each prompt before
// going on hears the first prompts of the day in order, each whole: every prompt's voice is
// found in the recording by its loudness envelope, after the one before has ended, and its
// last third is found where it belongs (a prompt cut by the next would lose it).
#include "ClubRun.h"

#include "game/PirulandaUtil/Voice.h"
#include "support/Pcm.h"
#include "support/TempFolder.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>

namespace {

using testsupport::Pcm;

// The sound output's format (the mixer opens the device at 44100 Hz, 16-bit stereo).
constexpr int DEVICE_RATE = 44100, DEVICE_CHANNELS = 2;
constexpr double STEP_MS = 10;
// How many of the day's prompts are followed, and how well a voice must match.
constexpr size_t PROMPTS = 4;
// The whole voice is matched under the music and the effects of the same moment (a tap's
// sound, the music ducking); its last third is heard clear.
constexpr double MATCH = 0.6, END_MATCH = 0.7;
// How far (in envelope steps) a prompt may be heard from where the trace puts it.
constexpr long SLACK = 60;

// The first day as a child who waits for each prompt to end: the welcome card, the map's
// bubble, the House's name on the way, the House's bubble.
constexpr const char* LISTENING_DAY = R"(until state LoginGameState within 30000
until sound MusicHouse within 30000
wait 1500
tap @submit_login
until state AvatarGameState within 30000
wait 2500
tap @avatarFinalizar
until scene WorldMap within 30000
until voice within 5000
wait 4000
tap @btnOk
until voice within 5000
wait 5000
tap @PlaceHouse
until voice within 5000
until scene PlaceHouse within 5000
wait 7000
quit
)";

std::vector<std::string> split(const std::string& keys) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        size_t plus = keys.find('+', from);
        out.push_back(keys.substr(from, plus - from));
        if (plus == std::string::npos) return out;
        from = plus + 1;
    }
}

TEST(VoiceRealWindow, TheFirstPromptsAreHeardInOrderNoneCutByTheNext) {
    if (!testsupport::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
    testsupport::Xvfb xvfb;
    ASSERT_TRUE(xvfb.ok()) << xvfb.problem();
    testsupport::TempFolder folder("voice_window");
    std::string dir = folder.str();
    std::ofstream(dir + "/day.txt") << LISTENING_DAY;
    testsupport::RunResult r = testsupport::runProgram(
        dir,
        "--window 1088x680 --script '" + dir + "/day.txt' --storage '" + dir +
            "/storage' --trace trace.jsonl --log debug.log",
        "DISPLAY=" + xvfb.display() +
            " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + dir + "/sound.raw'");
    ASSERT_EQ(r.code, 0) << r.err << testsupport::readFile(dir + "/debug.log");

    std::vector<platform::Value> said = clubrun::events(dir, "voice");
    ASSERT_GE(said.size(), PROMPTS);
    Pcm heard = testsupport::readRaw16(dir + "/sound.raw", DEVICE_RATE, DEVICE_CHANNELS);
    ASSERT_GT(heard.seconds(), 10) << "the sound file holds too little";
    std::vector<double> recording = testsupport::envelope(heard, STEP_MS);

    size_t from = 0;
    long lag = 0; // the recording's delay behind the trace, in steps
    for (size_t i = 0; i < PROMPTS; ++i) {
        std::string key = said[i].get("key").text();
        // The prompt as the voice says it: its pieces one after another.
        Pcm voice;
        for (const std::string& piece : split(key)) {
            Pcm part = testsupport::readWav(std::string(PIRULANDA_APP_DIR) + "/" +
                                            game::Voice::FOLDER + "/" + piece + ".wav");
            voice.rate = part.rate;
            voice.samples.insert(voice.samples.end(), part.samples.begin(), part.samples.end());
        }
        std::vector<double> pattern = testsupport::envelope(voice, STEP_MS);
        ASSERT_FALSE(pattern.empty()) << key;
        // Where the trace says it began, once the recording's own delay is known from the
        // first prompt (the device starts a little after the program): a short prompt is
        // not taken for the same word inside a later one.
        auto saidAt = long(said[i].get("t").asNumber() / STEP_MS);
        size_t first = from, last = recording.size();
        if (i > 0) {
            first = std::max(from, size_t(std::max(0L, saidAt + lag - SLACK)));
            last = std::min(last, size_t(std::max(0L, saidAt + lag + SLACK)) + pattern.size());
        }
        size_t best = first;
        double bestMatch = -1;
        for (size_t at = first; at + pattern.size() <= last; ++at) {
            double match = testsupport::correlation(recording, at, pattern);
            if (match > bestMatch) {
                bestMatch = match;
                best = at;
            }
        }
        EXPECT_GE(bestMatch, MATCH) << key << " was not heard after the prompt before it";
        // Its last third, where the whole voice was found.
        size_t third = pattern.size() / 3;
        std::vector<double> tail(pattern.end() - long(third), pattern.end());
        double tailMatch = testsupport::correlation(recording, best + pattern.size() - third, tail);
        EXPECT_GE(tailMatch, END_MATCH) << key << " was cut: its end is not heard";
        from = best + pattern.size(); // the next prompt comes after this one has ended
        if (i == 0) lag = long(best) - saidAt;
        std::cout << key << ": heard at " << best * STEP_MS / 1000 << " s, match " << bestMatch
                  << ", end " << tailMatch << "\n";
    }
}

} // namespace
