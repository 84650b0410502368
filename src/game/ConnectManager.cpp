// The HTTP service client: see ConnectManager.h.
#include "game/ConnectManager.h"

#include "game/ConnectEvent.h"
#include "platform/ClassWideReset.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/render/BitmapData.h"

namespace game {

using platform::HttpCallbacks;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::RequestId;
using platform::Value;

namespace {

// Turns named service calls into HTTP requests and brings each result back as one reply record.
// The constructor starts reading the configuration, and loadService queues calls until
// onConfigContent has applied it and replays them. A sent call is kept in requests_ under its
// request id. Success and failure both end in finish, which removes the entry, notifies listeners
// and then runs the caller's callback. The application folder and the server override are shared
// by all instances, so they must be set before the configuration is read.
std::filesystem::path& appFolder() {
    static std::filesystem::path folder = ".";
    return folder;
}

// A function-local static is built at its first use, so it is ready whatever order the program's
// other static objects are built in.
std::string& serverOverrideText() {
    static std::string server;
    return server;
}

} // namespace

const platform::ClassWideReset resetsServerOverride("ConnectManager server override",
                                                    [] { serverOverrideText().clear(); });

// The text is read only when a configuration arrives; setting it later leaves an already loaded
// config_ as it was.
void ConnectManager::setServerOverride(const std::string& url) {
    serverOverrideText() = url;
}
const std::string& ConnectManager::serverOverride() {
    return serverOverrideText();
}

void ConnectManager::setApplicationFolder(const std::filesystem::path& folder) {
    appFolder() = folder;
}
const std::filesystem::path& ConnectManager::applicationFolder() {
    return appFolder();
}

ConnectManager::ConnectManager(platform::HttpClient* client)
    : client_(client ? client : platform::HttpClient::shared()) {
    if (!client_) throw platform::IllegalOperationError("ConnectManager sem cliente HTTP");
    HttpCallbacks callbacks;
    // Both handlers run onConfig methods that zero configRequest_, so the destructor cancels this
    // read only while it is still pending.
    callbacks.onComplete = [this](const HttpResponse& response) {
        onConfigContent(response.text());
    };
    callbacks.onFailure = [this](const std::string& problem) { onConfigFailure(problem); };
    configRequest_ = client_->loadFile((appFolder() / CONFIG_FILE).string(), std::move(callbacks));
}

ConnectManager::~ConnectManager() {
    // The callbacks hold this object by plain pointer: none may run once it is gone.
    if (configRequest_) client_->cancel(configRequest_);
    for (const auto& [id, request] : requests_)
        client_->cancel(id);
}

void ConnectManager::onConfigContent(const std::string& text) {
    configRequest_ = 0;
    Value file;
    try {
        // onConfigFailure always throws, so the code after this try block runs only with text that
        // parsed.
        file = Value::parseJson(text);
    } catch (const platform::Error& e) {
        // Not JSON at all: the file is damaged, and the install with it.
        onConfigFailure(e.what());
    }
    // A fault here is logged but does not stop loading. With no "host", "root" is not read either:
    // DEFAULT_HOST and an empty root stay, and onConfigLoaded is still sent.
    try {
        Value connection = file.get("connection");
        // Each key is applied as soon as it is read: a later fault keeps what came before.
        if (!connection.has("host")) throw platform::ArgumentError("host");
        config_.setHost(connection.get("host").asText());
        if (!connection.has("root")) throw platform::ArgumentError("root");
        config_.setRoot(connection.get("root").asText());
    } catch (const platform::Error&) {
        platform::debugLog("Erro no Json de configurações do servidor.");
    }
    // The club's server is optional: absent or empty, the club plays offline.
    if (file.isObject() && file.get("connection").isObject() &&
        file.get("connection").get("server").isText())
        config_.setServer(file.get("connection").get("server").text());
    // Applied after the file's own server so that it wins, and it works even when the file names
    // none.
    if (!serverOverrideText().empty()) config_.setServer(serverOverrideText());
    // Must be cleared before the event and the replay below, or loadService would put those calls
    // back into held_. Calls that listeners make during the event are sent ahead of the held ones.
    isLoading_ = false;
    ConnectEvent loaded(ConnectEvent::ON_CONFIG_LOADED, "config.json", config_.toRecord());
    dispatchEvent(loaded);
    // The call held last goes first.
    std::vector<HeldCall> held;
    // The list is emptied before any call is sent, so each held call is replayed once. Calls held
    // as A, B, C go out as C, B, A; their callers were given 0 and never learn the real ids.
    held.swap(held_);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        loadService(it->serviceId, it->uri, std::move(it->data), std::move(it->callback),
                    std::move(it->URLHeader));
    }
}

void ConnectManager::onConfigFailure(const std::string& problem) {
    configRequest_ = 0;
    isLoading_ = false;
    std::string file = (appFolder() / CONFIG_FILE).string();
    ConnectEvent failed(ConnectEvent::ON_CONFIG_ERROR, "config.json",
                        Value::object({{"file", file}, {"problem", problem}}));
    // Listeners hear of the problem before the throw, which then leaves through the callback that
    // reported it.
    dispatchEvent(failed);
    throw platform::IOError("Erro ao encontrar o config do ConnectManager");
}

RequestId ConnectManager::loadService(const std::string& serviceId, const std::string& uri,
                                      Data data, Callback callback,
                                      std::optional<platform::HttpHeader> URLHeader) {
    if (isLoading_) {
        platform::debugLog("Esperando carregar o Json.");
        held_.push_back(
            {serviceId, uri, std::move(data), std::move(callback), std::move(URLHeader)});
        return 0;
    }
    std::string url = config_.host() + config_.root() + uri;
    HttpRequest request;
    if (const Bytes* bytes = std::get_if<Bytes>(&data)) {
        request.url = url;
        request.method = HttpRequest::Method::Post;
        request.body = *bytes;
    } else if (const Value& record = std::get<Value>(data); !record.isNone()) {
        request = HttpRequest::postForm(url, record);
    } else {
        request = HttpRequest::get(url);
    }
    // Added last because postForm and get above replace the whole request, headers included.
    if (URLHeader) request.headers.push_back(*URLHeader);

    // The id is known only after send(); callbacks run in a later poll(), never before.
    auto id = std::make_shared<RequestId>(0);
    HttpCallbacks callbacks;
    // The three callbacks share one id cell through the shared pointer, so the value stored after
    // send() reaches them all.
    callbacks.onComplete = [this, id](const HttpResponse& response) { onComplete(*id, response); };
    callbacks.onFailure = [this, id](const std::string&) { onFailure(*id); };
    callbacks.onProgress = [this, id](uint64_t loaded, uint64_t total) {
        auto found = requests_.find(*id);
        if (found == requests_.end()) return;
        ConnectEvent progress(ConnectEvent::ON_PROGRESS, found->second.name,
                              Value::object({{"loaded", loaded}, {"total", total}}));
        dispatchEvent(progress);
    };
    *id = client_->send(std::move(request), std::move(callbacks));
    requests_[*id] = OpenRequest{serviceId, std::move(callback), url};
    return *id;
}

// `url` becomes the uri of loadService, so it is appended to host and root and is not a full
// address. Passing bytes selects the POST with a raw body.
RequestId ConnectManager::uploadImage(const platform::BitmapData& bitmap, const std::string& url,
                                      Callback callback) {
    Bytes png = bitmap.encodePng();
    platform::debugLog("Url sendo utilizada " + url);
    return loadService("uploadImage", url, std::move(png), std::move(callback),
                       platform::HttpHeader{"Content-type", "application/octet-stream"});
}

Value ConnectManager::errorResponse(const std::string& message) {
    return Value::object({{"cmd", Value()},
                          {"status", "error"},
                          {"message", message},
                          {"data", Value()},
                          {"code", 0}});
}

void ConnectManager::onComplete(RequestId id, const HttpResponse& response) {
    std::string body = response.text();
    Value reply;
    try {
        reply = Value::parseJson(body);
        // Valid JSON that is not a record takes the same path as broken text: the body "[1]" is
        // answered with status "error" and the message "Error parsing JSON: [1]".
        if (!reply.isObject()) throw platform::ArgumentError("not a record");
    } catch (const platform::Error&) {
        reply = errorResponse("Error parsing JSON: " + body);
    }
    // The reply carries its request id as "loader"; replies built by onFailure have no such
    // member.
    reply.set("loader", static_cast<int64_t>(id));
    finish(id, reply);
}

void ConnectManager::onFailure(RequestId id) {
    auto found = requests_.find(id);
    // The address is read here because finish removes the entry. For an unknown id it stays empty,
    // and finish then does nothing.
    std::string url = found == requests_.end() ? std::string() : found->second.url;
    finish(id, errorResponse("Impossble to connect at URL: " + url));
}

void ConnectManager::finish(RequestId id, Value response) {
    auto found = requests_.find(id);
    if (found == requests_.end()) return;
    // Moved out and erased before anyone is told, so openRequests() no longer counts this call and
    // a second finish for the same id returns early.
    OpenRequest request = std::move(found->second);
    requests_.erase(found);
    // The notification first, then the caller's callback; the last open request to end
    // is followed by onAllComplete even when a callback raised.
    auto allComplete = [this] {
        // Checked after the callback: if it started another call, requests_ is not empty and
        // onAllComplete waits for that one.
        if (requests_.empty()) {
            ConnectEvent all(ConnectEvent::ON_ALL_COMPLETE, ConnectEvent::ON_ALL_COMPLETE);
            dispatchEvent(all);
        }
    };
    try {
        ConnectEvent complete(ConnectEvent::ON_COMPLETE, request.name, response);
        dispatchEvent(complete);
        // Skipped when a listener of onComplete throws; the exception is passed on after the check
        // for the last request.
        if (request.func) request.func(response);
    } catch (...) {
        allComplete();
        throw;
    }
    allComplete();
}

std::optional<std::string> ConnectManager::objToGet(const Value& record,
                                                    const std::string& prefix) {
    if (record.isNone()) return std::nullopt;
    std::string text = prefix.empty() ? "?" : prefix;
    for (const std::string& key : record.keys()) {
        // Length 1 means only the "?" is there, so the first member gets no "&". With the prefix
        // "?x=1" the record {a: 2} gives "?x=1&a=2", and an empty record without a prefix gives
        // "?".
        if (text.size() != 1) text += "&";
        Value value = record.get(key);
        if (value.isText() || value.isNumber()) text += key + "=" + value.asText();
    }
    return text;
}

} // namespace game
