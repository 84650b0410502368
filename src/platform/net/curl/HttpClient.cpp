// Transfers on one curl multi handle, driven by poll(); callbacks are queued while curl
// runs and delivered afterwards, so no user code runs inside a curl callback.
#include "platform/net/HttpClient.h"

#include "platform/Errors.h"
#include "platform/fs/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

#include <curl/curl.h>

namespace platform {

namespace {

struct EasyCloser {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
// Written by curl's progress callback inside curl_multi_perform, read after it.
struct ProgressCounter {
    uint64_t loaded = 0;
    uint64_t total = 0;
};
struct ListCloser {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

// Owns everything curl reads or writes through a pointer while the transfer runs: the request
// body, the header list, the counters, the received body and the error buffer. It therefore must
// neither move nor be freed while attached.
struct HttpClient::Transfer {
    RequestId id = 0;
    std::string url; // or the file's path
    bool isFile = false;
    HttpCallbacks callbacks;
    std::unique_ptr<CURL, EasyCloser> easy;
    std::unique_ptr<curl_slist, ListCloser> headers;
    // curl does not copy the POST data it is given, so the bytes have to stay here unchanged until
    // the transfer ends.
    std::vector<uint8_t> requestBody;
    std::vector<uint8_t> body;
    ProgressCounter progress;
    // The counts last queued for onProgress; a new report is queued only when curl's counters
    // differ from these.
    uint64_t reportedLoaded = 0;
    uint64_t reportedTotal = 0;
    bool attached = false; // on the multi handle
    bool cancelled = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Shared with the other back end: the deliveries, file loads, cancelling, the program's
// client.
#include "platform/net/HttpClientCommon.inc"

// CURLM is void in curl's header, so this matches the void* declaration and HttpClient.h needs no
// curl include.
void HttpClient::MultiCloser::operator()(CURLM* multi) const {
    curl_multi_cleanup(multi);
}

HttpClient::HttpClient(HttpClientOptions options) : options_(options) {
    // curl_global_init is not thread-safe in older libcurl; once per program is enough.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_.reset(curl_multi_init());
    if (!multi_) throw IOError("Falha ao iniciar o cliente HTTP (curl_multi_init)");
}

// Removing a handle in mid-transfer breaks that transfer off. The flag makes a second call do
// nothing, and the easy handle itself stays open, so its status and address can still be read
// afterwards.
void HttpClient::detach(Transfer& transfer) {
    if (transfer.attached) curl_multi_remove_handle(multi_.get(), transfer.easy.get());
    transfer.attached = false;
}

// Called once per piece of the body, so it appends. Returning any count other than the one
// received would make curl abort the transfer.
static size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<uint8_t>*>(user);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

// Only stores the download counts and ignores the upload ones; collectTransfers turns them into
// deliveries. Returning nonzero would abort the transfer.
static int recordProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t,
                          curl_off_t) {
    auto* progress = static_cast<ProgressCounter*>(user);
    progress->loaded = dlNow > 0 ? static_cast<uint64_t>(dlNow) : 0;
    progress->total = dlTotal > 0 ? static_cast<uint64_t>(dlTotal) : 0;
    return 0;
}

RequestId HttpClient::send(HttpRequest request, HttpCallbacks callbacks) {
    // Headers are checked before anything is made, so a refused one uses up no id and leaves
    // nothing to undo.
    for (const auto& header : request.headers)
        checkHeader(header);
    auto t = std::make_shared<Transfer>();
    t->id = nextId_++;
    t->url = request.url;
    t->callbacks = std::move(callbacks);
    t->requestBody = std::move(request.body);
    t->easy.reset(curl_easy_init());
    if (!t->easy) throw IOError("Falha ao preparar a requisição para " + t->url);
    CURL* e = t->easy.get();

    curl_slist* list = nullptr;
    // curl_slist_append copies the text, so the temporary string may go. The pair Content-Type and
    // image/png becomes "Content-Type: image/png".
    for (const auto& header : request.headers)
        list = curl_slist_append(list, (header.name + ": " + header.value).c_str());
    // Without this curl waits for a "100 Continue" before large bodies.
    list = curl_slist_append(list, "Expect:");
    t->headers.reset(list);

    // curl's user pointers point into the transfer, whose address is stable (shared).
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    // The way back from a finished easy handle to its transfer in collectTransfers.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->body);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, recordProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t->progress);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers.get());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    // A request with 0 (or less) takes the client's limit, 60000 ms unless the options say
    // otherwise.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     request.timeoutMs > 0 ? request.timeoutMs : options_.timeoutMs);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Only the web: a configured address can never make us read file:// or talk other protocols.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects need their own limit, or an answer could lead to another protocol.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // A sixth redirect ends the transfer as a failure.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (request.method == HttpRequest::Method::Post) {
        // An empty vector may give a null pointer, and with null POST data curl would ask its read
        // callback for the body. The text is static because curl keeps the pointer after this
        // block.
        static const char EMPTY[] = "";
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(
            e, CURLOPT_POSTFIELDS,
            t->requestBody.empty() ? EMPTY : reinterpret_cast<const char*>(t->requestBody.data()));
        // With the size given, zero bytes inside a binary body do not cut it short.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t->requestBody.size()));
    }

    // This only registers the handle; the transfer advances in curl_multi_perform, so no callback
    // can come due inside send(). If it fails, the transfer is not in the map yet and is freed
    // with the exception.
    CURLMcode added = curl_multi_add_handle(multi_.get(), e);
    if (added != CURLM_OK)
        throw IOError("Falha ao iniciar a requisição para " + t->url + ": " +
                      curl_multi_strerror(added));
    t->attached = true;
    transfers_[t->id] = t;
    return t->id;
}

// Lets curl work, then queues changed progress, then the finished transfers. That order puts a
// request's progress ahead of its completion in the queue.
void HttpClient::collectTransfers() {
    int running = 0;
    // Does what it can without blocking. The running count is not used, since ends are read from
    // curl's messages below.
    curl_multi_perform(multi_.get(), &running);
    for (auto& [id, t] : transfers_) {
        if (t->isFile || !t->attached) continue;
        const ProgressCounter& p = t->progress;
        // Going from 0 of 0 to 4096 of 10000 queues one report; the same counts at the next poll
        // queue none.
        if (p.loaded != t->reportedLoaded || p.total != t->reportedTotal) {
            t->reportedLoaded = p.loaded;
            t->reportedTotal = p.total;
            deliveries_.push_back({t, Delivery::Kind::Progress, p.loaded, p.total, {}, {}});
        }
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        auto it = raw ? transfers_.find(raw->id) : transfers_.end();
        if (it == transfers_.end()) continue;
        std::shared_ptr<Transfer> t = it->second;
        // The result is copied before detach, because the message does not outlive the removal of
        // its handle.
        CURLcode result = msg->data.result;
        detach(*t);
        // The last bytes may have come after the last progress report.
        uint64_t size = t->body.size();
        // If 8000 of 10000 was reported last and the body now holds 10000, this adds 10000 of
        // 10000. When the length was never known, the total is 0 and max makes it the size itself.
        if (result == CURLE_OK && size != t->reportedLoaded) {
            uint64_t total = std::max(t->progress.total, size);
            deliveries_.push_back({t, Delivery::Kind::Progress, size, total, {}, {}});
        }
        if (result == CURLE_OK) {
            HttpResponse response;
            curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &response.status);
            char* effective = nullptr;
            // The string belongs to the easy handle, so it is copied into the response.
            curl_easy_getinfo(t->easy.get(), CURLINFO_EFFECTIVE_URL, &effective);
            response.url = effective ? effective : t->url;
            response.body = std::move(t->body);
            deliveries_.push_back({t, Delivery::Kind::Complete, 0, 0, std::move(response), {}});
        } else {
            // Whatever part of the body had arrived is not passed on with a failure.
            deliveries_.push_back(
                {t,
                 Delivery::Kind::Failure,
                 0,
                 0,
                 {},
                 "Falha ao conectar a " + t->url + ": " + curl_easy_strerror(result)});
        }
    }
}

void HttpClient::wait(int timeoutMs) {
    if (!deliveries_.empty() || !fileQueue_.empty()) return;
    bool anyAttached = false;
    for (const auto& [id, t] : transfers_)
        anyAttached = anyAttached || t->attached;
    // With no handle attached curl_multi_poll would sleep the whole timeout for nothing.
    if (!anyAttached) return;
    // Wakes early on network activity but transfers nothing itself; the next poll() does that.
    curl_multi_poll(multi_.get(), nullptr, 0, timeoutMs, nullptr);
}

} // namespace platform
