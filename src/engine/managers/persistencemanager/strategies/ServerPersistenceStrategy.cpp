// The server strategy: see ServerPersistenceStrategy.h.
#include "engine/managers/persistencemanager/strategies/ServerPersistenceStrategy.h"

#include "engine/components/Component.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/net/HttpClient.h"

namespace engine {

using platform::Value;

ServerPersistenceStrategy::ServerPersistenceStrategy(std::string url, platform::HttpClient* client)
    : backendUrl(std::move(url)), client_(client) {}

void ServerPersistenceStrategy::saveDataUrl(const std::string& scriptPath, const Value& record,
                                            Callback callback, ErrorCallback onError) {
    // Both callbacks must be in place before post runs, because post reports a missing client
    // through errorCallback before it returns.
    saveCallback = std::move(callback);
    errorCallback = std::move(onError);
    post(scriptPath, record, true);
}

void ServerPersistenceStrategy::loadDataUrl(const std::string& scriptPath, const Value& record,
                                            Callback callback, ErrorCallback onError) {
    loadCallback = std::move(callback);
    errorCallback = std::move(onError);
    post(scriptPath, record, false);
}

void ServerPersistenceStrategy::post(const std::string& scriptPath, const Value& record,
                                     bool isSave) {
    jsonData.clear();
    Value fields;
    // A none record is sent without the "data" field, and the clearing above keeps getJsonData
    // from returning the previous request's text.
    if (!record.isNone()) {
        jsonData = record.toJson();
        fields = Value::object({{"data", jsonData}});
    }
    platform::HttpClient* client = client_ ? client_ : platform::HttpClient::shared();
    if (!client) {
        reportError("IOError", "Nenhum cliente HTTP para " + backendUrl + scriptPath);
        return;
    }
    // Answers arrive at a later poll; a strategy dropped meanwhile hears nothing.
    std::weak_ptr<PersistenceStrategy> weak = weak_from_this();
    // Expired already at this point means no shared pointer owns the strategy, so expiry can tell
    // nothing later and the answer is let through. For an owned strategy, expiry means it has been
    // destroyed and `this` must not be touched.
    auto alive = [weak, unowned = weak.expired()]() { return unowned || !weak.expired(); };
    platform::HttpCallbacks callbacks;
    callbacks.onComplete = [this, alive, isSave](const platform::HttpResponse& response) {
        if (alive()) completed(response, isSave);
    };
    callbacks.onFailure = [this, alive](const std::string& message) {
        if (alive()) reportError("IOError", message);
    };
    // The two parts are joined as they stand, so any slash between them has to come from
    // backendUrl or scriptPath.
    client->send(platform::HttpRequest::postForm(backendUrl + scriptPath, fields),
                 std::move(callbacks));
}

void ServerPersistenceStrategy::logExchange(const std::string& received) const {
    if (hideTraces) return;
    platform::debugLog("## Conteúdo enviado para o servidor:");
    platform::debugLog(jsonData);
    platform::debugLog("## Conteúdo recebido do servidor:");
    platform::debugLog(received);
}

// Handles every reply that reaches onComplete. The try block covers the callback as well as the
// parsing, so an exception thrown by the receiver's own code also ends up in errorCallback, even
// though the server did answer.
void ServerPersistenceStrategy::completed(const platform::HttpResponse& response, bool isSave) {
    std::string body = response.text();
    try {
        if (isSave) {
            logExchange(body);
            if (saveCallback) saveCallback(Value());
        } else {
            // Parsing comes before logging, so a body that is not JSON is logged just once, by the
            // catch block below.
            Value answer = Value::parseJson(body);
            logExchange(body);
            if (loadCallback) loadCallback(answer);
        }
    } catch (const std::exception& e) {
        // The catch block writes the whole exchange without asking hideTraces, so failures can be
        // traced even when normal exchanges are silenced.
        platform::debugLog("Endereço do servidor: " + backendUrl);
        platform::debugLog("Conteúdo enviado para o servidor:");
        platform::debugLog(jsonData);
        platform::debugLog("Conteúdo recebido do servidor:");
        platform::debugLog(body);
        std::string text = unqualifiedClassName(typeid(e)) + ": " + e.what();
        if (isSave) text += "\n" + body;
        reportError(unqualifiedClassName(typeid(e)), text);
    }
}

// The kind goes only into the log line. The callback gets the text as given, which is why
// completed puts the exception's class name into the text itself.
void ServerPersistenceStrategy::reportError(const std::string& kind, const std::string& text) {
    platform::debugLog("[" + kind + "] " + text);
    if (errorCallback) errorCallback(text);
}

} // namespace engine
