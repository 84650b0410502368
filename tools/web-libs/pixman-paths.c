/* pixman's choice of processor paths in the browser build, in place of its x86 file, whose
 * detection asks the processor itself (which WebAssembly cannot). Built twice: without
 * USE_SSE2 it adds nothing to the generic paths; with it, pixman's SSE2 paths, compiled
 * over emscripten's SSE2 headers into WebAssembly's 128-bit SIMD. A module with SIMD in it
 * does not load at all in a browser without it, so there is nothing to detect here: the
 * page loads that program only where the browser validates SIMD. PIXMAN_DISABLE=sse2
 * still turns the paths off, as on the desktop. */
#include <config.h>

#include "pixman-private.h"

pixman_implementation_t* _pixman_x86_get_implementations(pixman_implementation_t* imp) {
#ifdef USE_SSE2
    if (!_pixman_disabled("sse2")) imp = _pixman_implementation_create_sse2(imp);
#endif
    return imp;
}
