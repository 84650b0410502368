// Whether the program may start threads of its own: not in the browser build, which has
// none. Code with work for a thread asks here first and does the work in place otherwise.
#pragma once

namespace platform {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HAS_THREADS = false;
#else
inline constexpr bool HAS_THREADS = true;
#endif

} // namespace platform
