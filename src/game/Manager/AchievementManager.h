// The shoe ladder: as the player's points grow, the first rung of the ladder reached and
// not yet held is awarded (the record kept in the player data, the prize saved through its
// service); whoever asked shows the unlock window (the HUD). Class-level; one rung per
// check.
#pragma once

#include "platform/dyn/Value.h"

#include <string>

namespace game {

class AchievementManager {
public:
    static constexpr const char* POINTS_TITLE = "AchievementPoints";
    static constexpr const char* SAVE_PATH = "achievement/completeAchievement.php";

    // The rung to award for `points`: the first "AchievementPoints" record, in the ladder's
    // order, whose points are not above `points` and which the player does not hold yet;
    // none when there is none. Awards nothing: see giveShoes.
    static platform::Value nextPointsAchievement(int64_t points);
    // Appends the record to myAchievements and saves the prize.
    static void giveShoes(const platform::Value& achievement);
    static bool haveAchievementById(int64_t id);
    // The first record of allAchievements whose achievement_desc is the alias, or none.
    static platform::Value getAchievementByDesc(const std::string& alias);
};

} // namespace game
