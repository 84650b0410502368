// The friend's random look from the club's catalogues: see NCPCharacterView.h.
#include "game/Character/NCPCharacterView.h"

#include "game/Manager/PlayerData.h"

#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/automation/Log.h"

#include <cmath>
#include <map>

namespace game {

using platform::Value;

namespace {

uint32_t draw(size_t n) {
    return platform::Random::global().nextInt(static_cast<uint32_t>(n));
}

// A palette is stored as JSON text (or, in records made by hand, as a list already).
Value paletteOf(const Value& row, const char* column) {
    Value palette = row.get(column);
    if (palette.isText()) {
        try {
            palette = Value::parseJson(palette.text());
        } catch (const platform::Error&) {
            return {};
        }
    }
    return palette.isList() && palette.size() > 0 ? palette : Value();
}

// Rows grouped by their type column, each row given a colour drawn from its palette
// (written into the catalogue row). `drawn` receives the index drawn for every row.
std::map<std::string, std::vector<Value>>
groupAndColor(const Value& rows, const char* typeColumn, const char* paletteColumn,
              std::map<const void*, size_t>* drawn = nullptr) {
    std::map<std::string, std::vector<Value>> groups;
    for (size_t i = 0; i < rows.size(); ++i) {
        Value row = rows.at(i);
        if (!row.isObject()) continue;
        groups[row.get(typeColumn).asText()].push_back(row);
        if (Value palette = paletteOf(row, paletteColumn); !palette.isNone()) {
            size_t k = draw(palette.size());
            row.set("color", palette.at(k));
            if (drawn) (*drawn)[row.identity()] = k;
        }
    }
    return groups;
}

Value anyOf(const std::map<std::string, std::vector<Value>>& groups, const std::string& type) {
    auto it = groups.find(type);
    if (it == groups.end() || it->second.empty()) return {};
    return it->second[draw(it->second.size())];
}

} // namespace

void NCPCharacterView::setData() {
    // The player's own records are never read; records handed over before attach stay.
    if (!avatar.isObject()) avatar = drawAvatar();
    if (!item.isObject()) {
        item = drawItens();
        makeup = drawMakeup();
    }
}

Value NCPCharacterView::drawAvatar() const {
    std::map<const void*, size_t> drawn;
    auto groups = groupAndColor(PlayerData::record().get(PlayerData::ALL_AVATARS), "avatar_type",
                                "avatar_palette", &drawn);
    Value record = Value::object();
    if (!HAS_AVATAR) return record;

    auto skins = groups.find("skin");
    size_t k = 0;
    if (skins != groups.end() && !skins->second.empty()) {
        Value skin = skins->second.front();
        record.set("skin", skin);
        if (auto it = drawn.find(skin.identity()); it != drawn.end()) k = it->second;
    }
    if (Value hair = anyOf(groups, "hair"); !hair.isNone()) {
        // Hair colours that suit the skin: the three lighter skins, then the others.
        const std::vector<std::string>& allowed = hairExpection[k <= 2 ? 0 : 1];
        if (!allowed.empty()) hair.set("color", allowed[draw(allowed.size())]);
        record.set("hair", hair);
    }
    for (const char* type : {"eyes", "nose", "mouth"})
        if (Value row = anyOf(groups, type); !row.isNone()) record.set(type, row);
    return record;
}

Value NCPCharacterView::drawItens() const {
    auto groups =
        groupAndColor(PlayerData::record().get(PlayerData::ALL_ITENS), "item_type", "item_palette");
    Value record = Value::object();
    if (!HAS_CLOTH) return record;
    for (const char* type : {"acc", "shi", "pan", "sho"})
        if (Value row = anyOf(groups, type); !row.isNone()) record.set(type, row);
    return record;
}

Value NCPCharacterView::drawMakeup() const {
    Value record = Value::object();
    if (!HAS_MAKEUP) return record;
    for (const char* field : {"base", "shadow", "mask", "lipstick"})
        record.set(field, static_cast<int64_t>(
                              std::floor(platform::Random::global().next() * 255 * 255 * 255)));
    return record;
}

void NCPCharacterView::takeFriendFromClient(const std::string& who) {
    try {
        Value client = PlayerData::record().get(PlayerData::CLIENT);
        if (client.isObject()) {
            if (!client.get("avatar").isNone()) setAvatar(client.get("avatar"));
            if (!client.get("itens").isNone()) setItens(client.get("itens"));
        }
    } catch (const std::exception& e) {
        platform::debugLog("[" + who + "] cliente ignorado: " + e.what());
    }
    PlayerData::record().set(PlayerData::CLIENT, Value());
}

} // namespace game
