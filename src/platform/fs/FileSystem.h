// File operations of the program: tests, reads, atomic writes and copies, removal,
// listing, a file's location as a URL, and the safe building of paths from names that
// come from records. Every failure is an IOError naming the path and the system's reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileSystem {
public:
    using Path = std::filesystem::path;

    // Never throw: a path that cannot be examined does not exist.
    static bool exists(const Path& path);
    static bool isDirectory(const Path& path);

    // Creates the folder and every missing folder above it; an existing folder is fine.
    static void makeFolders(const Path& folder);

    static std::vector<uint8_t> readBytes(const Path& file);
    static std::string readText(const Path& file); // the bytes as they are (UTF-8 expected)

    // Atomic: the target has either its old content or the new one, whatever happens
    // (see AtomicFile). The target's folder must exist.
    static void writeBytes(const Path& file, std::span<const uint8_t> bytes);
    static void writeText(const Path& file, std::string_view text);
    // Copies a file's bytes atomically over the target (same rules as writeBytes).
    static void copy(const Path& from, const Path& to);

    // Deletes a file: true when it was removed, false when there was none. A folder is
    // not removed (IOError).
    static bool remove(const Path& file);

    // Names of the entries of a folder (no "." or ".."), sorted.
    static std::vector<std::string> list(const Path& folder);

    // "file://" and the absolute path, percent-encoded as UTF-8 bytes except for
    // letters, digits, "-._~" and "/": "/a b/ação" -> "file:///a%20b/a%C3%A7%C3%A3o".
    static std::string url(const Path& path);

    // Removes the temporary files that writes killed half-way left in a folder and its
    // subfolders (".NAME.pirulanda-tmp-PID-N" of a process that no longer runs; the targets were
    // never touched). Answers how many were removed; failures to remove are skipped.
    static size_t removeStrayTemporaries(const Path& folder);

    // root joined with a relative path of '/'-separated names, refusing (SecurityError)
    // anything that could lead outside root: an absolute path, "..", ".", an empty name
    // ("a//b"), a backslash or a NUL byte. The check is on the names only; links inside
    // root are trusted.
    static Path resolveInside(const Path& root, std::string_view relative);
    // Refuses (SecurityError) a path under root that passes through a symbolic link, or is
    // one: each name after root is looked at (lstat) as far as it exists. Writing or
    // deleting through such a path could reach files outside root.
    static void refuseLinks(const Path& root, const Path& path);
    // The same with the names given one by one (record fields): a name holding a
    // separator is refused as well.
    static Path resolvePartsInside(const Path& root, const std::vector<std::string>& parts);
};

} // namespace platform
