// The achievement prize ("completeAchievement" and "saveShoeAchievement"): records the
// achievement and gives its prize item, free prizes as owned and priced ones as on sale.
#pragma once

#include "game/Manager/ServiceCall.h"

#include <string>

namespace game {

class LocalAchievementService {
public:
    static std::string achievement_CompleteAchievement(const ServiceCall& call);
};

} // namespace game
