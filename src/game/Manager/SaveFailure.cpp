// Failed saves, told to the child: see SaveFailure.h.
#include "game/Manager/SaveFailure.h"

#include "game/ConnectEvent.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "platform/automation/Log.h"

#include <algorithm>

namespace game {

// Looks the id up in a fixed list. A new service that writes progress must be added here, or it is
// answered as no save.
bool SaveFailure::isSave(const std::string& serviceId) {
    using C = PirulandaConnectManager;
    static const char* const SAVES[] = {
        C::SERVICE_DRESSUP_SAVEEQUIP, C::SERVICE_DRESSUP_BUY,   C::SERVICE_AVATAR_SAVE,
        C::SERVICE_ALBUM_SAVE,        C::SERVICE_ALBUM_DELETE,  C::SERVICE_ACHIEVEMENT_COMPLETE,
        C::SERVICE_ACHIEVEMENT_SHOES, C::SERVICE_MANICURE_SAVE, C::SERVICE_MAKEUP_SAVE,
        C::SERVICE_SCORE_SAVE,        C::SERVICE_TUTORIAL_SAVE, C::SERVICE_SAVE_ZULIO,
    };
    // The id is a std::string, so this compares characters and not pointers; the match is exact,
    // case included.
    return std::any_of(std::begin(SAVES), std::end(SAVES),
                       [&](const char* save) { return serviceId == save; });
}

void SaveFailure::tell(const std::string& serviceId, const std::string& message) {
    // Logged before the dispatch, so the failure is on record even if a listener throws.
    platform::debugLog("Progresso não salvo (" + serviceId + "): " + message);
    // The event is a local object: a listener must not keep a pointer to it after this call
    // returns.
    ConnectEvent failed(ConnectEvent::ON_SAVE_FAILED, serviceId,
                        platform::Value::object({{"message", message}}));
    PirulandaConnectManager::manager()->dispatchEvent(failed);
}

} // namespace game
