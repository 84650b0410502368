// The tests' one temporary folder: made fresh and unique under the system's temporary
// folder, removed when it goes away (kept, with its path printed, when the test failed,
// so that what the run left behind can be looked at).
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
public:
    // "pirulanda-<label>-XXXXXX" under the temporary folder.
    explicit TempFolder(const std::string& label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
