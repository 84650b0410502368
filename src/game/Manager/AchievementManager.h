// The shoe ladder: as the player's points grow, the first rung of the ladder reached and
// not yet held is awarded (the unlock window, the record kept in the player data, the
// prize saved through its service). Class-level; one rung per check.
#pragma once

#include "platform/dyn/Value.h"

#include <string>

namespace engine {
class ComponentOwner;
}

namespace game {

class AchievementManager {
public:
    static constexpr const char* POINTS_TITLE = "AchievementPoints";
    static constexpr const char* SAVE_PATH = "achievement/completeAchievement.php";

    // Awards at most one rung: the first "AchievementPoints" record, in the ladder's order,
    // whose points are not above `points` and which the player does not hold yet.
    static void checkPointsAchievement(engine::ComponentOwner* owner, int64_t points);
    // Shows the unlock window, appends the record to myAchievements and saves the prize.
    static void giveShoes(const platform::Value& achievement);
    static bool haveAchievementById(int64_t id);
    // The first record of allAchievements whose achievement_desc is the alias, or none.
    static platform::Value getAchievementByDesc(const std::string& alias);

    // The owner that shows the windows (the one passed with the last check); never owned.
    static engine::ComponentOwner* owner() { return owner_; }

private:
    static engine::ComponentOwner* owner_;
};

} // namespace game
