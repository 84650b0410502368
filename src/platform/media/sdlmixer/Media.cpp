// SDL2_mixer playback: device set-up, one mixer channel per playback, and the queue that
// carries finished channels from the audio thread to update().
#include "platform/media/sdlmixer/Media.h"

#include "platform/Errors.h"
#include "platform/media/sdlmixer/Sound.h"
#include "platform/media/sdlmixer/SoundChannel.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace platform::sdlmixer {

namespace {

// Opens the audio device, starts each playback on a free mixer channel and learns of ends through
// a queue of channel numbers. collectEnded() drains that queue, maps each number through
// occupants_ to its playback and frees the entry. occupants_ and the mixer's channel count grow
// together, so an index valid in one is valid in the other. A halt must come before its report is
// dropped; the other way round, the report would stay queued and could end the entry's next
// playback.
constexpr int FIRST_CHANNEL_COUNT = 16;

// SDL2_mixer's finished callback is a plain function without user data, and the device
// is one per program, so its queue is too. Filled on the audio thread (or inside
// Mix_HaltChannel on ours), emptied by update().
std::mutex finishedMutex;
std::vector<int> finishedChannels;
// Set last in open(), so a failed attempt leaves it false and another can follow; cleared last in
// the destructor.
bool deviceOpen = false;

// Does nothing but queue the number, since SDL2_mixer functions must not be called from this
// callback.
void onChannelFinished(int mixerChannel) {
    std::lock_guard lock(finishedMutex);
    finishedChannels.push_back(mixerChannel);
}

// Swaps the list out under the lock, so the audio thread does not wait while the ends are handled.
std::vector<int> takeFinished() {
    std::lock_guard lock(finishedMutex);
    return std::exchange(finishedChannels, {});
}

void dropFinished(int mixerChannel) {
    std::lock_guard lock(finishedMutex);
    std::erase(finishedChannels, mixerChannel);
}

std::string mixError() {
    return Mix_GetError();
}

} // namespace

std::shared_ptr<Media> Media::open(const MediaOptions& options) {
    if (deviceOpen) throw IllegalOperationError("A saída de som SDL2_mixer já está aberta");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw IOError(std::string("Falha ao iniciar o áudio do SDL: ") + SDL_GetError());
    }
    // WAV needs no decoder library; a missing OGG decoder shows when such a sound loads.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.chunkSamples) != 0) {
        // Copied before the clean-up calls below, which may replace SDL's error text.
        std::string why = mixError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw IOError("Falha ao abrir o dispositivo de som: " + why);
    }
    // The device may open with a rate or channel count other than the one asked for, and
    // startChannel() computes byte offsets from the real values.
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Bytes for one sample on each channel: 16-bit stereo gives 16 / 8 * 2 = 4.
    int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    Mix_AllocateChannels(FIRST_CHANNEL_COUNT);
    takeFinished();
    Mix_ChannelFinished(onChannelFinished);
    deviceOpen = true;
    // make_shared cannot reach the private constructor.
    return std::shared_ptr<Media>(new Media(frequency, channels, frameBytes));
}

Media::Media(int frequency, int deviceChannels, int frameBytes)
    : frequency_(frequency), deviceChannels_(deviceChannels), frameBytes_(frameBytes),
      occupants_(FIRST_CHANNEL_COUNT) {}

Media::~Media() {
    // No report may arrive once we start closing; Mix_ChannelFinished takes the audio lock.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    // A playback can outlive the media; -1 stops it from naming a mixer channel of the closed
    // device.
    for (const auto& channel : playingChannels()) {
        static_cast<SoundChannel&>(*channel).mixerChannel_ = -1;
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    takeFinished();
    deviceOpen = false;
}

// Decodes the whole sound before returning, so `bytes` need not outlive the call. The 1 passed to
// Mix_LoadWAV_RW makes it close `rw`, on failure too.
SoundPtr Media::makeSound(std::span<const uint8_t> bytes, const std::string& name,
                          const SoundInfo& info) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw IOError("Falha ao ler o som " + name + ": " + SDL_GetError());
    ChunkPtr chunk(Mix_LoadWAV_RW(rw, 1));
    if (!chunk) throw IOError("Falha ao decodificar o som " + name + ": " + mixError());
    return std::make_shared<Sound>(weak_from_this(), name, info, std::move(chunk));
}

// An entry is free once it was reset or its playback is gone. The number returned is not reserved:
// startChannel() fills the entry after the start succeeds.
int Media::acquireMixerChannel() {
    auto free = std::find_if(occupants_.begin(), occupants_.end(),
                             [](const auto& occupant) { return occupant.expired(); });
    if (free != occupants_.end()) return static_cast<int>(free - occupants_.begin());
    // With all 16 entries taken, both sides grow to 32 and channel 16 is returned.
    int first = static_cast<int>(occupants_.size());
    occupants_.resize(occupants_.size() * 2);
    Mix_AllocateChannels(static_cast<int>(occupants_.size()));
    return first;
}

SoundChannelPtr Media::startChannel(std::shared_ptr<platform::Sound> sound, double startMs,
                                    int plays, const SoundTransform& transform) {
    Mix_Chunk* whole = std::static_pointer_cast<Sound>(sound)->chunk();
    // Cut to whole frames, so the offset never splits one: 250 ms at 44100 Hz is 11025 frames, or
    // 44100 bytes at 4 per frame.
    auto offsetFrames = static_cast<uint64_t>(startMs * frequency_ / 1000.0);
    uint64_t offset = offsetFrames * static_cast<uint64_t>(frameBytes_);
    // Also catches an empty chunk, where offset 0 already reaches alen 0.
    if (offset >= whole->alen) {
        auto channel = std::make_shared<SoundChannel>(std::move(sound), weak_from_this(), nowMs(),
                                                      startMs, plays, transform, -1, nullptr);
        endAtOnce_.push_back(channel);
        return channel;
    }
    ChunkPtr partial;
    Mix_Chunk* toPlay = whole;
    if (offset > 0) {
        // The new chunk points at the same samples without owning them, so freeing it leaves them
        // to the whole chunk.
        partial.reset(
            Mix_QuickLoad_RAW(whole->abuf + offset, static_cast<Uint32>(whole->alen - offset)));
        if (!partial) throw IOError("Falha ao preparar o som " + sound->name() + ": " + mixError());
        toPlay = partial.get();
    }
    int mixerChannel = acquireMixerChannel();
    // `sound` is moved from below, and the failure message still needs its name.
    std::string name = sound->name();
    auto channel =
        std::make_shared<SoundChannel>(std::move(sound), weak_from_this(), nowMs(), startMs, plays,
                                       transform, mixerChannel, std::move(partial));
    // Volume and panning first, so the first samples already sound right.
    applyTransform(*channel);
    // SDL2_mixer counts the repeats after the first play, so 3 plays pass 2.
    if (Mix_PlayChannel(mixerChannel, toPlay, plays - 1) < 0) {
        throw IOError("Falha ao tocar o som " + name + ": " + mixError());
    }
    occupants_[static_cast<size_t>(mixerChannel)] = channel;
    return channel;
}

void Media::collectEnded(std::vector<SoundChannelPtr>& ended) {
    for (int mixerChannel : takeFinished()) {
        if (mixerChannel < 0 || static_cast<size_t>(mixerChannel) >= occupants_.size()) continue;
        auto& occupant = occupants_[static_cast<size_t>(mixerChannel)];
        if (auto channel = occupant.lock()) {
            // Cleared before the playback is handed over, so a later halt() on it cannot stop
            // whichever playback gets this mixer channel next.
            static_cast<SoundChannel&>(*channel).mixerChannel_ = -1;
            ended.push_back(std::move(channel));
        }
        occupant.reset();
    }
    ended.insert(ended.end(), endAtOnce_.begin(), endAtOnce_.end());
    endAtOnce_.clear();
}

// Needs a real channel number: SDL2_mixer takes -1 as all channels, which is why
// SoundChannel::halt() tests for it first.
void Media::haltMixerChannel(int mixerChannel) {
    Mix_HaltChannel(mixerChannel);
    // Halting reports the channel at once; that report must not end a later playback.
    dropFinished(mixerChannel);
    occupants_[static_cast<size_t>(mixerChannel)].reset();
}

void Media::applyTransform(const SoundChannel& channel) {
    int mixerChannel = channel.mixerChannel();
    if (mixerChannel < 0) return;
    Mix_Volume(mixerChannel,
               static_cast<int>(std::lround(channel.effectiveVolume() * MIX_MAX_VOLUME)));
    // Panning only lowers the far side: -0.5 keeps left at 255 and brings right to 255 * 0.5,
    // rounded to 128.
    double pan = std::clamp(channel.soundTransform().pan, -1.0, 1.0);
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1 - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1 + pan)));
    Mix_SetPanning(mixerChannel, left, right);
}

} // namespace platform::sdlmixer
