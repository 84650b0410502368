// The states a power cut could leave: see CrashStates.h.
#include "CrashStates.h"

#include "platform/fs/FileSystem.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <unordered_set>

namespace powerloss {

namespace {

// Replays a list of file operations on two model disks: one with everything issued so far, the
// other with what was there at the start or has been flushed since. Changes wait in a pending list
// between the two. At a flush, the possible states are first built from the flushed disk plus some
// of that list, and only then do the matching changes move across. A built disk is reduced to the
// folder a reader would find, and equal results are kept once. Folder contents can also be read
// from and written to a real path.
constexpr long FOLDER = -1;

// A folder as the disk holds it: names (paths) naming files (by inode) or folders, and
// each inode's bytes.
struct Disk {
    // File inodes count up from 1, so they never meet FOLDER. Two names may hold the same inode,
    // as after a link, and then share its bytes.
    std::map<std::string, long> names;
    // An inode can have bytes here without a name, when they were flushed first or its last name
    // went; seen() then leaves it out.
    std::map<long, std::string> data;
};

// An operation issued but not yet flushed.
struct Pending {
    bool name = false;  // a change of names (else of a file's bytes)
    long inode = 0;     // the file whose bytes it changes, or that it creates
    std::string folder; // for a change of names: the folder whose flush makes it durable
    FileOp op;
};

// "a/b/c" gives "a/b"; a name at the top gives "", which is also the recorder's path for the root,
// so a flush of the root matches it.
std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

void applyBytes(Disk& disk, long inode, const FileOp& op) {
    std::string& bytes = disk.data[inode];
    if (op.kind == FileOp::Kind::Write) {
        // A write past the end first fills the gap with zeros: 3 bytes with 2 more written at
        // offset 5 grow to 7. Without this, replace() would throw for an offset beyond the end.
        if (bytes.size() < op.offset + op.data.size()) bytes.resize(op.offset + op.data.size());
        bytes.replace(size_t(op.offset), op.data.size(), op.data);
    } else {
        bytes.resize(size_t(op.offset)); // a truncation; opened with O_TRUNC: to 0
    }
}

// The added slash keeps siblings apart: "a/b" is under "a", "ab" is not.
bool under(const std::string& path, const std::string& folder) {
    return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

// False when the change cannot happen on this disk (its source is not there).
bool applyName(Disk& disk, const Pending& p) {
    const FileOp& op = p.op;
    switch (op.kind) {
    case FileOp::Kind::Open:
        disk.names[op.path] = p.inode;
        // emplace leaves an inode's bytes alone if it has some already, as when they were flushed
        // before the name.
        disk.data.emplace(p.inode, "");
        return true;
    case FileOp::Kind::Mkdir:
        disk.names[op.path] = FOLDER;
        return true;
    case FileOp::Kind::Unlink:
    case FileOp::Kind::Rmdir: {
        if (!disk.names.count(op.path)) return false;
        for (auto it = disk.names.begin(); it != disk.names.end();)
            it = under(it->first, op.path) ? disk.names.erase(it) : std::next(it);
        return true;
    }
    case FileOp::Kind::Link:
        if (!disk.names.count(op.path)) return false;
        // The same inode, so later writes through either name show in both.
        disk.names[op.to] = disk.names[op.path];
        return true;
    case FileOp::Kind::Rename: {
        if (!disk.names.count(op.path)) return false;
        // Moved entries are put back only after the walk, so it cannot meet them again. With "a"
        // renamed to "b", "a/x" becomes "b" plus "/x"; a name already at the target is replaced.
        std::map<std::string, long> moved;
        for (auto it = disk.names.begin(); it != disk.names.end();) {
            if (under(it->first, op.path)) {
                moved[op.to + it->first.substr(op.path.size())] = it->second;
                it = disk.names.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [name, inode] : moved)
            disk.names[name] = inode;
        return true;
    }
    default:
        return false;
    }
}

bool apply(Disk& disk, const Pending& p) {
    if (p.name) return applyName(disk, p);
    applyBytes(disk, p.inode, p.op);
    return true;
}

// What is seen of a disk: a name whose folders are not all there is not.
FolderState seen(const Disk& disk) {
    FolderState out;
    std::set<std::string> folders{""};
    for (const auto& [name, inode] : disk.names) // sorted: a folder before what it holds
        if (inode == FOLDER && folders.count(parentOf(name))) folders.insert(name);
    // Testing the direct parent is enough, because a folder entered the set only if its own parent
    // was in it. With "a/b" and "a/b/f" on disk but not "a", neither is seen.
    for (const auto& [name, inode] : disk.names) {
        if (!folders.count(parentOf(name))) continue;
        if (inode == FOLDER) {
            out.folders.push_back(name);
        } else {
            auto found = disk.data.find(inode);
            out.files[name] = found == disk.data.end() ? std::string() : found->second;
        }
    }
    return out;
}

// Stands for a whole state in the search for duplicates, with a hash in place of the bytes. Equal
// states give equal text because seen() lists names in sorted order.
std::string fingerprint(const FolderState& state) {
    std::string text;
    for (const auto& folder : state.folders)
        text += "d " + folder + "\n";
    for (const auto& [name, bytes] : state.files)
        text += "f " + name + " " + std::to_string(bytes.size()) + " " +
                std::to_string(std::hash<std::string>{}(bytes)) + "\n";
    return text;
}

} // namespace

FolderState FolderState::read(const std::filesystem::path& root) {
    FolderState out;
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        std::string name = std::filesystem::relative(it->path(), root).string();
        if (it->is_directory())
            out.folders.push_back(name);
        else if (it->is_regular_file())
            out.files[name] = platform::FileSystem::readText(it->path());
    }
    // Directory iteration has no fixed order; operator== compares the lists in order, and seen()
    // yields them sorted.
    std::sort(out.folders.begin(), out.folders.end());
    return out;
}

void FolderState::write(const std::filesystem::path& root) const {
    std::filesystem::create_directories(root);
    // Folders come first, so that empty ones are made too and the files find theirs in place.
    for (const auto& folder : folders)
        std::filesystem::create_directories(root / folder);
    for (const auto& [name, bytes] : files)
        platform::FileSystem::writeText(root / name, bytes);
}

Recording crashStates(const FolderState& initial, const std::vector<FileOp>& ops) {
    Recording out;
    Disk latest, durable;
    long next = 1;
    for (const auto& folder : initial.folders)
        latest.names[folder] = FOLDER;
    for (const auto& [name, bytes] : initial.files) {
        latest.names[name] = next;
        latest.data[next++] = bytes;
    }
    // All of the initial content counts as flushed; from here on both disks use the same inode
    // numbers.
    durable = latest;
    out.afterSave.push_back(initial);

    std::map<int, long> fileOf;
    std::map<int, std::string> folderOf;
    std::vector<Pending> pending;
    std::unordered_set<std::string> known;
    size_t marks = 0;

    // Of equal states the first is kept, with the mark count and description it had then.
    auto keep = [&](const Disk& disk, const std::string& how) {
        ++out.built;
        FolderState state = seen(disk);
        if (!known.insert(fingerprint(state)).second) return;
        out.states.push_back({std::move(state), marks, how});
    };
    // With n changes pending (n at least 1) this builds up to 2n states. For 3 they are the
    // durable disk, prefixes 1 to 3, and changes 2 and 3 alone.
    auto crashPoint = [&] {
        keep(durable, "durable");
        std::string of = " of " + std::to_string(pending.size());
        Disk prefix = durable;
        for (size_t j = 0; j < pending.size(); ++j) {
            // Longer prefixes would contain the impossible change too, so the loop ends here.
            if (!apply(prefix, pending[j])) break;
            keep(prefix, "prefix " + std::to_string(j + 1) + of);
        }
        // Starts at the second change, as the first alone is already prefix 1. A change that needs
        // an earlier one, such as renaming a file whose name is not on disk yet, is skipped.
        for (size_t j = 1; j < pending.size(); ++j) {
            Disk alone = durable;
            if (apply(alone, pending[j])) keep(alone, "only " + std::to_string(j + 1) + of);
        }
    };

    for (const FileOp& op : ops) {
        switch (op.kind) {
        case FileOp::Kind::Open: {
            if (op.folder) {
                folderOf[op.fd] = op.path;
                break;
            }
            auto found = latest.names.find(op.path);
            long inode;
            if (op.created || found == latest.names.end() || found->second == FOLDER) {
                inode = next++;
                Pending create{true, inode, parentOf(op.path), op};
                applyName(latest, create);
                // The inode is on the durable disk at once but has no name there until its folder
                // is flushed.
                durable.data.emplace(inode, "");
                pending.push_back(create);
            } else {
                inode = found->second;
            }
            fileOf[op.fd] = inode;
            if (op.truncated) {
                // Kept apart from the creation, because the cut waits for a flush of the file and
                // not of its folder.
                FileOp cut(FileOp::Kind::Truncate);
                cut.offset = 0;
                Pending p{false, inode, "", cut};
                apply(latest, p);
                pending.push_back(p);
            }
            break;
        }
        case FileOp::Kind::Write:
        case FileOp::Kind::Truncate: {
            auto found = fileOf.find(op.fd);
            if (found == fileOf.end()) break;
            Pending p{false, found->second, "", op};
            apply(latest, p);
            pending.push_back(p);
            break;
        }
        case FileOp::Kind::Sync: {
            // Must run before the flush is applied, while every pending change may still be lost.
            crashPoint();
            auto folder = folderOf.find(op.fd);
            auto file = fileOf.find(op.fd);
            std::vector<Pending> left;
            for (const Pending& p : pending) {
                // A folder's descriptor flushes the name changes directly in that folder. A file's
                // descriptor flushes all byte changes of its inode, whichever descriptor wrote
                // them.
                bool flushed = folder != folderOf.end()
                                   ? p.name && p.folder == folder->second
                                   : file != fileOf.end() && !p.name && p.inode == file->second;
                if (flushed)
                    apply(durable, p);
                else
                    left.push_back(p);
            }
            pending = std::move(left);
            break;
        }
        case FileOp::Kind::Close:
            // Pending changes hold the inode and not the descriptor, so they outlive the close and
            // the number can be used again.
            fileOf.erase(op.fd);
            folderOf.erase(op.fd);
            break;
        case FileOp::Kind::Rename:
        case FileOp::Kind::Link:
        case FileOp::Kind::Unlink:
        case FileOp::Kind::Mkdir:
        case FileOp::Kind::Rmdir: {
            bool twoNames = op.kind == FileOp::Kind::Rename || op.kind == FileOp::Kind::Link;
            // With two names the target's folder counts: "a/x" renamed to "b/x" waits for a flush
            // of "b".
            Pending p{true, 0, parentOf(twoNames ? op.to : op.path), op};
            if (applyName(latest, p)) pending.push_back(p);
            break;
        }
        case FileOp::Kind::Mark:
            ++marks;
            // A killed process loses nothing it has already issued, so this looks at latest and
            // not at durable.
            out.afterSave.push_back(seen(latest));
            break;
        }
    }
    crashPoint();
    return out;
}

} // namespace powerloss
