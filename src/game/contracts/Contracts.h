// Every screen's contract with the asset libraries, in one list for the library check.
// Screens name their classes, children and labels through the constants of their own
// contract header, so the code and its check cannot drift apart.
#pragma once

#include "platform/library/Contract.h"

#include <vector>

namespace game {

const std::vector<platform::ScreenContract>& allContracts();

} // namespace game
