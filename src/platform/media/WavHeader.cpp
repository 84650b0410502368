// RIFF WAVE header parsing: walks the chunks, takes "fmt ", "fact" and "data".
#include "platform/media/WavHeader.h"

#include "platform/Errors.h"

#include <cstring>
#include <optional>

namespace platform {

namespace {

// Works out a WAV sound's frame count and length in one pass over its chunks, stopping at "data".
// parse() collects the format, an optional "fact" count and the data size, then lets the format
// tag decide: data bytes over block size for PCM, float and companded samples, the "fact" count
// for ADPCM. Each rejection goes through fail(), which throws, so later steps can rely on what
// earlier ones checked.
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_MS_ADPCM = 2;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_ALAW = 6;
constexpr uint16_t FORMAT_MULAW = 7;
constexpr uint16_t FORMAT_IMA_ADPCM = 0x11;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Little-endian whatever the host's order, with no alignment needed: bytes 0x44 0xAC give 0xAC44 =
// 44100. The caller guarantees two readable bytes.
uint16_t readU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would reach
// the sign bit.
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

[[noreturn]] void fail(const std::string& name, const std::string& why) {
    throw IOError("Arquivo de som WAV inválido (" + name + "): " + why);
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// `size` is the chunk's declared size, which parse() has already checked against the bytes
// present.
Format readFormat(const uint8_t* p, uint32_t size, const std::string& name) {
    if (size < 16) fail(name, "bloco 'fmt ' curto demais");
    Format f;
    f.tag = readU16(p);
    f.channels = readU16(p + 2);
    f.sampleRate = readU32(p + 4);
    f.blockAlign = readU16(p + 12);
    f.bits = readU16(p + 14);
    // The extensible form keeps the real format in the first two bytes of its GUID.
    if (f.tag == FORMAT_EXTENSIBLE) {
        // 16 common bytes, a 2-byte extension size and 22 bytes of extension make 40; the GUID
        // starts at 24.
        if (size < 40) fail(name, "bloco 'fmt ' extensível curto demais");
        f.tag = readU16(p + 24);
    }
    if (f.channels == 0) fail(name, "nenhum canal");
    // parse() divides by the rate and by the block size, so neither may be zero past this point.
    if (f.sampleRate == 0) fail(name, "taxa de amostragem zero");
    if (f.blockAlign == 0) fail(name, "alinhamento de bloco zero");
    return f;
}

// Data size over block size counts frames only if a block is one sample per channel: 16-bit stereo
// needs 2 * 16 / 8 = 4.
void checkSampleLayout(const Format& f, const std::string& name) {
    bool bitsOk = f.tag == FORMAT_PCM
                      ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                  : f.tag == FORMAT_FLOAT ? (f.bits == 32 || f.bits == 64)
                                          : f.bits == 8;
    if (!bitsOk) fail(name, std::to_string(f.bits) + " bits por amostra não suportados");
    if (f.blockAlign != f.channels * f.bits / 8) fail(name, "alinhamento de bloco incoerente");
}

} // namespace

bool WavHeader::matches(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

SoundInfo WavHeader::parse(std::span<const uint8_t> bytes, const std::string& name) {
    if (!matches(bytes)) fail(name, "assinatura RIFF WAVE ausente");
    std::optional<Format> format;
    std::optional<uint32_t> factFrames;
    std::optional<uint64_t> dataBytes;
    size_t at = 12;
    // The format and "fact" chunks must come before "data", because nothing after it is read.
    while (at + 8 <= bytes.size() && !dataBytes) {
        const uint8_t* header = bytes.data() + at;
        uint32_t size = readU32(header + 4);
        size_t bodyAt = at + 8;
        size_t available = bytes.size() - bodyAt;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size > available) fail(name, "bloco 'fmt ' cortado");
            format = readFormat(bytes.data() + bodyAt, size, name);
        } else if (std::memcmp(header, "fact", 4) == 0 && size >= 4 && size <= available) {
            // A "fact" chunk that is too short or cut off is skipped as if absent, which matters
            // only to ADPCM.
            factFrames = readU32(bytes.data() + bodyAt);
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Writers that stream leave the size at its maximum; a file cut short plays
            // what it has, so count only the bytes that are there.
            dataBytes = std::min<uint64_t>(size, available);
        }
        // A chunk of size 5 advances 8 + 5 + 1 = 14 bytes.
        at = bodyAt + size + (size & 1); // chunks are padded to an even size
    }
    if (!format) fail(name, "bloco 'fmt ' ausente");
    if (!dataBytes) fail(name, "bloco 'data' ausente");

    SoundInfo info;
    info.format = SoundFormat::Wav;
    info.sampleRate = static_cast<int>(format->sampleRate);
    info.channels = format->channels;
    switch (format->tag) {
    case FORMAT_PCM:
    case FORMAT_FLOAT:
    case FORMAT_ALAW:
    case FORMAT_MULAW:
        checkSampleLayout(*format, name);
        info.bitsPerSample = format->bits;
        // Integer division drops an incomplete last frame: 1003 bytes at 4 per frame make 250
        // frames.
        info.frames = *dataBytes / format->blockAlign;
        break;
    case FORMAT_MS_ADPCM:
    case FORMAT_IMA_ADPCM:
        // Compressed blocks do not say how many samples they hold; the "fact" chunk does.
        if (!factFrames) fail(name, "bloco 'fact' ausente num arquivo ADPCM");
        info.frames = *factFrames;
        break;
    default:
        fail(name, "formato de amostras " + std::to_string(format->tag) + " não suportado");
    }
    // 22050 frames at 44100 Hz give 500 ms.
    info.lengthMs = static_cast<double>(info.frames) * 1000.0 / format->sampleRate;
    return info;
}

} // namespace platform
