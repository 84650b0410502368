// Writes the storage folder a script of tests/e2e/club starts from, made as the desktop
// tests make it (StartingFolders.h), for the browser's runner to load into the page.
//
// Usage: starting_folder SCRIPT STORAGE_DIR   (SCRIPT: a file name such as "album.txt")
// Exits 0 with the folder written, 3 when the script has no folder of its own, 1 on failure.
#include "e2e/club/StartingFolders.h"
#include "support/TempFolder.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: starting_folder SCRIPT STORAGE_DIR\n";
        return 2;
    }
    const auto& makers = clubrun::startingFolders();
    auto maker = makers.find(argv[1]);
    if (maker == makers.end()) return 3;
    try {
        testsupport::TempFolder work("starting_folder");
        // The runs that make it work in a folder of their own.
        maker->second(work.str(), std::filesystem::absolute(argv[2]).string());
    } catch (const std::exception& e) {
        std::cerr << "starting_folder: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
