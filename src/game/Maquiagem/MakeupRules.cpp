// The makeup game's rules: see MakeupRules.h.
#include "game/Maquiagem/MakeupRules.h"

#include "platform/Random.h"

#include <algorithm>

namespace game {

using platform::Value;

int MakeupRules::skinIndex(const Value& skinColor, const Value& allAvatars) {
    if (!skinColor.isText() || !allAvatars.isList()) return 0;
    for (size_t i = 0; i < allAvatars.size(); ++i) {
        const Value& row = allAvatars.at(i);
        if (row.get("avatar_type").asText() != "skin") continue;
        Value palette = row.get("avatar_palette");
        // The palette may arrive as JSON text or as a list already; text is parsed first, and text
        // that fails to parse ends the search with row 0.
        if (palette.isText()) {
            try {
                palette = Value::parseJson(palette.text());
            } catch (const std::exception&) {
                return 0;
            }
        }
        if (!palette.isList()) return 0;
        for (size_t k = 0; k < palette.size(); ++k) {
            // The match is on exact text, so a different spelling of the same colour fails. The
            // bound keeps the result a valid row of colorsBlush: a match at position 5 or later is
            // passed over and ends as 0.
            if (palette.at(k).isText() && palette.at(k).text() == skinColor.text() &&
                k < colorsBlush.size())
                return int(k);
        }
        return 0;
    }
    return 0;
}

const std::array<uint32_t, 2>& MakeupRules::blushRow(int index) {
    if (index < 0 || size_t(index) >= colorsBlush.size()) return colorsBlush[0];
    return colorsBlush[size_t(index)];
}

bool MakeupRules::hasGlitter(uint32_t shadow) {
    return std::find(withGlitter.begin(), withGlitter.end(), shadow) != withGlitter.end();
}

MakeupLook MakeupRules::drawWish(const std::vector<Value>& styleList, int index) {
    auto& random = platform::Random::global();
    auto pick = [&](const auto& list) { return list[random.nextInt(uint32_t(list.size()))]; };
    MakeupLook wish;
    if (!styleList.empty()) wish.style = styleList[random.nextInt(uint32_t(styleList.size()))];
    // The draws share one global generator, so reordering them changes the wish a given seed
    // produces.
    wish.hair = pick(colorsHair);
    wish.base = pick(blushRow(index));
    wish.lipstick = pick(colorsLipstick);
    wish.shadow = pick(colorsShadow);
    wish.liner = random.next() < 0.5;
    // Needs wish.shadow already drawn. For a shadow without glitter, such as 0xFFF3A5, the &&
    // stops early and no random number is used up.
    wish.shadowGlitter = hasGlitter(wish.shadow) && random.next() < 0.5;
    return wish;
}

std::vector<int32_t> MakeupRules::wrongItems(const MakeupLook& wish, const MakeupLook& made) {
    std::vector<int32_t> wrong;
    if (made.hair != wish.hair) wrong.push_back(ITEM_HAIR);
    if (made.base != wish.base) wrong.push_back(ITEM_BASE);
    if (made.lipstick != wish.lipstick) wrong.push_back(ITEM_LIPSTICK);
    if (made.liner != wish.liner) wrong.push_back(ITEM_LINER);
    // Wrong colour and wrong glitter together still add a single item.
    if (made.shadow != wish.shadow || made.shadowGlitter != wish.shadowGlitter)
        wrong.push_back(ITEM_SHADOW);
    if (made.style.get("avatar_id").asText() != wish.style.get("avatar_id").asText())
        wrong.push_back(ITEM_STYLE);
    return wrong;
}

int32_t MakeupRules::stars(size_t wrongCount) {
    // With all six items wrong this gives 5 - 6 = -1, so callers must expect values below zero.
    return MAX_STARS - int32_t(wrongCount);
}

} // namespace game
