// The achievement prize ("completeAchievement" and "saveShoeAchievement"): records the
// achievement and gives its prize item, free prizes as owned and priced ones as on sale.
#pragma once

#include "game/Manager/ServiceCall.h"

#include <cstdint>
#include <string>

namespace game {

class LocalAchievementService {
public:
    static std::string achievement_CompleteAchievement(const ServiceCall& call);
    // Records the achievement and gives its prize, inside the caller's transaction; false
    // (nothing written) when no item has the prize's alias.
    static bool recordPrize(int64_t user, const platform::Value& prize,
                            const platform::Value& achievement);
};

} // namespace game
