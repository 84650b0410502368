// The saves the club's server has not answered yet, kept in the local database in the
// order they were made. A save is appended in the same transaction that wrote it on the
// device, so that a power loss keeps both or neither; an entry leaves only when the
// server has answered it. Each entry carries the request id made for it, which every
// resend repeats, so that the server can tell a repeat from a new save.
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
    static void append(const ServiceCall& call);
    // The oldest entry, none when the journal is empty.
    static std::optional<Entry> front();
    static void remove(int64_t id);
    // Counts a try that got no answer the server meant for it.
    static void countTry(int64_t id);
    static int64_t count();

    // 32 hexadecimal digits from the system's entropy (never the seeded source of the
    // game: two devices started with one seed must not make the same ids).
    static std::string newRequestId();
};

} // namespace game
