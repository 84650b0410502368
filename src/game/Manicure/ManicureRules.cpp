// The nail game's rules: see ManicureRules.h.
#include "game/Manicure/ManicureRules.h"

#include "engine/util/Util.h"
#include "platform/Random.h"

#include <algorithm>
#include <cctype>

namespace game {

using platform::Value;

// Accepts the bare value as well as the record around it. Only the low 24 bits are kept, so
// 0xFF112233 comes back as 0x112233.
std::optional<uint32_t> ManicureRules::colorOf(const Value& record) {
    Value data = record.isObject() ? record.get("data") : record;
    if (data.isNumber()) return uint32_t(data.asInt()) & 0xFFFFFF;
    if (!data.isText()) return std::nullopt;
    const std::string& t = data.text();
    try {
        size_t used = 0;
        unsigned long v = 0;
        if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
            v = std::stoul(t.substr(2), &used, 16), used += 2;
        else
            v = std::stoul(t, &used, 10);
        // The whole text has to be read: for "0x1b1b1b" six digits plus the prefix's 2 make 8, its
        // full size, while "12ab" stops after 2 of 4 and gives none.
        if (used != t.size()) return std::nullopt;
        return uint32_t(v) & 0xFFFFFF;
    } catch (const std::exception&) {
        // stoul throws when there are no digits to read and when the number is too large; both end
        // as "no colour".
        return std::nullopt;
    }
}

std::vector<Value> ManicureRules::wishColors(const Value& colors) {
    std::vector<Value> out;
    for (size_t i = 0; i < colors.size(); ++i) {
        Value record = colors.at(i);
        std::string text = record.get("data").asText();
        // The banned texts are in small letters, so the record's text is lowered first and
        // "0x1B1B1B" is caught too.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        bool illegal = false;
        for (const char* banned : ilegalCompareColors)
            illegal = illegal || text.find(banned) != std::string::npos;
        if (!illegal) out.push_back(record);
    }
    return out;
}

std::array<Nail, ManicureRules::NAILS>
ManicureRules::drawWish(const std::vector<Value>& colors,
                        const std::vector<std::string>& decorations) {
    std::array<Nail, NAILS> wish;
    std::vector<uint32_t> pickedColors;
    for (int i : engine::Util::random_array(0, int(colors.size()) - 1, numColors)) {
        // An empty list makes the upper bound -1; the range check then drops any index that fits
        // no entry.
        if (i >= 0 && size_t(i) < colors.size())
            if (auto c = colorOf(colors[size_t(i)])) pickedColors.push_back(*c);
    }
    std::vector<std::string> pickedDecorations;
    for (int i : engine::Util::random_array(0, int(decorations.size()) - 1, numDecorations)) {
        if (i >= 0 && size_t(i) < decorations.size())
            pickedDecorations.push_back(decorations[size_t(i)]);
    }
    auto& random = platform::Random::global();
    for (Nail& nail : wish) {
        // Each nail draws on its own, so repeats are normal and one colour may cover the whole
        // hand.
        if (!pickedColors.empty())
            nail.color = pickedColors[random.nextInt(uint32_t(pickedColors.size()))];
        if (!pickedDecorations.empty())
            nail.decoration = pickedDecorations[random.nextInt(uint32_t(pickedDecorations.size()))];
    }
    return wish;
}

std::vector<int32_t> ManicureRules::wrongNails(const std::array<Nail, NAILS>& wish,
                                               const std::array<Nail, NAILS>& made) {
    std::vector<int32_t> wrong;
    for (int n = 0; n < NAILS; ++n) {
        const Nail& w = wish[size_t(n)];
        const Nail& m = made[size_t(n)];
        // Colours are compared as optionals: an unpainted nail matches only a wish without a
        // colour, and even then it must be finished.
        if (m.color != w.color || m.decoration != w.decoration || !m.finished)
            wrong.push_back(n + 1);
    }
    return wrong;
}

int32_t ManicureRules::stars(size_t wrongCount) {
    // 0 wrong nails give 5, 1 or 2 give 4, 3 or 4 give 3, and all 10 give 0.
    return MAX_STARS - int32_t((wrongCount + 1) / 2);
}

} // namespace game
