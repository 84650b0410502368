// The recorder in front of the C library: see FileOpRecorder.h. Each call defined here
// takes the library's own function (dlsym RTLD_NEXT), runs it, and notes what it did when
// recording is on and the call concerns the folder. The test program exports these names
// (ENABLE_EXPORTS), so SQLite's and the C++ library's calls come here as well.
#undef _FORTIFY_SOURCE
#include "FileOpRecorder.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace powerloss {
namespace {

// Holds one shared list of operations that the replaced file calls below append to once they
// concern the recorded folder. start() sets that folder, lists the descriptors already open in it
// and switches recording on; stop() switches it off and hands the list over. Path calls are
// matched by their text, descriptor calls by a map that an open fills and a close empties, so an
// open must be noted before its writes and flushes. A mutex guards all of this, and a flag per
// thread keeps the recorder's own file calls out.
struct State {
    std::mutex mutex;
    bool on = false;
    std::string root; // with a trailing '/'
    // Descriptors open inside the folder, with their relative paths; calls on a number missing
    // here are not noted.
    std::map<int, std::string> open;
    std::vector<FileOp> ops;
};

State& state() {
    // Made on first use, because a replaced call may run before main, for instance from another
    // file's static initialiser.
    static State s;
    return s;
}

// Per thread, so that one thread's noting does not hide the calls of another.
thread_local bool inside = false; // the recorder's own calls are not noted

// RTLD_NEXT looks past this program's own definition; calling the plain name would come back here
// and recurse without end. F must match the named function exactly, as the cast checks nothing.
template <class F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The path relative to the folder, or "" with false when it lies outside.
bool relative(const char* path, int dirfd, std::string& out) {
    if (!path) return false;
    std::string full(path);
    if (full.empty()) return false;
    if (full[0] != '/') {
        if (dirfd != AT_FDCWD) return false; // never used by the program
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd)) return false;
        full = std::string(cwd) + "/" + full;
    }
    // Works on the text alone: "." and ".." are resolved, symbolic links are not. With the root
    // "/t/s/", "/t/s/a/../db" becomes "/t/s/db" and gives "db".
    std::string normal = std::filesystem::path(full).lexically_normal().string();
    State& s = state();
    std::string root = s.root.substr(0, s.root.size() - 1);
    // The folder itself counts as inside, with an empty path, so that flushes of it are noted too.
    if (normal == root) {
        out = "";
        return true;
    }
    // The slash at the end of root keeps "/t/s2/x" out of "/t/s/".
    if (normal.compare(0, s.root.size(), s.root) != 0) return false;
    out = normal.substr(s.root.size());
    if (!out.empty() && out.back() == '/') out.pop_back();
    return true;
}

// Runs `note` under the lock when recording is on and this is not the recorder's own call.
template <class Note> void noting(Note&& note) {
    if (inside) return;
    State& s = state();
    // Set before the lock is taken: a file call made by the note can come back into this function,
    // and would otherwise wait for a mutex its own thread holds.
    inside = true;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.on) note(s);
    }
    inside = false;
}

bool exists(const char* path) {
    struct stat info {};
    return ::lstat(path, &info) == 0;
}

bool isFolder(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

int opened(int fd, const char* path, int dirfd, int flags, bool existed) {
    if (fd < 0) return fd;
    noting([&](State& s) {
        std::string rel;
        if (!relative(path, dirfd, rel)) return;
        FileOp op(FileOp::Kind::Open);
        op.fd = fd;
        op.path = rel;
        // existed was asked before the call. O_CREAT with O_TRUNC gives only created for a missing
        // file and only truncated for a present one, as a new file has nothing to cut.
        op.created = !existed && (flags & O_CREAT);
        op.truncated = existed && (flags & O_TRUNC);
        op.folder = isFolder(fd);
        // Assigned, so a number used again stands for its newest file.
        s.open[fd] = rel;
        s.ops.push_back(std::move(op));
    });
    return fd;
}

// Goes by the count the call returned: a write of 10 bytes that stored 4 notes those 4, and a
// result of 0 or an error notes nothing.
void wrote(int fd, const void* bytes, ssize_t written, uint64_t offset) {
    if (written <= 0) return;
    noting([&](State& s) {
        if (!s.open.count(fd)) return;
        FileOp op(FileOp::Kind::Write);
        op.fd = fd;
        op.offset = offset;
        // Copied now, since the caller may reuse its buffer once the call has returned.
        op.data.assign(static_cast<const char*>(bytes), size_t(written));
        s.ops.push_back(std::move(op));
    });
}

void onFd(FileOp::Kind kind, int fd, uint64_t size = 0) {
    noting([&](State& s) {
        if (!s.open.count(fd)) return;
        FileOp op(kind);
        op.fd = fd;
        op.offset = size;
        s.ops.push_back(std::move(op));
        // From here on, calls on this number are ignored until another open in the folder is
        // noted.
        if (kind == FileOp::Kind::Close) s.open.erase(fd);
    });
}

void onPaths(FileOp::Kind kind, const char* from, const char* to) {
    noting([&](State& s) {
        std::string a, b;
        // One end inside the folder is enough, and an end outside it stays empty. A null `to`
        // stands for a call with a single path.
        bool inA = relative(from, AT_FDCWD, a);
        bool inB = to && relative(to, AT_FDCWD, b);
        if (!inA && !inB) return;
        FileOp op(kind);
        op.path = inA ? a : "";
        op.to = b;
        s.ops.push_back(std::move(op));
    });
}

int openWith(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    // Must be asked first, as the real call may create the file.
    bool existed = exists(path);
    int fd;
    // The name decides the signature as well as dirfd: openat with AT_FDCWD still takes its
    // descriptor argument. rfind at 0 tests how the name starts, so "openat64" matches and
    // "open64" does not.
    if (dirfd == AT_FDCWD && std::string(name).rfind("openat", 0) != 0)
        fd = real<int (*)(const char*, int, ...)>(name)(path, flags, mode);
    else
        fd = real<int (*)(int, const char*, int, ...)>(name)(dirfd, path, flags, mode);
    // Noting makes system calls that can change errno, and the caller must find the value the real
    // call left.
    int error = errno;
    opened(fd, path, dirfd, flags, existed);
    errno = error;
    return fd;
}

mode_t modeOf(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

void FileOpRecorder::start(const std::filesystem::path& root) {
    State& s = state();
    // Listing the descriptors makes file calls of its own while the mutex is held; the flag turns
    // them away before they try to lock it.
    inside = true;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.root = root.lexically_normal().string();
    if (s.root.back() != '/') s.root += '/';
    s.ops.clear();
    s.open.clear();
    std::error_code ec;
    // Each entry is named by a descriptor's number and links to what it is open on. Without this
    // pass, later writes to a file opened before the start would be dropped, as the map would not
    // know its descriptor.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = std::stoi(entry.path().filename().string());
        std::error_code bad;
        std::filesystem::path target = std::filesystem::read_symlink(entry.path(), bad);
        std::string rel;
        if (bad || !relative(target.c_str(), AT_FDCWD, rel)) continue;
        // created and truncated stay false, so crashStates() ties the descriptor to the file it
        // already knows by that path.
        FileOp op(FileOp::Kind::Open);
        op.fd = fd;
        op.path = rel;
        op.folder = isFolder(fd);
        s.open[fd] = rel;
        s.ops.push_back(std::move(op));
    }
    // Switched on last and under the mutex, so the list begins with these opens.
    s.on = true;
    inside = false;
}

std::vector<FileOp> FileOpRecorder::stop() {
    State& s = state();
    // Waits for a note in progress on another thread, so nothing is added while the list is moved
    // out.
    std::lock_guard<std::mutex> lock(s.mutex);
    s.on = false;
    s.open.clear();
    return std::move(s.ops);
}

void FileOpRecorder::mark(const std::string& label) {
    // Goes into the same list as the file calls, so its place tells which operations came before
    // it.
    noting([&](State& s) {
        FileOp op(FileOp::Kind::Mark);
        op.label = label;
        s.ops.push_back(std::move(op));
    });
}

} // namespace powerloss

using powerloss::FileOp;

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = powerloss::modeOf(flags, args);
    va_end(args);
    return powerloss::openWith("open", AT_FDCWD, path, flags, mode);
}

// The 64-bit names are symbols of their own; a caller built to use them would pass by the plain
// versions unnoted.
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = powerloss::modeOf(flags, args);
    va_end(args);
    return powerloss::openWith("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = powerloss::modeOf(flags, args);
    va_end(args);
    return powerloss::openWith("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = powerloss::modeOf(flags, args);
    va_end(args);
    return powerloss::openWith("openat64", dirfd, path, flags, mode);
}

int close(int fd) {
    // Noted before the real close: once that frees the number, another thread could be given it,
    // and its open would land in the list ahead of this close.
    powerloss::onFd(FileOp::Kind::Close, fd);
    return powerloss::real<int (*)(int)>("close")(fd);
}

ssize_t write(int fd, const void* bytes, size_t size) {
    // The real call does not report where it wrote, so the position is read beforehand. A pipe or
    // socket has none, gives -1 and is not noted.
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    // With O_APPEND the kernel writes at the end whatever the position: on a 100-byte file at
    // position 0 the bytes go to offset 100.
    if (at >= 0 && (::fcntl(fd, F_GETFL) & O_APPEND)) at = ::lseek(fd, 0, SEEK_END);
    ssize_t written =
        powerloss::real<ssize_t (*)(int, const void*, size_t)>("write")(fd, bytes, size);
    int error = errno;
    if (at >= 0) powerloss::wrote(fd, bytes, written, uint64_t(at));
    errno = error;
    return written;
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
    ssize_t written = powerloss::real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(
        fd, bytes, size, offset);
    int error = errno;
    // The caller gave the offset, so the file position plays no part.
    powerloss::wrote(fd, bytes, written, uint64_t(offset));
    errno = error;
    return written;
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off64_t offset) {
    ssize_t written = powerloss::real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(
        fd, bytes, size, offset);
    int error = errno;
    powerloss::wrote(fd, bytes, written, uint64_t(offset));
    errno = error;
    return written;
}

// noexcept follows the library's own declaration, which this definition has to match. errno needs
// no saving, because only a success is noted and errno has meaning only after a failure.
int ftruncate(int fd, off_t size) noexcept {
    int rc = powerloss::real<int (*)(int, off_t)>("ftruncate")(fd, size);
    if (rc == 0) powerloss::onFd(FileOp::Kind::Truncate, fd, uint64_t(size));
    return rc;
}

int ftruncate64(int fd, off64_t size) noexcept {
    int rc = powerloss::real<int (*)(int, off64_t)>("ftruncate64")(fd, size);
    if (rc == 0) powerloss::onFd(FileOp::Kind::Truncate, fd, uint64_t(size));
    return rc;
}

int fsync(int fd) {
    int rc = powerloss::real<int (*)(int)>("fsync")(fd);
    // Only a flush that succeeded is noted, since the replay treats each Sync as making changes
    // certain.
    if (rc == 0) powerloss::onFd(FileOp::Kind::Sync, fd);
    return rc;
}

int fdatasync(int fd) {
    int rc = powerloss::real<int (*)(int)>("fdatasync")(fd);
    if (rc == 0) powerloss::onFd(FileOp::Kind::Sync, fd);
    return rc;
}

int rename(const char* from, const char* to) noexcept {
    int rc = powerloss::real<int (*)(const char*, const char*)>("rename")(from, to);
    // A failed rename changed no names, so it leaves nothing to replay.
    if (rc == 0) powerloss::onPaths(FileOp::Kind::Rename, from, to);
    return rc;
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    int rc = powerloss::real<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from,
                                                                                      toDir, to);
    if (rc == 0) powerloss::onPaths(FileOp::Kind::Rename, from, to);
    return rc;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to,
              unsigned int flags) noexcept {
    int rc = powerloss::real<int (*)(int, const char*, int, const char*, unsigned int)>(
        "renameat2")(fromDir, from, toDir, to, flags);
    if (rc == 0) powerloss::onPaths(FileOp::Kind::Rename, from, to);
    return rc;
}

int link(const char* from, const char* to) noexcept {
    int rc = powerloss::real<int (*)(const char*, const char*)>("link")(from, to);
    if (rc == 0) powerloss::onPaths(FileOp::Kind::Link, from, to);
    return rc;
}

int unlink(const char* path) noexcept {
    int rc = powerloss::real<int (*)(const char*)>("unlink")(path);
    if (rc == 0) powerloss::onPaths(FileOp::Kind::Unlink, path, nullptr);
    return rc;
}

int unlinkat(int dirfd, const char* path, int flags) noexcept {
    int rc = powerloss::real<int (*)(int, const char*, int)>("unlinkat")(dirfd, path, flags);
    if (rc == 0 && dirfd == AT_FDCWD)
        powerloss::onPaths((flags & AT_REMOVEDIR) ? FileOp::Kind::Rmdir : FileOp::Kind::Unlink,
                           path, nullptr);
    return rc;
}

int rmdir(const char* path) noexcept {
    int rc = powerloss::real<int (*)(const char*)>("rmdir")(path);
    if (rc == 0) powerloss::onPaths(FileOp::Kind::Rmdir, path, nullptr);
    return rc;
}

int remove(const char* path) noexcept {
    struct stat info {};
    // Asked before the removal, while there is still something to look at; remove() takes both
    // files and empty folders, and the replay has a kind for each.
    bool folder = ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode);
    int rc = powerloss::real<int (*)(const char*)>("remove")(path);
    if (rc == 0)
        powerloss::onPaths(folder ? FileOp::Kind::Rmdir : FileOp::Kind::Unlink, path, nullptr);
    return rc;
}

int mkdir(const char* path, mode_t mode) noexcept {
    int rc = powerloss::real<int (*)(const char*, mode_t)>("mkdir")(path, mode);
    // mkdir fails on a folder that is already there, so only folders really made are noted.
    if (rc == 0) powerloss::onPaths(FileOp::Kind::Mkdir, path, nullptr);
    return rc;
}

} // extern "C"
