// Sends the journal of saves to the club's server, oldest first and one at a time, through
// the program's HTTP client, so the child never waits for the network: the local database
// has answered every save already. pump() is called every frame (the frame loop's tick
// hook); it starts the next entry when none is in flight and the pause after a failure has
// passed.
//
// An answer the server meant for the save removes the entry: a success, a service's own
// error, or a refusal a repeat would not change (400, 403, 413; logged). No answer, a 429
// or a 5xx keeps it, and it is sent again, with the same request id, after a pause that
// doubles from firstRetryMs up to maxRetryMs. A 401 keeps it too and stops the sending:
// the token is forgotten and the account window asks again at the next start.
#pragma once

#include "game/Manager/ClubServer.h"
#include "game/Manager/SaveJournal.h"
#include "platform/net/HttpClient.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace game {

class JournalSender {
public:
    struct Options {
        uint64_t firstRetryMs = 1000;
        uint64_t maxRetryMs = 60000;
    };
    enum class State {
        Idle,         // nothing in flight; the next pump may send
        Sending,      // one entry in flight
        Waiting,      // after a failure, until the pause has passed
        Unauthorised, // the server refused the token: nothing more this run
    };
    // What became of one try: sent (answered and removed), refused (answered with a
    // refusal, removed), kept (to be sent again).
    using Observer =
        std::function<void(const SaveJournal::Entry&, const std::string& outcome, long status)>;

    // `http` must outlive the sender; destroying the sender cancels its request.
    JournalSender(platform::HttpClient& http, ClubServer::Session session, Options options);
    ~JournalSender();
    JournalSender(const JournalSender&) = delete;
    JournalSender& operator=(const JournalSender&) = delete;

    void pump(uint64_t nowMs);
    State state() const { return state_; }
    // The pause before the next try after the last failure (0 after a success).
    uint64_t retryMs() const { return retryMs_; }
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    // The request an entry becomes: its fields with the server's player id, the service
    // id and the request id; the photo as its PNG with the album's record in the address.
    static platform::HttpRequest requestFor(const SaveJournal::Entry& entry,
                                            const ClubServer::Session& session);

private:
    void onAnswer(const SaveJournal::Entry& entry, long status, const std::string& body);
    void onNoAnswer(const SaveJournal::Entry& entry, long status);
    // The entry was answered: it leaves the journal (`reply`: the server's, when it gave one).
    void finish(const SaveJournal::Entry& entry, const std::string& outcome, long status,
                const platform::Value& reply = {});

    platform::HttpClient& http_;
    ClubServer::Session session_;
    Options options_;
    State state_ = State::Idle;
    platform::RequestId inFlight_ = 0;
    uint64_t now_ = 0;
    uint64_t retryAt_ = 0;
    uint64_t retryMs_ = 0;
    Observer observer_;
};

} // namespace game
