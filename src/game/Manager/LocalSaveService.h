// The progress saves of the persistence manager (stars and points, tutorial stage,
// makeup, nails, the mascot) and the manicure's option list. Makeup and nails are stored
// as JSON text; every input value is a bound parameter.
#pragma once

#include "game/Manager/ServiceCall.h"

#include <string>

namespace game {

class LocalSaveService {
public:
    static std::string save_saveScore(const ServiceCall& call);
    static std::string save_saveTutorial(const ServiceCall& call);
    static std::string save_saveMakeup(const ServiceCall& call);
    static std::string save_saveNails(const ServiceCall& call);
    // Stores nothing (no screen asks for it); answers a success without data.
    static std::string save_saveZulio(const ServiceCall& call);
    static std::string manicure_getList(const ServiceCall& call);

private:
    // Insert-or-replace of a player's one JSON row in a table.
    static void storeRecord(const char* selectSql, const char* insertSql, const char* updateSql,
                            int64_t user, const std::string& json);
};

} // namespace game
