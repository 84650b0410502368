// The player data record: see PlayerData.h.
#include "game/Manager/PlayerData.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "platform/Errors.h"

namespace game {

using platform::Value;

// Looks the manager up on every call and caches nothing, so the reference belongs to whichever
// manager the core holds at that moment.
Value& PlayerData::record() {
    auto persistence = engine::GameCore::getInstance()->getPersistenceManager();
    if (!persistence)
        throw platform::IllegalOperationError("PlayerData sem gerenciador de persistência");
    return persistence->data();
}

void PlayerData::addData(Value& playerData, const Value& reply) {
    // Each pair is the record's member, then the reply's name for it: "myAchievements" is read
    // from "myAchievement". CLIENT and ZULIO_DATA have no pair, so a new load keeps them.
    static const char* const MEMBERS[][2] = {
        {USER_ID, "id"},
        {MY_AVATAR, "myAvatar"},
        {MY_ITENS, "myItens"},
        {MY_MANICURE, "myManicure"},
        {MY_MAKEUP, "myMakeup"},
        {MY_TUTORIAL, "myTutorial"},
        {MY_ACHIEVEMENTS, "myAchievement"},
        {ALL_AVATARS, "allAvatars"},
        {ALL_ITENS, "allItens"},
        {ALL_ACHIEVEMENTS, "allAchievements"},
        {USER_DATA, "user"},
    };
    // Every pair is set, found or not, so a partial reply clears what it lacks instead of keeping
    // the old value.
    for (const auto& member : MEMBERS)
        playerData.set(member[0], reply.get(member[1]));
}

void PlayerData::addData(const Value& reply) {
    addData(record(), reply);
}

} // namespace game
