// HTTP in the browser: each request is a fetch of the page, whose answer the page hands back
// between frames; it waits in a queue until poll() delivers it, so callbacks run only inside
// poll(), as with the desktop's libcurl. Local files are read from the program's file
// system (the preloaded application folder and the storage).
#include "platform/net/HttpClient.h"

#include "platform/Errors.h"
#include "platform/fs/FileSystem.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

// clang-format off
EM_JS(void, pirulanda_fetch, (double id, const char* method, const char* url,
                              const char* headers, const uint8_t* body, int size, double timeoutMs), {
    Module.pirulandaFetch(id, UTF8ToString(method), UTF8ToString(url), JSON.parse(UTF8ToString(headers)),
                          size >= 0 ? HEAPU8.slice(body, body + size) : null, timeoutMs);
});
EM_JS(void, pirulanda_fetch_abort, (double id), {
    Module.pirulandaFetchAbort(id);
});
// clang-format on

namespace platform {

namespace {

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The page's answers, as they came, until the poll of the client that asked.
struct Answer {
    RequestId id;
    int status; // 0: no answer (the message says why)
    std::string url;
    std::vector<uint8_t> body;
};
std::deque<Answer>& answers() {
    static std::deque<Answer> queue;
    return queue;
}

} // namespace

struct HttpClient::Transfer {
    RequestId id = 0;
    std::string url;
    bool isFile = false;
    HttpCallbacks callbacks;
    bool attached = false; // a fetch is under way
    bool cancelled = false;
};

// Shared with the other back end: the deliveries, file loads, cancelling, the program's
// client.
#include "platform/net/HttpClientCommon.inc"

void HttpClient::MultiCloser::operator()(void*) const {}

HttpClient::HttpClient(HttpClientOptions options) : options_(options) {}

void HttpClient::detach(Transfer& transfer) {
    if (transfer.attached) pirulanda_fetch_abort(double(transfer.id));
    transfer.attached = false;
}

RequestId HttpClient::send(HttpRequest request, HttpCallbacks callbacks) {
    for (const auto& header : request.headers)
        checkHeader(header);
    auto t = std::make_shared<Transfer>();
    t->id = nextId_++;
    t->url = request.url;
    t->callbacks = std::move(callbacks);
    if (t->url.rfind("http://", 0) != 0 && t->url.rfind("https://", 0) != 0)
        throw ArgumentError("Endereço HTTP inválido: " + t->url);
    std::string headers = "[";
    for (size_t i = 0; i < request.headers.size(); ++i)
        headers += (i ? ",[" : "[") + jsonText(request.headers[i].name) + "," +
                   jsonText(request.headers[i].value) + "]";
    headers += "]";
    bool post = request.method == HttpRequest::Method::Post;
    long timeout = request.timeoutMs > 0 ? request.timeoutMs : options_.timeoutMs;
    pirulanda_fetch(double(t->id), post ? "POST" : "GET", t->url.c_str(), headers.c_str(),
                    request.body.data(), post ? int(request.body.size()) : -1, double(timeout));
    t->attached = true;
    transfers_[t->id] = t;
    return t->id;
}

void HttpClient::collectTransfers() {
    // Request ids are unique to a client, not to the program: an answer belongs to the
    // client that has the request open, and another client's is left in the queue.
    for (auto it = answers().begin(); it != answers().end();) {
        auto open = transfers_.find(it->id);
        if (open == transfers_.end() || !open->second->attached) {
            ++it;
            continue;
        }
        std::shared_ptr<Transfer> t = open->second;
        t->attached = false;
        if (it->status > 0) {
            uint64_t size = it->body.size();
            deliveries_.push_back({t, Delivery::Kind::Progress, size, size, {}, {}});
            HttpResponse response;
            response.status = it->status;
            response.url = it->url.empty() ? t->url : it->url;
            response.body = std::move(it->body);
            deliveries_.push_back({t, Delivery::Kind::Complete, 0, 0, std::move(response), {}});
        } else {
            deliveries_.push_back({t,
                                   Delivery::Kind::Failure,
                                   0,
                                   0,
                                   {},
                                   "Falha ao conectar a " + t->url + ": " + it->url});
        }
        it = answers().erase(it);
    }
}

void HttpClient::wait(int) {}

} // namespace platform

// The page's answers to pirulanda_fetch (status 0: none came, and `url` says why): queued
// for the next poll.
extern "C" {
EMSCRIPTEN_KEEPALIVE void pirulanda_fetch_answer(double id, int status, const char* url,
                                                 const uint8_t* body, int size) {
    platform::answers().push_back({platform::RequestId(id), status, url ? url : "",
                                   std::vector<uint8_t>(body, body + std::max(0, size))});
}
}
