// The tests' side of the club's server: see ServerClient.h.
#include "server/ServerClient.h"

#include "platform/net/FormEncoding.h"
#include "support/RunProgram.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace servertest {

using platform::Value;

namespace {

// Talks to a club server over HTTP and runs a server process for tests that need one they can
// stop. Client's requests go under /model/ through a connection made for that one call, and
// answerOf turns the result into an Answer, so a failed connection is read from status 0 and not
// caught as an exception. The session lives in Client::token, which registerFresh fills or a test
// sets by hand. OwnServer finds its port through a file the child process writes, and keeps folder
// and port across kill() and start().
std::string trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// A body that is no JSON, such as a photo's bytes, leaves reply at its default while status and
// body stay filled. retryAfter is empty when the header is absent.
Answer answerOf(const httplib::Result& result) {
    Answer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.body = result->body;
    answer.retryAfter = result->get_header_value("Retry-After");
    try {
        answer.reply = Value::parseJson(result->body);
    } catch (const std::exception&) {
    }
    return answer;
}

} // namespace

std::string fixtureFolder() {
    const char* folder = std::getenv("PIRULANDA_CLUB_SERVER");
    if (!folder) throw std::runtime_error("PIRULANDA_CLUB_SERVER is not set (run through ctest)");
    return folder;
}

std::string fixtureAddress() {
    return trim(testsupport::readFile(fixtureFolder() + "/address"));
}

std::string fixtureDatabase() {
    return trim(testsupport::readFile(fixtureFolder() + "/database"));
}

// The process id separates test programs running at the same time, the counter separates calls
// within one process, and the clock part helps when a process id comes round again. The counter is
// atomic, so threads may call this together.
std::string unique(const std::string& label) {
    static std::atomic<int> counter{0};
    auto now = std::chrono::system_clock::now().time_since_epoch().count();
    return label + "-" + std::to_string(::getpid()) + "-" + std::to_string(now % 100000000) + "-" +
           std::to_string(++counter);
}

Client::Client(std::string address) {
    // "http://127.0.0.1:PORT/"
    std::string rest = address.substr(address.find("//") + 2);
    host_ = rest.substr(0, rest.find(':'));
    port_ = std::stoi(rest.substr(rest.find(':') + 1));
}

// The connection is local to the call and no member is changed, so several threads may post
// through one Client as long as none of them writes token meanwhile.
Answer Client::post(const std::string& path, const Value& fields) const {
    httplib::Client http(host_, port_);
    http.set_read_timeout(20, 0);
    httplib::Headers headers;
    // With an empty token the header is left out altogether, which is how the tests ask without a
    // session.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return answerOf(http.Post(("/model/" + path).c_str(), headers,
                              platform::FormEncoding::encode(fields),
                              "application/x-www-form-urlencoded"));
}

Answer Client::postBytes(const std::string& pathAndQuery, const std::string& bytes) const {
    httplib::Client http(host_, port_);
    http.set_read_timeout(20, 0);
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return answerOf(
        http.Post(("/model/" + pathAndQuery).c_str(), headers, bytes, "application/octet-stream"));
}

Answer Client::get(const std::string& path) const {
    httplib::Client http(host_, port_);
    http.set_read_timeout(20, 0);
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return answerOf(http.Get(("/model/" + path).c_str(), headers));
}

Answer Client::call(const std::string& path, const std::string& service, Value fields,
                    const std::string& requestId) const {
    // The added fields go into a clone, so the caller's object can be used again for another call.
    // Anything that is not an object is replaced by an empty one.
    fields = fields.isObject() ? fields.cloneObject() : Value::object();
    fields.set("service", service);
    if (!requestId.empty()) fields.set("request_id", requestId);
    return post(path, fields);
}

// The password is "segredo-" followed by the full unique login, and tests rebuild it that way to
// log in again. token and user change only once the server has reported success; otherwise this
// throws with the body.
Value Client::registerFresh(const std::string& label, const std::string& email) {
    login = unique(label);
    Value fields = Value::object({{"login", login},
                                  {"password", "segredo-" + login},
                                  {"name", label},
                                  {"email", email},
                                  {"service", "register"}});
    Answer answer = post("login/register.php", fields);
    if (answer.reply.get("status").asText() != "success")
        throw std::runtime_error("register failed: " + answer.body);
    token = answer.reply.get("data").get("token").asText();
    user = answer.reply.get("data").get("user").asInt();
    return answer.reply;
}

OwnServer::OwnServer(const std::vector<std::string>& options) : options_(options) {
    char pattern[] = "/tmp/pirulanda-server-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    start();
}

OwnServer::~OwnServer() {
    // After kill() pid_ is -1, and signalling -1 would reach every process this user may signal,
    // so the guard matters. Waiting for the exit comes before the folder is removed, as the server
    // keeps its files there.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(folder_, ec);
}

// Call it again only after kill(), since pid_ is overwritten. The first start passes port 0; later
// ones pass the port found then, so address() stays the same for clients that already hold it.
void OwnServer::start() {
    std::string portFile = folder_ + "/port";
    // A port file left by an earlier start would end the wait below before the new server is
    // listening.
    std::filesystem::remove(portFile);
    std::vector<std::string> args = {PIRULANDA_SERVER_BINARY,
                                     "--database",
                                     fixtureDatabase(),
                                     "--port",
                                     std::to_string(port_),
                                     "--port-file",
                                     portFile,
                                     "--storage",
                                     folder_ + "/photos",
                                     "--outbox",
                                     folder_ + "/outbox",
                                     "--data",
                                     PIRULANDA_SERVER_DATA};
    args.insert(args.end(), options_.begin(), options_.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test or bench that dies takes its server with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // execv wants a null-terminated array of writable pointers. They point into the strings of
        // args, which must not change from here on.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string log = folder_ + "/server.log";
        // Opened for appending, so log() shows the output of earlier starts too.
        std::freopen(log.c_str(), "a", stderr);
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        // Reached only when execv fails. _Exit leaves without running the exit handlers the child
        // inherited from the test program.
        std::_Exit(127);
    }
    // Up to 200 looks 50 ms apart, about ten seconds in all. A file that exists but is still empty
    // counts as not ready.
    for (int i = 0; i < 200; ++i) {
        if (std::filesystem::exists(portFile)) {
            std::string text = trim(testsupport::readFile(portFile));
            if (!text.empty()) {
                port_ = std::stoi(text);
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("the server did not start: " +
                             testsupport::readFile(folder_ + "/server.log"));
}

// SIGKILL cannot be handled, so the server gets no chance to finish its work. The folder and port_
// are kept for the next start().
void OwnServer::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string OwnServer::log() const {
    return testsupport::readFile(folder_ + "/server.log");
}

std::string OwnServer::address() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

} // namespace servertest
