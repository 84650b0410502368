// The tests' temporary folder: see TempFolder.h.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

// Makes a uniquely named folder on construction and removes it with its contents on destruction,
// unless the current test has failed.
TempFolder::TempFolder(const std::string& label) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("pirulanda-" + label + "-XXXXXX")).string();
    // mkdtemp replaces the X's in pattern's own buffer, which then holds the real path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                                 std::strerror(errno));
    path_ = pattern;
}

TempFolder::~TempFolder() {
    if (::testing::Test::HasFailure()) {
        std::printf("kept for a look: %s\n", path_.c_str());
        return;
    }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

} // namespace testsupport
