// Ogg Vorbis length through libvorbisfile reading from memory.
#include "platform/media/OggVorbisInfo.h"

#include "platform/Errors.h"

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

// Lets libvorbisfile read a sound already in memory as if it were a file, and derives its format
// and length from that. The callbacks share one reader, whose position stays between 0 and the
// byte count. The bytes are viewed, not copied, so they must outlive the parse. Failures of the
// library become IOErrors through describe and fail.
struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

// Follows fread: answers whole items, and 0 at the end. With 2 bytes left, a request for 4
// one-byte items copies 2 and returns 2.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* r = static_cast<MemoryReader*>(source);
    size_t wanted = size * count;
    size_t n = std::min(wanted, r->bytes.size() - r->at);
    std::memcpy(out, r->bytes.data() + r->at, n);
    r->at += n;
    return size == 0 ? 0 : n / size;
}

// A target equal to the size is valid, since seeking to the end is how the length is found.
// Anything outside returns -1 and leaves the position alone, which keeps the subtraction in
// readMemory from wrapping.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                            : static_cast<ogg_int64_t>(r->bytes.size());
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
    r->at = static_cast<size_t>(to);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->at);
}

std::string describe(int code) {
    switch (code) {
    case OV_ENOTVORBIS:
        return "não contém Vorbis";
    case OV_EBADHEADER:
        return "cabeçalho Vorbis inválido";
    case OV_EVERSION:
        return "versão de Vorbis não suportada";
    case OV_EREAD:
        return "erro de leitura";
    case OV_EFAULT:
        return "erro interno do decodificador";
    default:
        return "erro " + std::to_string(code) + " do decodificador";
    }
}

[[noreturn]] void fail(const std::string& name, const std::string& why) {
    throw IOError("Arquivo de som OGG inválido (" + name + "): " + why);
}

struct VorbisFileCloser {
    void operator()(OggVorbis_File* f) const {
        ov_clear(f);
        delete f;
    }
};

} // namespace

bool OggVorbisInfo::matches(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

SoundInfo OggVorbisInfo::parse(std::span<const uint8_t> bytes, const std::string& name) {
    MemoryReader reader{bytes};
    // No close callback: the memory belongs to the caller.
    ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    auto raw = std::make_unique<OggVorbis_File>();
    int opened = ov_open_callbacks(&reader, raw.get(), nullptr, 0, callbacks);
    if (opened != 0) fail(name, describe(opened));
    // The closer that calls ov_clear takes over only once opening has succeeded; after a failed
    // open, plain deletion is enough. Declared after the reader, the file is also destroyed before
    // it.
    std::unique_ptr<OggVorbis_File, VorbisFileCloser> file(raw.release());

    const vorbis_info* vi = ov_info(file.get(), -1);
    // Link -1 asks for the total over all chained streams; a negative result is an error code,
    // hence the check before the unsigned cast.
    ogg_int64_t frames = ov_pcm_total(file.get(), -1);
    if (!vi || vi->rate <= 0) fail(name, "taxa de amostragem inválida");
    if (frames < 0)
        fail(name, "comprimento desconhecido (" + describe(static_cast<int>(frames)) + ")");

    SoundInfo info;
    info.format = SoundFormat::OggVorbis;
    info.sampleRate = static_cast<int>(vi->rate);
    info.channels = vi->channels;
    info.frames = static_cast<uint64_t>(frames);
    // For example, 66150 frames at 44100 Hz give 1500 ms.
    info.lengthMs = static_cast<double>(frames) * 1000.0 / static_cast<double>(vi->rate);
    return info;
}

} // namespace platform
