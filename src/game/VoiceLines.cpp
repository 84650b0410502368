// Every text a screen can show, for the voice: see VoiceLines.h.
#include "game/VoiceLines.h"

#include "game/Album/AlbumComponent.h"
#include "game/Album/AlbumGameState.h"
#include "game/Login/LoginGameState.h"
#include "game/Manager/LocalEquipmentService.h"
#include "game/Manager/SaveFailure.h"
#include "game/Manager/TutorialManager.h"
#include "game/Manicure/ManicureGameState.h"
#include "game/PirulandaUtil/AccountWindow.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/Vestir/DressupGameState.h"
#include "game/WorldMap/WorldMapGameState.h"
#include "platform/dyn/Value.h"
#include "platform/fs/FileSystem.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace game {

namespace {

// A text of digits (and thousands points) is said as its number.
bool isNumber(const std::string& text, uint64_t& number) {
    // Reset first, because the loop accumulates into the caller's variable. After a false return
    // it may still hold the digits read so far, so use it only when the result is true.
    number = 0;
    bool digits = false;
    for (char c : text) {
        // The cast matters for accented text: where char is signed, the bytes of a UTF-8 letter
        // are negative, and isdigit is undefined for those.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Points are skipped without checking where they stand, so "1.200" runs 1, 12, 120,
            // 1200.
            number = number * 10 + uint64_t(c - '0');
            digits = true;
        } else if (c != '.') {
            return false;
        }
    }
    // False for an empty text or one made only of points, which reach this line without a digit.
    return digits;
}

// Walks the JSON tree depth first and appends to out without clearing it. Values that are neither
// object nor list end the recursion.
void collectTexts(const platform::Value& node, std::vector<std::string>& out) {
    if (node.isObject()) {
        if (node.get("type").asText() == "text" && node.get("text").isText())
            out.push_back(node.get("text").asText());
        // A text node's own members are walked too, so fields nested inside one are also found.
        for (const std::string& key : node.keys())
            collectTexts(node.get(key), out);
    } else if (node.isList()) {
        for (size_t i = 0; i < node.size(); ++i)
            collectTexts(node.at(i), out);
    }
}

} // namespace

// Nothing gathers these constants automatically: a new fixed text has to be added here, or to one
// of the lists called, to get its line in all(). Duplicates may stay, since all() merges them by
// key.
std::vector<std::string> VoiceLines::codeTexts() {
    std::vector<std::string> texts = TutorialManager::texts();
    for (const std::string& text : WorldMapGameState::voiceTexts())
        texts.push_back(text);
    // Sentences with a variable part are listed in pieces. The purchase question is BUY_QUESTION,
    // the item's name, BUY_PRICE, the price and BUY_UNIT, with the name and price supplied by
    // all() from the database.
    texts.insert(texts.end(), {
                                  Windows::DEFAULT_TITLE,
                                  Windows::UNLOCK_MESSAGE,
                                  AlbumComponent::CONFIRM_TITLE,
                                  AlbumComponent::CONFIRM_TEXT,
                                  AlbumComponent::NO_STARS_TEXT,
                                  AlbumGameState::DELETE_TITLE,
                                  AlbumGameState::DELETE_QUESTION,
                                  SaveFailure::TITLE,
                                  SaveFailure::MESSAGE,
                                  LoginGameState::NOT_LOADED_TITLE,
                                  LoginGameState::NOT_LOADED_MESSAGE,
                                  LoginGameState::RECOVERED_TITLE,
                                  LoginGameState::RECOVERED_MESSAGE,
                                  LoginGameState::STARTED_AFRESH_MESSAGE,
                                  ManicureGameState::ERROR_TITLE,
                                  ManicureGameState::ERROR_TEXT,
                                  DressupGameState::BUY_TITLE,
                                  DressupGameState::BUY_QUESTION,
                                  DressupGameState::BUY_PRICE,
                                  DressupGameState::BUY_UNIT,
                                  DressupGameState::BUY_DONE,
                                  DressupGameState::SECRET_ITEM,
                                  DressupGameState::PRIZE_ITEM,
                                  DressupGameState::PRIZE_UNIT,
                                  LocalEquipmentService::ALREADY_BOUGHT,
                                  LocalEquipmentService::NOT_ENOUGH_STARS,
                              });
    for (const std::string& text : AccountWindow::texts())
        texts.push_back(text);
    return texts;
}

// Looks only at the folder itself, not its subfolders. Empty texts and numbers are still in the
// result; all() filters them.
std::vector<std::string> VoiceLines::libraryTexts(const std::filesystem::path& assets) {
    std::vector<std::string> texts;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(assets))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no guaranteed order. Sorting keeps the sequence of texts stable,
    // which matters because all() keeps the first text that claims a key.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        collectTexts(platform::Value::parseJson(platform::FileSystem::readText(file)), texts);
    return texts;
}

std::string VoiceLines::speechOf(const std::string& text) {
    // Read as they would be said to a child.
    static const std::map<std::string, std::string> spoken = {
        {"Bem-vindo(a)!", "Boas-vindas!"},
        {"OK", "Ok!"},
    };
    // The match is exact, including case and punctuation: "OK" becomes "Ok!", while "Ok" comes
    // back unchanged.
    auto found = spoken.find(text);
    return found == spoken.end() ? text : found->second;
}

std::vector<VoiceLine> VoiceLines::all(const std::filesystem::path& assets,
                                       const std::filesystem::path& database) {
    std::vector<std::string> texts = codeTexts();
    for (const std::string& text : libraryTexts(assets))
        texts.push_back(text);
    // A set, so a price shared by several items, or equal to an achievement's goal, yields one
    // line.
    std::set<uint64_t> numbers;

    platform::Database db(database.string(), platform::Database::OpenMode::ReadOnly);
    platform::Value items = db.prepare("SELECT item_name, item_price FROM item").all();
    for (size_t i = 0; i < items.size(); ++i) {
        texts.push_back(items.at(i).get("item_name").asText());
        // Clamped before the cast: a price of -1 would otherwise turn into 18446744073709551615.
        numbers.insert(uint64_t(std::max<int64_t>(0, items.at(i).get("item_price").asInt())));
    }
    platform::Value goals = db.prepare("SELECT achievement_stars FROM achievements").all();
    for (size_t i = 0; i < goals.size(); ++i)
        numbers.insert(
            uint64_t(std::max<int64_t>(0, goals.at(i).get("achievement_stars").asInt())));

    std::map<std::string, VoiceLine> lines;
    for (const std::string& raw : texts) {
        // Key, shown text and speech all derive from the normalised form, so spellings that
        // normalise alike share one line.
        std::string text = Voice::normalized(raw);
        uint64_t number = 0;
        if (text.empty()) continue;
        // A numeric text joins the prices and goals, so a field showing "1.200" and a price of
        // 1200 end in the same line, with the text "1200".
        if (isNumber(text, number)) {
            numbers.insert(number);
            continue;
        }
        std::string key = Voice::keyOf(text);
        // emplace leaves an existing key alone, so the earliest text wins: code first, then
        // libraries, then item names.
        lines.emplace(key, VoiceLine{key, text, speechOf(text)});
    }
    // Runs after the loop over the texts, which may still add numbers to the set.
    for (uint64_t number : numbers) {
        std::string key = Voice::numberKey(number);
        lines.emplace(key, VoiceLine{key, std::to_string(number), std::to_string(number)});
    }
    std::vector<VoiceLine> out;
    // The map iterates in key order, which gives the sorted result; its lines are moved out
    // because it is not read again.
    for (auto& [key, line] : lines)
        out.push_back(std::move(line));
    return out;
}

} // namespace game
