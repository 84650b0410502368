// The shoe ladder over the player data's achievement lists.
#include "game/Manager/AchievementManager.h"

#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PlayerData.h"

namespace game {

platform::Value AchievementManager::nextPointsAchievement(int64_t points) {
    platform::Value all = PlayerData::record().get(PlayerData::ALL_ACHIEVEMENTS);
    for (size_t i = 0; i < all.size(); ++i) {
        platform::Value a = all.at(i);
        if (a["achievement_title"].asText() != POINTS_TITLE) continue;
        if (a["achievement_stars"].asInt() > points) continue;
        if (haveAchievementById(a["achievement_id"].asInt())) continue;
        return a;
    }
    return {};
}

void AchievementManager::giveShoes(const platform::Value& achievement) {
    platform::Value& data = PlayerData::record();
    platform::Value mine = data.get(PlayerData::MY_ACHIEVEMENTS);
    if (!mine.isList()) {
        mine = platform::Value::list();
        data.set(PlayerData::MY_ACHIEVEMENTS, mine);
    }
    mine.push(achievement);
    PirulandaConnectManager::loadService(
        PirulandaConnectManager::SERVICE_ACHIEVEMENT_SHOES, SAVE_PATH,
        platform::Value::object({{"user", data.get(PlayerData::USER_ID)},
                                 {"prize", achievement["achievement_desc"]},
                                 {"achievement", achievement["achievement_id"]}}));
}

bool AchievementManager::haveAchievementById(int64_t id) {
    platform::Value mine = PlayerData::record().get(PlayerData::MY_ACHIEVEMENTS);
    for (size_t i = 0; i < mine.size(); ++i) {
        if (mine.at(i)["achievement_id"].asInt() == id) return true;
    }
    return false;
}

platform::Value AchievementManager::getAchievementByDesc(const std::string& alias) {
    platform::Value all = PlayerData::record().get(PlayerData::ALL_ACHIEVEMENTS);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all.at(i)["achievement_desc"].asText() == alias) return all.at(i);
    }
    return {};
}

} // namespace game
