// The player data record: the persistence manager's one shared record that every screen
// reads and changes in place (screens and character views hold references into it).
// This class names its members and fills it from the player load's reply; the record
// itself is the core persistence manager's data().
#pragma once

#include "platform/dyn/Value.h"

namespace game {

class PlayerData {
public:
    static constexpr const char* USER_ID = "userId";
    static constexpr const char* USER_DATA = "userData";
    static constexpr const char* MY_AVATAR = "myAvatar";
    static constexpr const char* MY_ITENS = "myItens";
    static constexpr const char* MY_MAKEUP = "myMakeup";
    static constexpr const char* MY_MANICURE = "myManicure";
    static constexpr const char* MY_TUTORIAL = "myTutorial";
    static constexpr const char* MY_ACHIEVEMENTS = "myAchievements";
    static constexpr const char* ALL_AVATARS = "allAvatars";
    static constexpr const char* ALL_ITENS = "allItens";
    static constexpr const char* ALL_ACHIEVEMENTS = "allAchievements";
    static constexpr const char* CLIENT = "client";
    static constexpr const char* ZULIO_DATA = "zulioData";

    // The core persistence manager's record (IllegalOperationError without one).
    static platform::Value& record();

    // Fills `playerData` from the `data` of a "loadCharacter" reply, in this order:
    // userId (from id), myAvatar, myItens, myManicure, myMakeup, myTutorial,
    // myAchievements (from myAchievement), allAvatars, allItens, allAchievements and
    // userData (from user). A member absent from the reply becomes none; the other
    // members of the record are left as they are. The reply's records are shared, not
    // copied.
    static void addData(platform::Value& playerData, const platform::Value& reply);
    // The same into record().
    static void addData(const platform::Value& reply);
};

} // namespace game
