// Loads a library file in the background of the frame loop: the file is read in slices on
// later ticks (through one-shot timers), so that its bytes loaded and total can be shown,
// then parsed and checked. Completion and failure are reported on a later tick, never
// inside start(). A broken library is a failure with a message naming the file and the
// JSON path of the fault; nothing is thrown at the caller of start().
#pragma once

#include "platform/library/AssetLibrary.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class LibraryLoader : public std::enable_shared_from_this<LibraryLoader> {
public:
    enum class State { Idle, Loading, Loaded, Failed };

    struct Callbacks {
        std::function<void(uint64_t loaded, uint64_t total)> onProgress;
        std::function<void(AssetLibraryPtr)> onComplete;
        std::function<void(const std::string& message)> onError;
    };

    // Bytes of the library's text parsed per tick (it is read whole in the first), whole
    // classes until the slice is reached; the progress is the part of the text parsed.
    // SLICE, while only a loading picture shows: a library loads in few frames, and the
    // start is quick. PLAY_SLICE, once a child plays: a slice leaves room in its frame for
    // the rest of it (about 3 ms of parsing on a desktop core).
    static constexpr uint64_t SLICE = 256 * 1024;
    static constexpr uint64_t PLAY_SLICE = 128 * 1024;
    // The first tick reads the text and cuts it into classes: a byte of that counts as a
    // CUT_SHARE-th of a byte parsed, taken from that tick's slice.
    static constexpr uint64_t CUT_SHARE = 8;

    static std::shared_ptr<LibraryLoader> create(std::string path, Callbacks callbacks,
                                                 uint64_t slice = SLICE);

    void start();
    State state() const { return state_; }
    uint64_t bytesLoaded() const { return loaded_; }
    uint64_t bytesTotal() const { return total_; }
    const std::string& path() const { return path_; }
    uint64_t slice() const { return slice_; }
    const std::string& error() const { return error_; }
    AssetLibraryPtr library() const { return library_; }
    std::string toString() const { return "[LibraryLoader " + path_ + "]"; }

private:
    LibraryLoader(std::string path, Callbacks callbacks, uint64_t slice)
        : path_(std::move(path)), callbacks_(std::move(callbacks)), slice_(slice) {}
    void step();
    // One slice, or `bytes` of it (none: the whole slice).
    void parseStep(uint64_t bytes = 0);
    void fail(const std::string& message);

    std::string path_;
    Callbacks callbacks_;
    uint64_t slice_;
    State state_ = State::Idle;
    uint64_t loaded_ = 0, total_ = 0;
    std::string content_;
    std::string error_;
    AssetLibraryPtr library_;
    struct File;
    std::shared_ptr<File> file_;
    std::shared_ptr<LibraryParse> parse_;
};

using LibraryLoaderPtr = std::shared_ptr<LibraryLoader>;

} // namespace platform
