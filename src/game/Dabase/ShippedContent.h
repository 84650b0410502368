// The art names that the shipped database asks the asset libraries for: item aliases,
// avatar part aliases and manicure decoration classes. The SQL in data/ is the one list;
// the library contract check reads it back from the built file through this class.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

class ShippedContent {
public:
    // Each opens the file read-only; IOError when it cannot be read.
    static std::vector<std::string> itemAliases(const std::filesystem::path& database);
    static std::vector<std::string> avatarAliases(const std::filesystem::path& database);
    static std::vector<std::string> manicureDecorations(const std::filesystem::path& database);
    // The prize aliases of the points ladder, in table order.
    static std::vector<std::string> ladderPrizes(const std::filesystem::path& database);

private:
    static std::vector<std::string> column(const std::filesystem::path& database, const char* sql);
};

} // namespace game
