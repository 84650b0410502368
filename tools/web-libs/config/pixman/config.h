/* pixman built for emscripten (wasm32, one thread): what its configure answers there. The
 * processor paths are picked by the program (tools/web-libs/pixman-paths.c). */

#define HAVE_ALARM 1
#define HAVE_BUILTIN_CLZ /**/
#define HAVE_DLFCN_H 1
#define HAVE_FENV_H 1
#define HAVE_FLOAT128              /**/
#define HAVE_GCC_VECTOR_EXTENSIONS /**/
#define HAVE_GETPAGESIZE 1
#define HAVE_GETTIMEOFDAY 1
#define HAVE_INTTYPES_H 1
#define HAVE_MMAP 1
#define HAVE_MPROTECT 1
#define HAVE_POSIX_MEMALIGN 1
#define HAVE_PTHREADS /**/
#define HAVE_SIGACTION 1
#define HAVE_STDINT_H 1
#define HAVE_STDIO_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRINGS_H 1
#define HAVE_STRING_H 1
#define HAVE_SYS_MMAN_H 1
#define HAVE_SYS_STAT_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_UNISTD_H 1
#define PACKAGE "pixman"
#define SIZEOF_LONG 4
#define STDC_HEADERS 1
#define TLS __thread
#define TOOLCHAIN_SUPPORTS_ATTRIBUTE_CONSTRUCTOR /**/
#define USE_GCC_INLINE_ASM 1
