// The shoe ladder: as the player's points grow, the first rung of the ladder reached and
// not yet held is awarded (the record kept in the player data, the prize saved with the
// score that earned it, then the unlock window, which the view that set the shower opens).
// Class-level; one rung per check.
#pragma once

#include "platform/dyn/Value.h"

#include <functional>
#include <string>

namespace game {

class AchievementManager {
public:
    static constexpr const char* POINTS_TITLE = "AchievementPoints";
    static constexpr const char* SAVE_PATH = "achievement/completeAchievement.php";

    // Awards at most one rung: the first "AchievementPoints" record, in the ladder's order,
    // whose points are not above `points` and which the player does not hold yet.
    static void checkPointsAchievement(int64_t points);
    // Who opens the unlock window for a stored shoe (the HUD, over its screen): the ladder
    // says that a shoe is the child's, the view above it shows it. None: nothing is shown.
    using UnlockShower = std::function<void(const platform::Value& achievement)>;
    static void setUnlockShower(UnlockShower shower) { shower_ = std::move(shower); }
    // Appends the record to myAchievements (so the rung is not awarded twice) and keeps it
    // for the score save that follows: the points and the shoe they earn are stored in
    // one transaction, and the unlock window opens only once the shoe is stored.
    static void giveShoes(const platform::Value& achievement);
    // The awards waiting for the score save, as {prize, achievement} records (a list,
    // maybe empty); they are no longer waiting afterwards.
    static platform::Value takePending();
    // After the score save that carried `awards`: the unlock window for those in `stored`
    // (the same records), and the others taken back out of myAchievements, so that a later
    // save awards them again.
    static void settle(const platform::Value& awards, const platform::Value& stored);
    // Each award saved by its own service, the unlock window opened at once: for a score
    // saved where no single transaction can hold both (the server).
    static void saveSeparately(const platform::Value& awards);
    static bool haveAchievementById(int64_t id);
    // The first record of allAchievements whose achievement_desc is the alias, or none.
    static platform::Value getAchievementByDesc(const std::string& alias);

    // Forgets the awards still waiting and the shower (the end of a run).
    static void reset() {
        pending_ = platform::Value();
        shower_ = nullptr;
    }

private:
    static void showUnlock(const platform::Value& award);

    static UnlockShower shower_;
    static platform::Value pending_;
};

} // namespace game
