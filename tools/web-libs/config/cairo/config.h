/* cairo built for emscripten (wasm32, one thread, image and PNG back ends only): what its
 * configure answers there. */

#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1
#endif

/* Tells cairo's sources, through the preprocessor, which functions, headers and type sizes they
   may count on. A name left undefined counts as absent. Nothing here is probed during the build,
   so a change of target or toolchain means checking the values again. */
#define ATOMIC_OP_NEEDS_MEMORY_BARRIER 1
#define CAIRO_HAS_DLSYM 1
#define HAS_PIXMAN_GLYPHS 1
#define HAVE_ALARM 1
#define HAVE_BUILTIN_RETURN_ADDRESS 1
#define HAVE_BYTESWAP_H 1
#define HAVE_CLOCK_GETTIME 1
#define HAVE_CTIME_R 1
#define HAVE_CXX11_ATOMIC_PRIMITIVES 1
#define HAVE_DLFCN_H 1
#define HAVE_DRAND48 1
#define HAVE_FCNTL_H 1
#define HAVE_FECLEAREXCEPT 1
#define HAVE_FENV_H 1
#define HAVE_FLOCKFILE 1
#define HAVE_FORK 1
#define HAVE_FUNLOCKFILE 1
#define HAVE_GETLINE 1
#define HAVE_GMTIME_R 1
#define HAVE_INTTYPES_H 1
#define HAVE_LIBGEN_H 1
#define HAVE_LIBRT 1
#define HAVE_LINK 1
#define HAVE_LOCALTIME_R 1
#define HAVE_MEMORY_H 1
#define HAVE_MKDIR 2
#define HAVE_MMAP 1
#define HAVE_NEWLOCALE 1
#define HAVE_RAISE 1
#define HAVE_SCHED_H 1
#define HAVE_SETJMP_H 1
#define HAVE_SIGNAL_H 1
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRINGS_H 1
#define HAVE_STRING_H 1
#define HAVE_STRNDUP 1
#define HAVE_STRTOD_L 1
#define HAVE_SYS_IOCTL_H 1
#define HAVE_SYS_MMAN_H 1
#define HAVE_SYS_POLL_H 1
#define HAVE_SYS_SOCKET_H 1
#define HAVE_SYS_STAT_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_SYS_UN_H 1
#define HAVE_SYS_WAIT_H 1
#define HAVE_TIME_H 1
#define HAVE_TYPEOF 1
#define HAVE_UINT64_T 1
#define HAVE_UNISTD_H 1
#define HAVE_WAITPID 1
#define HAVE_XLOCALE_H 1
#define HAVE___UINT128_T 1
#define SHARED_LIB_EXT "so"
#define SIZEOF_INT 4
#define SIZEOF_LONG 4
#define SIZEOF_LONG_LONG 8
/* On wasm32 long, size_t and pointers take 4 bytes, and only long long takes 8. These sizes must
   agree with the compiler's, or code that picks integer types by them gets the wrong width. */
#define SIZEOF_SIZE_T 4
#define SIZEOF_VOID_P 4
#define STDC_HEADERS 1
#define WARN_UNUSED_RESULT __attribute__((__warn_unused_result__))
