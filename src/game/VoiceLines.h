// Every text a screen of the club can show, as the lines the build makes voice files for:
// the fixed texts of the code (tutorial, hints, shared windows, the map's own words), the
// texts of the libraries' text fields (bubbles, window titles, the result, the places'
// signs), and the pieces that texts with a name or a number are said with: every item's
// name and every number of the shipped content (prices, points to reach), each once.
//
// The program `voicelines` writes them for the build; the tests check against them that
// every text shown has its voice.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct VoiceLine {
    std::string key;    // Voice::keyOf the text, or Voice::numberKey
    std::string text;   // as the screen shows it
    std::string speech; // what the synthesiser reads (a number's digits, a spelt-out name)
};

class VoiceLines {
public:
    // The fixed texts of the code.
    static std::vector<std::string> codeTexts();
    // The non-empty text fields of every library file in `assets` (numbers excepted).
    static std::vector<std::string> libraryTexts(const std::filesystem::path& assets);
    // Every line, each key once, sorted by key: the code's and the libraries' texts, and
    // the item names and numbers of the shipped database `database`. Throws what reading
    // the files or the database raises.
    static std::vector<VoiceLine> all(const std::filesystem::path& assets,
                                      const std::filesystem::path& database);
    // What the synthesiser reads for a text: the text itself, but for a few that it
    // would read letter by letter.
    static std::string speechOf(const std::string& text);
};

} // namespace game
