// A save that did not reach the database is seen: the debug log says what was not saved
// and "ConnectEvent.onSaveFailed" goes out on the services' shared notifier, which the
// state manager turns into the shared error window with a short text over whatever screen
// is showing (which stays usable). The local dispatcher calls it for every service that
// writes; the callers still get their error reply and put back what they had shown.
#pragma once

#include <string>

namespace game {

class SaveFailure {
public:
    static constexpr const char* TITLE = "Ops!";
    static constexpr const char* MESSAGE =
        "Não conseguimos guardar o seu progresso. Peça ajuda a um adulto.";

    // Whether the service writes the player's progress (saves, purchases, photos).
    static bool isSave(const std::string& serviceId);
    // Logs the failure and sends "ConnectEvent.onSaveFailed" named after the service.
    static void tell(const std::string& serviceId, const std::string& message);
};

} // namespace game
