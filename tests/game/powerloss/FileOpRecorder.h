// Every file operation of one folder, as the kernel sees it: opens, writes, truncations,
// flushes to disk, renames, links, removals and folders made or removed, in the order
// they were issued, with the bytes written. The recorder sits in front of the C library
// (this test program defines the calls itself and hands each to the library after noting
// it), so it sees SQLite's own file I/O as well as the program's and the C++ library's.
// Recording is off until start(); calls outside the folder are never noted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace powerloss {

struct FileOp {
    enum class Kind {
        Open,     // fd opened on path; created: it did not exist; truncated: O_TRUNC
        Write,    // bytes at offset of fd's file
        Truncate, // fd's file cut or extended to size
        Sync,     // fsync or fdatasync of fd (a file or a folder)
        Close,
        Rename, // path -> to
        Link,   // path -> to
        Unlink,
        Mkdir,
        Rmdir,
        Mark, // a save returned: label
    };
    explicit FileOp(Kind k) : kind(k) {}
    Kind kind;
    int fd = -1;
    std::string path; // relative to the recorded folder
    std::string to;
    uint64_t offset = 0; // also the size of a truncation
    std::string data;
    bool created = false;
    bool truncated = false;
    bool folder = false; // an Open of a folder
    std::string label;
};

class FileOpRecorder {
public:
    // Notes every operation under `root` (an absolute folder) from now on, beginning with
    // an Open for each descriptor already open on a file there.
    static void start(const std::filesystem::path& root);
    // Stops and answers what was noted.
    static std::vector<FileOp> stop();
    static void mark(const std::string& label);
};

} // namespace powerloss
