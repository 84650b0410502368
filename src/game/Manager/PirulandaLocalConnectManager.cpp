// The local dispatcher: see PirulandaLocalConnectManager.h.
#include "game/Manager/PirulandaLocalConnectManager.h"

#include "game/ConnectEvent.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/ClubServer.h"
#include "game/Manager/LocalAchievementService.h"
#include "game/Manager/LocalAlbumService.h"
#include "game/Manager/LocalEquipmentService.h"
#include "game/Manager/LocalLoginService.h"
#include "game/Manager/LocalSaveService.h"
#include "game/Manager/SaveFailure.h"
#include "game/Manager/SaveJournal.h"
#include "platform/ClassWideReset.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"

#include <map>

namespace game {

// The notifier keeps the listeners of a run's screens: the next run starts without them.
const platform::ClassWideReset resetsNotifier("PirulandaLocalConnectManager notifier",
                                              &PirulandaLocalConnectManager::releaseNotifier);

using platform::Value;

// Answers service calls inside the program, without a server. loadService shows the loading screen
// and passes the call to setService, which connects the database if needed, finds the handler by
// service id and runs it. The reply text is then parsed once and goes to the trace, the callback
// and the shared notifier, in that order. Failures up to the end of the handler become error
// replies, while exceptions from the callback or a listener pass on to the caller.
PirulandaConnectManager::Notifier PirulandaLocalConnectManager::notifier_;

namespace {

// Hides the loading screen however the call ends (a callback may raise).
struct LoadingGuard {
    LoadingGuard() { PirulandaConnectManager::openLoading(); }
    ~LoadingGuard() { PirulandaConnectManager::closeLoading(); }
    // A copy would hide the screen a second time, at the end of its own life, so the guard cannot
    // be copied.
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
};

// With a server, a save and its journal entry are one transaction: a save the device
// kept is always one the server will be sent. Only what the device took is journalled:
// a save its rules refused (too few stars) changed nothing to send.
std::string journalled(PirulandaLocalConnectManager::Handler handler, const ServiceCall& call) {
    SyncDatabase::startTrans();
    std::string reply = handler(call);
    if (!SyncDatabase::is_trans()) return reply; // the handler rolled back: nothing was kept
    if (Value answer = Value::parseJson(reply);
        answer.get("status").asText() == SyncDatabase::MSG_SUCCESS)
        SaveJournal::append(call, answer);
    SyncDatabase::finishTrans(true);
    return reply;
}

} // namespace

void PirulandaLocalConnectManager::init() {
    notifier_ = std::make_shared<platform::EventDispatcher>();
    try {
        initLoading();
    } catch (const platform::Error& e) {
        // The services work without it; the child only misses a screen shown for a frame.
        platform::debugLog(
            std::string("PirulandaLocalConnectManager: tela de carregamento ausente: ") + e.what());
        releaseLoading();
    }
}

PirulandaConnectManager::Notifier PirulandaLocalConnectManager::manager() {
    // Made on demand, so a call or a listener that comes before init still finds a notifier.
    if (!notifier_) notifier_ = std::make_shared<platform::EventDispatcher>();
    return notifier_;
}

PirulandaConnectManager::Notifier
PirulandaLocalConnectManager::loadService(const std::string& name, const std::string& link,
                                          const Value& data, Callback func,
                                          std::optional<platform::HttpHeader> header,
                                          std::shared_ptr<const platform::BitmapData> bitData) {
    (void)header; // only meaningful for a server
    Notifier notifier = manager();
    {
        LoadingGuard loading;
        setService(ServiceCall{name, link, data, std::move(bitData)}, func);
    }
    return notifier;
}

PirulandaLocalConnectManager::Handler
PirulandaLocalConnectManager::handlerFor(const std::string& name) {
    static const std::map<std::string, Handler> handlers = {
        {SERVICE_DRESSUP_LOADITENS, &LocalEquipmentService::equipaments_getList},
        {SERVICE_DRESSUP_SAVEEQUIP, &LocalEquipmentService::equipments_equipSet},
        {SERVICE_DRESSUP_BUY, &LocalEquipmentService::equipments_buyItem},
        {SERVICE_AVATAR_SAVE, &LocalEquipmentService::avatar_equipSet},
        {SERVICE_ALBUM_SAVE, &LocalAlbumService::album_uploadImage},
        {SERVICE_ALBUM_LOAD, &LocalAlbumService::album_getAlbum},
        {SERVICE_ALBUM_DELETE, &LocalAlbumService::album_deleteImage},
        {SERVICE_ACHIEVEMENT_COMPLETE, &LocalAchievementService::achievement_CompleteAchievement},
        {SERVICE_ACHIEVEMENT_SHOES, &LocalAchievementService::achievement_CompleteAchievement},
        {SERVICE_MANICURE_DATA, &LocalSaveService::manicure_getList},
        {SERVICE_MANICURE_SAVE, &LocalSaveService::save_saveNails},
        {SERVICE_MAKEUP_SAVE, &LocalSaveService::save_saveMakeup},
        {SERVICE_SCORE_SAVE, &LocalSaveService::save_saveScore},
        {SERVICE_TUTORIAL_SAVE, &LocalSaveService::save_saveTutorial},
        {SERVICE_SAVE_ZULIO, &LocalSaveService::save_saveZulio},
        {SERVICE_LOAD_CHAR, &LocalLoginService::load_character},
    };
    auto found = handlers.find(name);
    return found == handlers.end() ? nullptr : found->second;
}

void PirulandaLocalConnectManager::setService(const ServiceCall& call, const Callback& func) {
    std::string reply;
    // Only a failure raised while serving is a save that did not happen; an error the
    // service answers by its own rules (an item already bought, too few stars for it) is
    // the screen's to show.
    bool failed = false;
    try {
        if (!SyncDatabase::connected()) SyncDatabase::openConnection(SyncDatabase::FILE_NAME);
        Handler handler = handlerFor(call.name);
        if (!handler) throw platform::Error("Não existe o serviço: " + call.name);
        if (ClubServer::online() && SaveFailure::isSave(call.name))
            reply = journalled(handler, call);
        else
            reply = handler(call);
    } catch (const std::exception& e) {
        // A handler never leaves a transaction open behind an error.
        if (SyncDatabase::is_trans()) {
            try {
                SyncDatabase::finishTrans(false);
            } catch (const platform::Error&) {
            }
        }
        platform::debugLog("At Service " + call.name + ":");
        platform::debugLog(std::string("PirulandaLocalConnectManager: ") + e.what());
        reply = SyncDatabase::makeError(e.what());
        failed = true;
    }
    Value response = Value::parseJson(reply);
    platform::Trace::emit("service", Value::object({{"name", call.name},
                                                    {"status", response.get("status")},
                                                    {"message", response.get("message")}}));
    if (func) func(response);
    if (failed && SaveFailure::isSave(call.name))
        SaveFailure::tell(call.name, response.get("message").asText());
    ConnectEvent complete(ConnectEvent::ON_COMPLETE, call.name, response);
    manager()->dispatchEvent(complete);
}

} // namespace game
