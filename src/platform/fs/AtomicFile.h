// A file written in full or not at all: the bytes go to a temporary file beside the
// target, which replaces the target only on commit (flush to disk, rename, flush the
// folder). A crash or kill at any point leaves the old target whole; at worst a stray
// temporary named ".NAME.pirulanda-tmp-PID-N" stays behind (the program's own mark, so
// that the start-up sweep never takes another program's files).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace platform {

class AtomicFile {
public:
    static constexpr const char* TEMPORARY_MARK = ".pirulanda-tmp-";

    // Creates the temporary file in the target's folder, which must exist. A target that
    // exists already lends its permissions (not its set-user or set-group bits) to the new
    // file. IOError on failure, and when the target is a symbolic link.
    explicit AtomicFile(std::filesystem::path target);
    // Discards the temporary file unless committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(std::span<const uint8_t> bytes);
    void write(std::string_view text);
    // Makes the written bytes the target's content. After a failure the target is as it
    // was and the temporary file is gone.
    void commit();
    // Makes the written bytes the target only when there is no target yet: answers false,
    // with the temporary file gone and an existing target untouched, when there is one.
    bool commitIfAbsent();
    // Drops what was written; the target is untouched. Done by the destructor too.
    void discard();

    // Flushes a folder's names to disk (after a file or folder was made, renamed or
    // removed in it): 0, or the system's error. Where the file system cannot flush a
    // folder, 0.
    static int syncFolder(const std::filesystem::path& folder);

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporary() const { return temporary_; }

private:
    [[noreturn]] void fail(const char* doing, int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1; // open while writing; -1 once committed or discarded
};

} // namespace platform
