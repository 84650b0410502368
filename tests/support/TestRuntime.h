// The club's runtime as the tests make it: the build's application folder (libraries,
// configuration, shipped database) and, when given, a storage folder of the test's own.
#pragma once

#include "game/Runtime.h"

#include <filesystem>

namespace testsupport {

game::RuntimeOptions runtimeOptions(const std::filesystem::path& storage = {});

} // namespace testsupport
