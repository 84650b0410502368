// Writes the lines the club's voice is made of, one a line: key, a tab, the text as shown, a
// tab, what the synthesiser reads. The build hands them to tools/make-voice.
//
//   voicelines ASSETS_FOLDER SHIPPED_DATABASE OUT_FILE
#include "game/VoiceLines.h"
#include "platform/fs/FileSystem.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: voicelines ASSETS_FOLDER SHIPPED_DATABASE OUT_FILE\n";
        return 2;
    }
    try {
        std::string out;
        for (const game::VoiceLine& line : game::VoiceLines::all(argv[1], argv[2])) {
            for (const std::string* field : {&line.text, &line.speech})
                if (field->find_first_of("\t\n") != std::string::npos)
                    throw std::runtime_error("a text with a tab or a line break: " + *field);
            out += line.key + "\t" + line.text + "\t" + line.speech + "\n";
        }
        platform::FileSystem::writeText(argv[3], out);
    } catch (const std::exception& e) {
        std::cerr << "voicelines: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
