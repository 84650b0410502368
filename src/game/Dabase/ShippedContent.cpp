// The shipped database's art names: see ShippedContent.h.
#include "game/Dabase/ShippedContent.h"

#include "platform/sql/Database.h"

namespace game {

// Reads lists of names from the shipped database, one fixed query per public method. Each query
// goes through this helper, which opens its own read-only connection for the call and copies the
// rows into strings. The helper reads a column called "name", so every query must rename its
// column to that. Rows keep the query's order and duplicates are not removed.
std::vector<std::string> ShippedContent::column(const std::filesystem::path& database,
                                                const char* sql) {
    platform::Database db(database.string(), platform::Database::OpenMode::ReadOnly);
    platform::Value rows = db.prepare(sql).all();
    std::vector<std::string> names;
    for (size_t i = 0; i < rows.size(); ++i)
        names.push_back(rows.at(i).get("name").asText());
    return names;
}

std::vector<std::string> ShippedContent::itemAliases(const std::filesystem::path& database) {
    return column(database, "SELECT item_alias AS name FROM item ORDER BY item_id");
}

std::vector<std::string> ShippedContent::avatarAliases(const std::filesystem::path& database) {
    return column(database, "SELECT avatar_alias AS name FROM avatar ORDER BY avatar_id");
}

std::vector<std::string>
ShippedContent::manicureDecorations(const std::filesystem::path& database) {
    return column(database,
                  "SELECT data AS name FROM manicure_data WHERE type = 'decoration' ORDER BY id");
}

std::vector<std::string> ShippedContent::ladderPrizes(const std::filesystem::path& database) {
    // The prize alias is kept in achievement_desc, and only rows titled 'AchievementPoints' belong
    // to the ladder.
    return column(database, "SELECT achievement_desc AS name FROM achievements WHERE "
                            "achievement_title = 'AchievementPoints' "
                            "ORDER BY rowid");
}

} // namespace game
