// Whether the tests run in the sanitizer build. The longest tests (soaks, kill matrices,
// random play) run at full length in the optimised build, where they also measure, and
// shorter under the sanitizers, which slow every frame several times: the same code paths
// are checked there in a fraction of the time.
#pragma once

namespace testsupport {

#if PIRULANDA_SANITIZED
inline constexpr bool UNDER_SANITIZERS = true;
#else
inline constexpr bool UNDER_SANITIZERS = false;
#endif

// A long test's length: `full` in the optimised build, `sanitized` under the sanitizers.
template <typename T> constexpr T lengthFor(T full, T sanitized) {
    return UNDER_SANITIZERS ? sanitized : full;
}

} // namespace testsupport
