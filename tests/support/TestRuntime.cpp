// The tests' runtime options: see TestRuntime.h.
#include "support/TestRuntime.h"

namespace testsupport {

game::RuntimeOptions runtimeOptions(const std::filesystem::path& storage) {
    game::RuntimeOptions options;
    options.application = PIRULANDA_APP_DIR;
    options.storage = storage;
    return options;
}

} // namespace testsupport
