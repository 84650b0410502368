// Reading the length and format of WAV and OGG files without a device, and the errors
// for files that are damaged or no sound at all.
#include "WavBuilder.h"
#include "platform/Errors.h"
#include "platform/media/Media.h"
#include "platform/media/SoundInfo.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;
using testing_media::makeWav;
using testing_media::WavSpec;

namespace {

// Feeds SoundInfo::probe() byte arrays built in memory and compares what it reads from the headers
// with the numbers the file was made from. Sound files come from makeWav(), and the damaged ones
// are made by cutting or overwriting a good file at known header offsets. One OGG file from the
// test data covers the other format. Errors must name both the file and the fault, and the last
// test checks the same for a path that does not exist.
struct LengthCase {
    WavSpec format;
    bool extraChunk;
    double lengthMs;
};

TEST(SoundInfo, WavLengthFollowsRateChannelsAndSampleSize) {
    // The length is frames * 1000 / rate, whatever the channels and sample size: 66150 frames at
    // 44100 Hz last 1500 ms, and 441 frames last 10 ms. The row with the extra chunk fails if the
    // reader forgets the pad byte after an odd chunk size, and the last row shows that no frames
    // means length 0, not an error.
    const LengthCase cases[] = {
        {{22050, 1, 16, 22050, 1}, false, 1000},
        {{44100, 2, 16, 44100 * 3 / 2, 1}, false, 1500},
        {{8000, 1, 8, 4000, 1}, false, 500},
        {{48000, 2, 24, 12000, 1}, false, 250},
        {{96000, 6, 32, 96000 * 2, 1}, false, 2000},
        {{44100, 2, 32, 441, 3}, false, 10},
        {{11025, 1, 16, 11025, 1}, true, 1000},
        {{44100, 1, 16, 0, 1}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.format.sampleRate << " Hz, " << c.format.channels << " ch, "
                     << c.format.bits << " bits, tag " << c.format.formatTag);
        auto bytes = makeWav(c.format, c.extraChunk);
        SoundInfo info = SoundInfo::probe(bytes, "t.wav");
        EXPECT_EQ(info.format, SoundFormat::Wav);
        EXPECT_EQ(info.sampleRate, c.format.sampleRate);
        EXPECT_EQ(info.channels, c.format.channels);
        EXPECT_EQ(info.bitsPerSample, c.format.bits);
        EXPECT_EQ(info.frames, c.format.frames);
        EXPECT_NEAR(info.lengthMs, c.lengthMs, 1e-9);
    }
}

TEST(SoundInfo, WavCutShortCountsTheSamplesThatAreThere) {
    auto bytes = makeWav({22050, 1, 16, 22050, 1});
    // The header still announces 44100 data bytes, but 22050 remain. At 2 bytes a frame that is
    // 11025 frames, or 500 ms.
    bytes.resize(bytes.size() - 22050); // half the samples
    EXPECT_NEAR(SoundInfo::probe(bytes, "cut.wav").lengthMs, 500, 1e-9);
}

TEST(SoundInfo, OggVorbisLengthComesFromTheStream) {
    std::string path = PIRULANDA_TEST_DATA "/platform/media/data/tone-1000ms.ogg";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    SoundInfo info = SoundInfo::probe(bytes, path);
    EXPECT_EQ(info.format, SoundFormat::OggVorbis);
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.frames, 22050u);
    EXPECT_NEAR(info.lengthMs, 1000, 1e-9);
}

struct CorruptCase {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* messagePart;
};

// Overwrites bytes in a copy and leaves the length as it was. The patch has to fit: `at` plus the
// size of `with` must not pass the end.
std::vector<uint8_t> patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(at));
    return bytes;
}

TEST(SoundInfo, DamagedFilesGiveAnErrorNamingTheFileAndTheFault) {
    auto good = makeWav({});
    // 36 bytes hold the 12-byte RIFF header and the 24-byte "fmt " chunk, and stop just before
    // "data".
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 12);
    std::vector<uint8_t> oggGarbage = {'O', 'g', 'g', 'S', 0, 2, 9, 9, 9, 9,
                                       9,   9,   9,   9,   9, 9, 1, 2, 3};
    // Patch offsets in a makeWav() header: 16 is the size of the "fmt " chunk, 20 the format tag,
    // 22 the channels, 24 the rate, 32 the block size and 34 the bits per sample. Values are
    // little-endian, so {0xE8, 3, 0, 0} claims 1000 bytes where 16 are left, and {0x55, 0} is the
    // 85 in its message.
    const CorruptCase cases[] = {
        {"empty", {}, "vazio"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "não reconhecido"},
        {"only the RIFF header", headerOnly, "'fmt ' ausente"},
        {"no data chunk", noData, "'data' ausente"},
        {"zero channels", patched(good, 22, {0, 0}), "nenhum canal"},
        {"zero rate", patched(good, 24, {0, 0, 0, 0}), "taxa de amostragem zero"},
        {"12-bit samples", patched(good, 34, {12, 0}), "12 bits"},
        {"unknown format tag", patched(good, 20, {0x55, 0}), "formato de amostras 85"},
        {"ADPCM without fact", patched(good, 20, {2, 0}), "'fact' ausente"},
        {"block size that does not match", patched(good, 32, {3, 0}),
         "alinhamento de bloco incoerente"},
        {"fmt chunk longer than the file", patched(noData, 16, {0xE8, 3, 0, 0}), "'fmt ' cortado"},
        {"ogg page that is no vorbis", oggGarbage, "OGG inválido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            SoundInfo::probe(c.bytes, "sons/quebrado.wav");
            // Reached only if probe() returns. An exception of a type other than IOError is not
            // caught here and fails the test too.
            ADD_FAILURE() << "no error";
        } catch (const IOError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("sons/quebrado.wav"), std::string::npos) << message;
            EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        }
    }
}

TEST(SoundInfo, MissingFileNamesThePath) {
    // The silent back end needs no audio device, but it still has to open the file, so a missing
    // one is reported as usual.
    auto media = Media::open({.silent = true});
    try {
        media->loadSound("/nao/existe/som.wav");
        ADD_FAILURE() << "no error";
    } catch (const IOError& e) {
        EXPECT_NE(std::string(e.what()).find("/nao/existe/som.wav"), std::string::npos) << e.what();
    }
}

} // namespace
