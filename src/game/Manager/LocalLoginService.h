// The player load ("loadCharacter"): everything the program knows about the player in one
// reply, registering the player with the starter outfit on the first run. Its lookups
// (getAvatar, getItens, ...) also serve the wardrobe services.
#pragma once

#include "game/Manager/ServiceCall.h"
#include "platform/dyn/Value.h"

#include <cstdint>
#include <string>

namespace game {

class LocalLoginService {
public:
    // {user}: the login reply, after registering a player that does not exist yet.
    static std::string load_character(const ServiceCall& call);
    // Inserts player `id` and its starter items in one transaction; answers the new id.
    static int64_t login_register(const std::string& login, int64_t id);
    // The indexes through which the start and the shop read a long history in the time
    // of a short one.
    static void addHistoryIndexes();
    static void login_setInitialItens(int64_t userId);
    // "Tudo certo" with the login record; raises "Login não encontrado." without a player.
    static std::string login_login(int64_t userId);
    static platform::Value loginRecord(int64_t userId);

    // The lookups of one player (the id bound as a parameter).
    static platform::Value getUser(int64_t userId);
    static platform::Value getAvatar(int64_t userId);   // by avatar type, or none
    static platform::Value getItens(int64_t userId);    // worn items by item type, or none
    static platform::Value getManicure(int64_t userId); // the stored record, or none
    static platform::Value getMakeup(int64_t userId);
    static platform::Value getAchievements(int64_t userId); // a list, maybe empty
    static platform::Value getTutorial(int64_t userId);     // {tutorial_stage}
    // The content lists (empty lists when a table is empty).
    static platform::Value avatar();
    static platform::Value item();
    static platform::Value achievements();

    // The player id of an input record's member, compared as a number.
    static int64_t userId(const platform::Value& value);

private:
    static std::string loadOrRegister(const platform::Value& requested, int64_t id);
    static bool playerExpected(int64_t id);
    static platform::Value storedRecord(const char* sql, const char* column, int64_t userId);
};

} // namespace game
