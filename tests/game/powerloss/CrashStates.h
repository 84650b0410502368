// The states of a folder that a power cut could leave, built from the recorded file
// operations of a save. The model is the one the file-system crash-consistency tools use:
// a file's bytes reach the disk for certain only when the file is flushed (fsync or
// fdatasync), a name made, changed or removed in a folder only when the folder is
// flushed; until then each of them may or may not have reached it, in any order. So at
// every flush (and at the end) the states built are: what was certainly on disk; that
// and the operations not yet flushed, in the order issued, up to each one; and that and
// each one of them alone, as a disk that reorders writes leaves it. A single write is
// taken as all or nothing (as SQLite assumes of a sector).
#pragma once

#include "FileOpRecorder.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace powerloss {

// A folder's content: files by relative path (their bytes), and folders.
struct FolderState {
    std::map<std::string, std::string> files;
    std::vector<std::string> folders;

    static FolderState read(const std::filesystem::path& root);
    void write(const std::filesystem::path& root) const;
    bool operator==(const FolderState& other) const {
        return files == other.files && folders == other.folders;
    }
};

struct CrashState {
    FolderState folder;
    // How many saves had returned when the power went (marks before the cut).
    size_t savesReturned = 0;
    std::string how; // "durable", "prefix N of M", "only N of M"
};

struct Recording {
    std::vector<CrashState> states; // every state built, duplicates removed
    size_t built = 0;               // before duplicates were removed
    // The folder as a kill would leave it when each save returned (index 0: before any).
    std::vector<FolderState> afterSave;
};

// The states a power cut could leave while `ops` ran over a folder that held `initial`
// (all of it on disk).
Recording crashStates(const FolderState& initial, const std::vector<FileOp>& ops);

} // namespace powerloss
