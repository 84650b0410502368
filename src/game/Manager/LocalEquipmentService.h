// The wardrobe and avatar services: the shop list with what the player may do with each
// item ("loadItens"), the worn outfit ("saveEquip"), a purchase ("buyItem") and the
// avatar's body parts ("saveAvatar"). Every input value is a bound parameter. A purchase
// inserts the item and takes its price off user_stars in one transaction.
#pragma once

#include "game/Manager/ServiceCall.h"
#include "platform/dyn/Value.h"

#include <string>

namespace game {

class LocalEquipmentService {
public:
    // The refusals of a purchase that the shop shows the child (the second is followed by
    // the item's name).
    static constexpr const char* ALREADY_BOUGHT = "Item já comprado";
    static constexpr const char* NOT_ENOUGH_STARS = "Estrelas insuficientes para comprar ";

    static std::string equipaments_getList(const ServiceCall& call);
    static std::string equipments_equipSet(const ServiceCall& call);
    static std::string equipments_buyItem(const ServiceCall& call);
    static std::string avatar_equipSet(const ServiceCall& call);

    // "BUY", "OWN", "BLO", or none for a state without a rule. `buyed` is none when the
    // player has no row for the item.
    static platform::Value actionFor(const std::string& state, const platform::Value& buyed);
};

} // namespace game
