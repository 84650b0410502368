// Chooses the header reader by the bytes' signature.
#include "platform/media/SoundInfo.h"

#include "platform/Errors.h"
#include "platform/media/OggVorbisInfo.h"
#include "platform/media/WavHeader.h"

namespace platform {

// Asks each reader in turn whether the signature is its own and lets the first match parse the
// bytes; empty input gets its own message, and other unmatched bytes throw IOError.
SoundInfo SoundInfo::probe(std::span<const uint8_t> bytes, const std::string& name) {
    if (WavHeader::matches(bytes)) return WavHeader::parse(bytes, name);
    if (OggVorbisInfo::matches(bytes)) return OggVorbisInfo::parse(bytes, name);
    if (bytes.empty()) throw IOError("Arquivo de som vazio (" + name + ")");
    throw IOError("Formato de som não reconhecido (" + name + "): esperava WAV ou OGG");
}

} // namespace platform
