// The shoe ladder over the player data's achievement lists.
#include "game/Manager/AchievementManager.h"

#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PlayerData.h"
#include "platform/ClassWideReset.h"

namespace game {

// The awards waiting for their score save and the shower belong to one run.
const platform::ClassWideReset resetsLadder("AchievementManager", &AchievementManager::reset);

// Empty until setUnlockShower() is called, and again after reset(); showUnlock() then does
// nothing, while awarding and saving go on as usual.
AchievementManager::UnlockShower AchievementManager::shower_;
// Is a list only while awards wait: giveShoes() makes it on the first award, and takePending() and
// reset() put it back to none.
platform::Value AchievementManager::pending_;

// Walks the ladder in its stored order and stops at the first rung it awards. With rungs at 100,
// 200 and 300 and 250 points, the first check gives the 100 rung, the next the 200 one, and a
// third gives nothing. This relies on giveShoes() recording the rung, which haveAchievementById()
// then skips.
void AchievementManager::checkPointsAchievement(int64_t points) {
    platform::Value all = PlayerData::record().get(PlayerData::ALL_ACHIEVEMENTS);
    for (size_t i = 0; i < all.size(); ++i) {
        platform::Value a = all.at(i);
        if (a["achievement_title"].asText() != POINTS_TITLE) continue;
        // The limit is inclusive: a rung at 100 is reached with exactly 100 points.
        if (a["achievement_stars"].asInt() > points) continue;
        if (haveAchievementById(a["achievement_id"].asInt())) continue;
        giveShoes(a);
        return;
    }
}

void AchievementManager::giveShoes(const platform::Value& achievement) {
    platform::Value& data = PlayerData::record();
    platform::Value mine = data.get(PlayerData::MY_ACHIEVEMENTS);
    if (!mine.isList()) {
        mine = platform::Value::list();
        data.set(PlayerData::MY_ACHIEVEMENTS, mine);
    }
    mine.push(achievement);
    if (!pending_.isList()) pending_ = platform::Value::list();
    // The waiting award uses the names the save expects: a record with achievement_desc "x" and
    // achievement_id 7 becomes prize "x", achievement 7. showUnlock() turns them back for the
    // window.
    pending_.push(platform::Value::object({{"prize", achievement["achievement_desc"]},
                                           {"achievement", achievement["achievement_id"]}}));
}

platform::Value AchievementManager::takePending() {
    platform::Value awards = pending_.isList() ? pending_ : platform::Value::list();
    // Cleared so that a second call gives an empty list, on which settle() and saveSeparately()
    // return at once.
    pending_ = platform::Value();
    return awards;
}

void AchievementManager::showUnlock(const platform::Value& award) {
    if (!shower_) return;
    shower_(platform::Value::object(
        {{"achievement_desc", award.get("prize")}, {"achievement_id", award.get("achievement")}}));
}

// Matches awards to the stored ones by achievement id, not by position. With awards 3 and 5 and
// only 3 stored, 3 opens its window and 5 leaves myAchievements.
void AchievementManager::settle(const platform::Value& awards, const platform::Value& stored) {
    if (awards.size() == 0) return;
    auto held = [&](const platform::Value& list, int64_t id) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list.at(i).get("achievement").asInt() == id) return true;
        return false;
    };
    platform::Value& data = PlayerData::record();
    for (size_t i = 0; i < awards.size(); ++i) {
        platform::Value award = awards.at(i);
        int64_t id = award.get("achievement").asInt();
        if (held(stored, id)) {
            showUnlock(award);
            continue;
        }
        // Not stored: the child is not told of a shoe they do not have.
        platform::Value mine = data.get(PlayerData::MY_ACHIEVEMENTS);
        // Rebuilds the list without this id; haveAchievementById() then answers false, so a later
        // points check can award the rung again.
        platform::Value kept = platform::Value::list();
        for (size_t j = 0; j < mine.size(); ++j)
            if (mine.at(j)["achievement_id"].asInt() != id) kept.push(mine.at(j));
        data.set(PlayerData::MY_ACHIEVEMENTS, kept);
    }
}

void AchievementManager::saveSeparately(const platform::Value& awards) {
    if (awards.size() == 0) return;
    platform::Value user = PlayerData::record().get(PlayerData::USER_ID);
    for (size_t i = 0; i < awards.size(); ++i) {
        platform::Value award = awards.at(i);
        // The window does not depend on the outcome of the save requested just after it.
        showUnlock(award);
        PirulandaConnectManager::loadService(
            PirulandaConnectManager::SERVICE_ACHIEVEMENT_SHOES, SAVE_PATH,
            platform::Value::object({{"user", user},
                                     {"prize", award.get("prize")},
                                     {"achievement", award.get("achievement")}}));
    }
}

bool AchievementManager::haveAchievementById(int64_t id) {
    platform::Value mine = PlayerData::record().get(PlayerData::MY_ACHIEVEMENTS);
    for (size_t i = 0; i < mine.size(); ++i) {
        if (mine.at(i)["achievement_id"].asInt() == id) return true;
    }
    return false;
}

// The match is exact, case included; when no record fits, the result is a none value.
platform::Value AchievementManager::getAchievementByDesc(const std::string& alias) {
    platform::Value all = PlayerData::record().get(PlayerData::ALL_ACHIEVEMENTS);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all.at(i)["achievement_desc"].asText() == alias) return all.at(i);
    }
    return {};
}

} // namespace game
