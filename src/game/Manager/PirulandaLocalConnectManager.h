// The local dispatcher behind the service facade: opens the database on the first call,
// runs the handler of the service id against it, turns any failure into an error reply,
// then calls the callback and sends "ConnectEvent.onComplete" on the shared notifier,
// all inside the call. Each completion also goes to the trace as a "service" event.
#pragma once

#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/ServiceCall.h"

#include <string>

namespace game {

class PirulandaLocalConnectManager : public PirulandaConnectManager {
public:
    static constexpr const char* SERVICE_LOAD_CHAR = "loadCharacter";

    // A handler answers the reply text (SyncDatabase::makeSuccess or makeError) or raises.
    using Handler = std::string (*)(const ServiceCall& call);

    static void init();
    static Notifier manager();
    static Notifier loadService(const std::string& name, const std::string& link,
                                const platform::Value& data = {}, Callback func = {},
                                std::optional<platform::HttpHeader> header = {},
                                std::shared_ptr<const platform::BitmapData> bitData = nullptr);

    // Runs the service and delivers its reply (the dispatch, without the loading screen).
    static void setService(const ServiceCall& call, const Callback& func);
    // The handler of a service id; none for the ids without a local handler.
    static Handler handlerFor(const std::string& name);

    // Forgets the shared notifier and its listeners (the end of a run); the next use makes
    // a new one.
    static void releaseNotifier() { notifier_.reset(); }

private:
    static Notifier notifier_;
};

} // namespace game
