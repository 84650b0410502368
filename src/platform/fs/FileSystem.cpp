// File operations over POSIX calls (for errno and its reason) and std::filesystem.
#include "platform/fs/FileSystem.h"

#include "platform/Errors.h"
#include "platform/fs/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

// 1 MiB: the step by which readAll grows its buffer, and the largest piece that writeBytes and
// copy hand over at once.
constexpr size_t CHUNK = 1 << 20;

std::string reasonOf(int error) {
    return std::generic_category().message(error);
}

// Empty text is refused, so a temporary's name must carry both numbers.
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id of the writer named in one of our temporaries, ".NAME.pirulanda-tmp-PID-N"
// (NAME one line, not empty), or -1 for any other name.
long temporaryWriter(std::string_view name) {
    // Must stay equal to AtomicFile::TEMPORARY_MARK, or the sweep no longer recognises the files
    // that AtomicFile leaves behind.
    static constexpr std::string_view MARK = ".pirulanda-tmp-";
    // The last mark counts, since NAME may contain the mark itself. In ".a.txt.pirulanda-tmp-42-7"
    // the mark is at 6, NAME is "a.txt", the numbers are "42-7" and the answer is 42. A mark
    // before position 2 leaves no room for a NAME.
    size_t mark = name.rfind(MARK);
    if (name.empty() || name[0] != '.' || mark == std::string_view::npos || mark < 2) return -1;
    std::string_view own = name.substr(1, mark - 1);
    if (own.find_first_of("\r\n") != std::string_view::npos) return -1;
    std::string_view numbers = name.substr(mark + MARK.size());
    size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || !allDigits(numbers.substr(0, dash)) ||
        !allDigits(numbers.substr(dash + 1)))
        return -1;
    return std::strtol(std::string(numbers.substr(0, dash)).c_str(), nullptr, 10);
}

[[noreturn]] void failOn(const char* doing, const std::filesystem::path& path, int error) {
    throw IOError(std::string("cannot ") + doing + " " + path.string() + ": " + reasonOf(error));
}

// Owns one descriptor for reading and closes it when destroyed; copying is barred so that it is
// closed only once. The path is kept for error messages.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) failOn("read", path_, errno);
        struct stat info {};
        // Opening a folder read-only succeeds, so it is caught here instead of at the first read.
        // The descriptor is closed by hand because the destructor does not run when the
        // constructor throws.
        if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(fd_);
            failOn("read", path_, EISDIR);
        }
    }
    ~InputFile() { ::close(fd_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to size bytes; 0 at the end of the file.
    size_t read(uint8_t* into, size_t size) {
        for (;;) {
            ssize_t got = ::read(fd_, into, size);
            if (got >= 0) return static_cast<size_t>(got);
            // A signal that interrupts the call before any byte arrives is no failure; the read is
            // tried again.
            if (errno != EINTR) failOn("read", path_, errno);
        }
    }

    // Grows the buffer by a chunk, reads into the new part and cuts it back to what arrived,
    // without asking for the file's size. A short read does not end the loop, only a read of 0
    // does: 1.5 MiB may come as 1 MiB, 0.5 MiB and 0.
    template <class Bytes> Bytes readAll() {
        Bytes out;
        for (;;) {
            size_t used = out.size();
            out.resize(used + CHUNK);
            size_t got = read(reinterpret_cast<uint8_t*>(out.data()) + used, CHUNK);
            out.resize(used + got);
            if (got == 0) return out;
        }
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Checks a single path component; whole is only for the message. Both resolve methods send each
// name through here before joining it to the root.
void checkName(const std::filesystem::path& root, std::string_view name, std::string_view whole) {
    auto refuse = [&](const char* why) {
        throw SecurityError("refused path \"" + std::string(whole) + "\" under " + root.string() +
                            ": " + why);
    };
    if (name.empty()) refuse("an empty name");
    if (name == "." || name == "..") refuse("a name that leaves or repeats the folder");
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        refuse("a separator inside a name");
    }
    // Calls that take a C string would stop at the NUL and so act on a different name than the one
    // checked.
    if (name.find('\0') != std::string_view::npos) refuse("a NUL byte in a name");
}

} // namespace

// Follows links, so a link to nothing counts as absent. An error while looking also gives false
// instead of throwing.
bool FileSystem::exists(const Path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool FileSystem::isDirectory(const Path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

void FileSystem::makeFolders(const Path& folder) {
    std::vector<Path> missing;
    // Collects from the innermost folder upwards until one exists: for a/b/c with only a present,
    // the list is a/b/c, a/b. A root is its own parent, which the break below needs to end the
    // walk.
    for (Path at = folder; !at.empty() && !isDirectory(at); at = at.parent_path()) {
        missing.push_back(at);
        if (at.parent_path() == at) break;
    }
    // Outermost first; each new name flushed in the folder above it, so that a power cut
    // never keeps a file whose folder it loses.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the folder since the check.
        // Whether the name really is a folder is settled at the end.
        if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) failOn("create folder", *it, errno);
        if (int error = AtomicFile::syncFolder(it->parent_path()); error != 0)
            failOn("create folder", *it, error);
    }
    // An existing file of that name is no folder.
    if (!isDirectory(folder)) failOn("create folder", folder, EEXIST);
}

std::vector<uint8_t> FileSystem::readBytes(const Path& file) {
    return InputFile(file).readAll<std::vector<uint8_t>>();
}

std::string FileSystem::readText(const Path& file) {
    return InputFile(file).readAll<std::string>();
}

void FileSystem::writeBytes(const Path& file, std::span<const uint8_t> bytes) {
    // If a write throws, the destructor discards the temporary and the old file stays. Empty input
    // skips the loop but still commits, leaving an empty file.
    AtomicFile out(file);
    // In chunks, so that a huge buffer does not make one enormous system call.
    for (size_t at = 0; at < bytes.size(); at += CHUNK) {
        out.write(bytes.subspan(at, std::min(CHUNK, bytes.size() - at)));
    }
    out.commit();
}

void FileSystem::writeText(const Path& file, std::string_view text) {
    writeBytes(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void FileSystem::copy(const Path& from, const Path& to) {
    // The source is opened first, so a missing one fails before a temporary is made. The source's
    // permissions are not carried over.
    InputFile in(from);
    AtomicFile out(to);
    std::vector<uint8_t> buffer(CHUNK);
    while (size_t got = in.read(buffer.data(), buffer.size())) {
        out.write(std::span<const uint8_t>(buffer.data(), got));
    }
    out.commit();
}

// False means there was nothing to delete. A symbolic link is itself removed, not the file it
// points to.
bool FileSystem::remove(const Path& file) {
    if (::unlink(file.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    failOn("delete", file, errno);
}

std::vector<std::string> FileSystem::list(const Path& folder) {
    std::error_code ec;
    std::vector<std::string> names;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) failOn("list", folder, ec.value());
    for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) failOn("list", folder, ec.value());
        names.push_back(it->path().filename().string());
    }
    // A failed step turns the iterator into the end iterator and leaves the loop, so the error has
    // to be checked here as well.
    if (ec) failOn("list", folder, ec.value());
    // The system gives the names in no particular order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string FileSystem::url(const Path& path) {
    std::error_code ec;
    Path absolute = std::filesystem::absolute(path, ec);
    if (ec) failOn("locate", path, ec.value());
    std::string plain = absolute.lexically_normal().string();
    static const char* HEX = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : plain) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

FileSystem::Path FileSystem::resolveInside(const Path& root, std::string_view relative) {
    // checkName always throws for an empty name, so front() is never called on empty text.
    if (relative.empty()) checkName(root, relative, relative);
    if (relative.front() == '/') {
        throw SecurityError("refused path \"" + std::string(relative) + "\" under " +
                            root.string() + ": an absolute path");
    }
    Path out = root;
    size_t start = 0;
    for (;;) {
        // For "saves/a.dat" the slash is at 5, giving "saves"; the search resumes at 6, finds none
        // and "a.dat" ends the path. A doubled or trailing slash yields an empty name and is
        // refused.
        size_t slash = relative.find('/', start);
        std::string_view name = relative.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        checkName(root, name, relative);
        out /= std::string(name);
        if (slash == std::string_view::npos) return out;
        start = slash + 1;
    }
}

void FileSystem::refuseLinks(const Path& root, const Path& path) {
    Path relative = path.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        throw SecurityError("refused path " + path.string() + ": not under " + root.string());
    Path at = root;
    for (const Path& name : relative) {
        at /= name;
        struct stat info {};
        // lstat describes the link itself, where stat would describe what it points to. Checking
        // starts with the first name below root, so root itself may be a link.
        if (::lstat(at.c_str(), &info) != 0) return; // what follows does not exist yet
        if (S_ISLNK(info.st_mode))
            throw SecurityError("refused symbolic link " + at.string() + " in " + root.string() +
                                ": the program never follows a link out of its folder");
    }
}

FileSystem::Path FileSystem::resolvePartsInside(const Path& root,
                                                const std::vector<std::string>& parts) {
    // An empty list would otherwise answer the root itself. Each part is one whole name: "a/b" is
    // refused here, while resolveInside splits it.
    if (parts.empty()) checkName(root, "", "");
    Path out = root;
    for (const auto& part : parts) {
        checkName(root, part, part);
        out /= part;
    }
    return out;
}

size_t FileSystem::removeStrayTemporaries(const Path& folder) {
    size_t removed = 0;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder,
                                                     std::filesystem::directory_options::none, ec),
        end;
    // An error in walking the tree ends the sweep quietly with the count so far; a folder that
    // cannot be opened gives 0.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        // is_regular_file follows links, so links are ruled out separately. The local error code
        // keeps one unreadable entry from ending the loop.
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        // Signal 0 sends nothing and only tests whether the process exists; EPERM means it does
        // but belongs to someone else. Pid 0 is kept out of that test, as kill would take it for
        // the caller's own process group.
        long pid = temporaryWriter(it->path().filename().string());
        if (pid < 0) continue;
        // A writer that still runs (this one, or another copy of the program) keeps its file.
        if (pid <= 0 || pid == long(::getpid()) || ::kill(pid_t(pid), 0) == 0 || errno == EPERM)
            continue;
        // A file that cannot be deleted is left uncounted and the sweep goes on.
        std::error_code gone;
        if (std::filesystem::remove(it->path(), gone)) ++removed;
    }
    return removed;
}

} // namespace platform
