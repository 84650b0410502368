// The journal's sender: see JournalSender.h.
#include "game/Manager/JournalSender.h"

#include "game/ConnectManager.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"

#include <algorithm>

namespace game {

using platform::HttpRequest;
using platform::Value;

// Sends journal entries one at a time as a small state machine driven by pump(). When idle, pump()
// reads the front entry, has requestFor() build the request and hands it to the HTTP client, whose
// callbacks lead to onAnswer() or onNoAnswer(). A final answer goes through finish(), which
// settles the entry and returns to Idle; a failure leaves it in the journal and sets a pause.
// Unauthorised has no way out within the object, so sending again takes a new sender with a new
// session.
JournalSender::JournalSender(platform::HttpClient& http, ClubServer::Session session,
                             Options options)
    : http_(http), session_(std::move(session)), options_(options) {}

JournalSender::~JournalSender() {
    // The callbacks hold `this`, so a request still running must not outlive the sender. Both
    // callbacks set inFlight_ to 0 first, so a finished request is not cancelled.
    if (inFlight_) http_.cancel(inFlight_);
}

HttpRequest JournalSender::requestFor(const SaveJournal::Entry& entry,
                                      const ClubServer::Session& session) {
    std::string url = ClubServer::address(entry.path);
    // The device's player id becomes the account's on the server.
    Value fields = entry.fields.isObject() ? entry.fields : Value::object();
    // Replaced only when present, so a service that takes no user is not sent one.
    if (fields.has("user")) fields.set("user", session.user);
    // The deletion service names the player "id" rather than "user", so it needs its own
    // replacement.
    if (entry.service == PirulandaConnectManager::SERVICE_ALBUM_DELETE && fields.has("id"))
        fields.set("id", session.user);
    HttpRequest request;
    if (entry.service == PirulandaConnectManager::SERVICE_ALBUM_SAVE) {
        // The request's body is the picture itself, so the record's fields travel in the address
        // instead.
        Value query = fields;
        query.set("request_id", entry.requestId);
        request = HttpRequest::postBytes(url + ConnectManager::objToGet(query).value_or(""),
                                         entry.body, {"Content-type", "application/octet-stream"});
    } else {
        fields.set("service", entry.service);
        fields.set("request_id", entry.requestId);
        request = HttpRequest::postForm(url, fields);
    }
    request.headers.push_back({"Authorization", "Bearer " + session.token});
    return request;
}

void JournalSender::pump(uint64_t nowMs) {
    now_ = nowMs;
    // Moves on to Idle within the same call, so the retry goes out in the first pump() at or after
    // retryAt_.
    if (state_ == State::Waiting && nowMs >= retryAt_) state_ = State::Idle;
    if (state_ != State::Idle) return;
    std::optional<SaveJournal::Entry> entry;
    try {
        entry = SaveJournal::front();
    } catch (const platform::Error& e) {
        platform::debugLog(std::string("Diário de salvamentos ilegível: ") + e.what());
        // The state stays Idle, so the next pump() tries to read the journal again.
        return;
    }
    if (!entry) return;
    HttpRequest request;
    try {
        request = requestFor(*entry, session_);
    } catch (const platform::Error& e) {
        // A token the header cannot carry: no try can succeed until a new login.
        platform::debugLog(std::string("Salvamento não enviado: ") + e.what());
        state_ = State::Unauthorised;
        return;
    }
    platform::HttpCallbacks callbacks;
    // A copy for the callbacks, which may run after pump() has returned and its local entry is
    // gone.
    SaveJournal::Entry sent = *entry;
    callbacks.onComplete = [this, sent](const platform::HttpResponse& response) {
        inFlight_ = 0;
        onAnswer(sent, response.status, response.text());
    };
    callbacks.onFailure = [this, sent](const std::string& message) {
        inFlight_ = 0;
        platform::debugLog("Servidor fora de alcance: " + message);
        onNoAnswer(sent, 0);
    };
    // Keeps later pump() calls from starting a second request until a callback changes the state.
    state_ = State::Sending;
    inFlight_ = http_.send(std::move(request), std::move(callbacks));
}

void JournalSender::onAnswer(const SaveJournal::Entry& entry, long status,
                             const std::string& body) {
    if (status == 200) {
        Value reply;
        try {
            // A body that is not JSON leaves `reply` without an object, which the check below
            // treats as no answer.
            reply = Value::parseJson(body);
        } catch (const platform::Error&) {
        }
        if (!reply.isObject() || !reply.get("status").isText()) {
            // Not the server's answer (a proxy's page, a cut reply): sent again.
            onNoAnswer(entry, status);
            return;
        }
        if (reply.get("status").text() != "success")
            platform::debugLog("Servidor recusou " + entry.service + " (" + entry.requestId +
                               "): " + reply.get("message").asText());
        // Any status text other than "success" counts as a refusal, and the entry is settled all
        // the same.
        finish(entry, reply.get("status").text() == "success" ? "sent" : "refused", status, reply);
        return;
    }
    if (status == 400 || status == 403 || status == 413) {
        platform::debugLog("Servidor recusou " + entry.service + " (" + entry.requestId +
                           ", HTTP " + std::to_string(status) + "): " + body);
        finish(entry, "refused", status);
        return;
    }
    if (status == 401) {
        platform::debugLog("Sessão recusada pelo servidor: a conta será pedida de novo.");
        try {
            // If this fails, sending still stops for this run, but the stored token remains and
            // session() would find it again.
            ClubServer::forgetToken();
        } catch (const platform::Error& e) {
            platform::debugLog(std::string("Sessão não esquecida: ") + e.what());
        }
        state_ = State::Unauthorised;
        if (observer_) observer_(entry, "kept", status);
        return;
    }
    onNoAnswer(entry, status);
}

void JournalSender::onNoAnswer(const SaveJournal::Entry& entry, long status) {
    try {
        SaveJournal::countTry(entry.id);
    } catch (const platform::Error& e) {
        platform::debugLog(std::string("Tentativa não contada: ") + e.what());
    }
    // With the default options the pauses are 1000, 2000, 4000 and so on up to 32000 ms, then
    // 60000, since 64000 is over the limit.
    retryMs_ = retryMs_ == 0 ? options_.firstRetryMs : std::min(retryMs_ * 2, options_.maxRetryMs);
    // Counted from the time given to the latest pump(), the only clock the sender has.
    retryAt_ = now_ + retryMs_;
    state_ = State::Waiting;
    platform::Trace::emit("sync", Value::object({{"name", entry.service}, {"status", "kept"}}));
    if (observer_) observer_(entry, "kept", status);
}

void JournalSender::finish(const SaveJournal::Entry& entry, const std::string& outcome, long status,
                           const Value& reply) {
    try {
        SaveJournal::settle(entry, outcome == "sent", reply);
    } catch (const platform::Error& e) {
        // Still in the journal: sent again, and the server knows its request id.
        platform::debugLog(std::string("Salvamento enviado não retirado do diário: ") + e.what());
    }
    // A refusal clears the pause too, since the server was reached; the next failure starts again
    // from firstRetryMs.
    retryMs_ = 0;
    state_ = State::Idle;
    platform::Trace::emit("sync", Value::object({{"name", entry.service}, {"status", outcome}}));
    // Called last, so that an observer reading state() or retryMs() sees the values after this
    // try.
    if (observer_) observer_(entry, outcome, status);
}

} // namespace game
