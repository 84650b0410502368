// The saves the club's server has not answered yet, kept in the local database in the
// order they were made. A save is appended in the same transaction that wrote it on the
// device, so that a power loss keeps both or neither; an entry leaves only when the
// server has answered it. Each entry carries the request id made for it, which every
// resend repeats, so that the server can tell a repeat from a new save.
//
// A photo is known by two ids: the device's row until the server has answered its upload,
// then the server's (and the server's file name). The journal keeps the pair of each photo
// it sent, so that a deletion reaches the photo the server knows, whether the child deleted
// it before the upload was answered (the waiting deletion is rewritten when the answer
// comes; the journal sends the upload first) or after (the deletion is journalled with the
// server's id). A deletion of a photo the server refused is not sent at all: the device's
// id could name another photo there.
#pragma once

#include "game/Manager/ServiceCall.h"
#include "platform/dyn/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class SaveJournal {
public:
    struct Entry {
        int64_t id = 0;
        std::string requestId;
        std::string service;
        std::string path; // the server's path of the service
        platform::Value fields;
        std::vector<uint8_t> body; // the photo's PNG; empty for form saves
        int64_t tries = 0;
    };

    // Appends the save inside the open transaction (IllegalOperationError without one).
    // `reply`: the device's own reply to it (a photo's names the row it made).
    static void append(const ServiceCall& call, const platform::Value& reply = {});
    // The oldest entry, none when the journal is empty.
    static std::optional<Entry> front();
    static void remove(int64_t id);
    // The server answered the entry: it leaves the journal, and for a photo the server's
    // id and file name (`reply`'s photo member; `taken` false: the server refused it) go
    // to the deletions that name it. One transaction.
    static void settle(const Entry& entry, bool taken, const platform::Value& reply);
    // The device's album was replaced by the server's (whose rows carry the server's ids):
    // the pairs of the photos sent before are of no more use. Inside the caller's
    // transaction.
    static void forgetPhotos();
    // Counts a try that got no answer the server meant for it.
    static void countTry(int64_t id);
    static int64_t count();

    // 32 hexadecimal digits from the system's entropy (never the seeded source of the
    // game: two devices started with one seed must not make the same ids).
    static std::string newRequestId();
};

} // namespace game
