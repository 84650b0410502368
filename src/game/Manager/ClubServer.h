// The club's server as the device sees it: its address, the service paths it answers, and
// the session an adult's login left on this device (the token and the server's id of the
// player, kept in the local database, never the password). Class-level: one server per
// run. Offline (no server configured) nothing here is used and the database is untouched.
#pragma once

#include "platform/dyn/Value.h"

#include <optional>
#include <string>

namespace game {

class ClubServer {
public:
    struct Session {
        std::string token;
        std::string user; // the server's id of the player
        std::string login;
    };

    // The server's base address (ending in "/") and the folder of its services ("model/").
    // An empty base is offline.
    static void configure(const std::string& base, const std::string& root);
    static bool online() { return !base_.empty(); }
    static const std::string& base() { return base_; }
    // base + root + path.
    static std::string address(const std::string& path);
    // The path the server answers a service at: the caller's path, or for the saves
    // that pass none (and the photo) their server form.
    static std::string serverPath(const std::string& serviceId, const std::string& link);

    // The tables of the session and the journal, made when missing (idempotent; the
    // database must be open).
    static void ensureTables();
    // The session kept for this server, none when there is none or its token was refused.
    static std::optional<Session> session();
    // The server's id of the account this device plays for (the last login's, kept when its
    // token was refused), none before any login.
    static platform::Value account();
    // Keeps the session at once (its own committed statement).
    static void keepSession(const Session& session);
    // The server refused the token (401): the account window comes back at the next
    // start; the player's id is kept so the journal still belongs to them.
    static void forgetToken();

    // The run's end: offline again.
    static void reset();

private:
    static std::string base_;
    static std::string root_;
};

} // namespace game
