// A fresh folder under the system's temporary folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

struct TestFolder {
    std::filesystem::path path;

    explicit TestFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("pirulanda-fs-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
};
