// The tests' side of the club's server: the address of the one the CTest fixture started
// (scripts/club-server, folder in PIRULANDA_CLUB_SERVER), form posts encoded as the club's
// HTTP client encodes them, accounts made fresh for each test, and a server process of a
// test's own on the fixture's database (for the tests that kill it or change its limits).
#pragma once

#include "platform/dyn/Value.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace servertest {

struct Answer {
    int status = 0;        // 0: no answer (the server is away)
    platform::Value reply; // the ServiceResponse, none when the body was no JSON
    std::string body;
    std::string retryAfter;
};

// The fixture's folder, its server's address ("http://127.0.0.1:PORT/") and database.
std::string fixtureFolder();
std::string fixtureAddress();
std::string fixtureDatabase();

class Client {
public:
    explicit Client(std::string address = fixtureAddress());

    // POST of form fields to /model/PATH, with the session's token when one is set.
    Answer post(const std::string& path, const platform::Value& fields) const;
    // POST of raw bytes (the photo) with a query text.
    Answer postBytes(const std::string& pathAndQuery, const std::string& bytes) const;
    // GET of /model/PATH (a photo's file).
    Answer get(const std::string& path) const;
    // A service call as the club makes it: `service` and, for a save, `request_id` added.
    Answer call(const std::string& path, const std::string& service, platform::Value fields,
                const std::string& requestId = "") const;

    // Registers a fresh account (a unique login made from `label`) and keeps its session.
    platform::Value registerFresh(const std::string& label, const std::string& email = "");
    std::string token;
    int64_t user = 0;
    std::string login;

private:
    std::string host_;
    int port_ = 0;
};

// A unique text for logins and request ids.
std::string unique(const std::string& label);

// A pirulanda-server of the test's own on the fixture's database, on a free port.
class OwnServer {
public:
    explicit OwnServer(const std::vector<std::string>& options = {});
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;
    void start();
    void kill(); // SIGKILL, and waited for
    std::string address() const;
    pid_t pid() const { return pid_; }
    // What it wrote on standard error.
    std::string log() const;

private:
    std::vector<std::string> options_;
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace servertest
