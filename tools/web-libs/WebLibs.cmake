# The C libraries of the browser build, compiled in the club's own build from Debian's
# sources (scripts/web-libs fetches and prepares them into PIRULANDA_WEB_SOURCES: one tree
# per library). Their configure runs are not made: what they answer for emscripten is kept
# here once (config/), and only the parts the club uses are compiled: cairo's image surface
# and PNG functions over pixman, libpng and the deflate of zlib, SQLite's
# one file, libogg and the decoding half of libvorbis (the sound lengths).
#
# Targets: web_cairo, web_sqlite3, web_vorbisfile (each with its include folders), and
# web_pixman_generic or web_pixman_sse2 for the program to pick pixman's paths with. Included
# by the top CMakeLists.txt before the club's own targets, so that Ninja, which starts
# ready jobs in the order of its build file, starts the longest one (SQLite's single
# file) first rather than leaving it alone at the end.

set(src ${PIRULANDA_WEB_SOURCES})
set(config ${CMAKE_CURRENT_LIST_DIR}/config)
set(generated ${CMAKE_BINARY_DIR}/web-libs)

# The list of make variable NAME (NAME = a.c b.c \ ...) in a makefile fragment, .c files only.
function(make_list out file name)
  file(READ ${file} text)
  string(REGEX REPLACE "\\\\\n" " " text "${text}")
  if(NOT "\n${text}" MATCHES "\n${name}[ \t]*=([^\n]*)")
    message(FATAL_ERROR "${file} has no list ${name}")
  endif()
  separate_arguments(items UNIX_COMMAND "${CMAKE_MATCH_1}")
  list(FILTER items INCLUDE REGEX "\\.c$")
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# web_library(NAME DIR FILES...): a static library of FILES (relative to DIR), built without
# warnings (they are not our code) at -O2, as Debian builds them: much of a frame's drawing
# is spent in cairo and pixman.
function(web_library name dir)
  list(TRANSFORM ARGN PREPEND ${dir}/)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE -w -O2)
endfunction()

# SQLite: one thread, no extension loaded at run time.
web_library(web_sqlite3 ${src}/sqlite3 sqlite3.c)
target_compile_definitions(web_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION=1)
# Its speed does not show in a frame (a save is a few small statements): built for size, it
# is 30 % smaller and compiles a third faster.
target_compile_options(web_sqlite3 PRIVATE -Os)
target_include_directories(web_sqlite3 SYSTEM PUBLIC ${src}/sqlite3)

# zlib: what libpng reads and writes with (no gz files).
web_library(web_zlib ${src}/zlib adler32.c crc32.c deflate.c inffast.c inflate.c inftrees.c
  trees.c zutil.c)
target_compile_definitions(web_zlib PRIVATE HAVE_HIDDEN)
target_include_directories(web_zlib SYSTEM PUBLIC ${src}/zlib)

# libpng, with the build configuration it ships ready made.
set(png_sources png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c
  pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
configure_file(${src}/libpng/scripts/pnglibconf.h.prebuilt
  ${generated}/png/pnglibconf.h COPYONLY)
web_library(web_png ${src}/libpng ${png_sources})
target_compile_definitions(web_png PRIVATE PNG_ARM_NEON_OPT=0 PNG_MIPS_MSA_OPT=0
  PNG_POWERPC_VSX_OPT=0 PNG_INTEL_SSE_OPT=0)
target_include_directories(web_png SYSTEM PUBLIC ${src}/libpng ${generated}/png)
target_link_libraries(web_png PUBLIC web_zlib)

# pixman: every file of the library but its x86 one, whose processor detection cannot run
# in WebAssembly; those of other processors' SIMD compile to nothing. Which paths it adds
# to the generic ones is a library of its own, linked by the program: web_pixman_generic
# (none) or web_pixman_sse2 (its SSE2 paths over emscripten's SSE2 headers, which carry
# them out with WebAssembly's 128-bit SIMD: about a tenth off a full render, a sixth off an
# idle frame; the desktop runs the same paths).
make_list(pixman_sources ${src}/pixman/pixman/Makefile.sources libpixman_sources)
list(REMOVE_ITEM pixman_sources pixman-x86.c)
web_library(web_pixman ${src}/pixman/pixman ${pixman_sources})
target_compile_definitions(web_pixman PRIVATE HAVE_CONFIG_H)
target_include_directories(web_pixman PRIVATE ${config}/pixman)
target_include_directories(web_pixman SYSTEM PUBLIC ${src}/pixman/pixman)
foreach(paths generic sse2)
  web_library(web_pixman_${paths} ${CMAKE_CURRENT_LIST_DIR} pixman-paths.c)
  target_compile_definitions(web_pixman_${paths} PRIVATE HAVE_CONFIG_H)
  target_include_directories(web_pixman_${paths} PRIVATE ${config}/pixman ${src}/pixman/pixman)
  target_link_libraries(web_pixman_${paths} PUBLIC web_pixman)
endforeach()
target_sources(web_pixman_sse2 PRIVATE ${src}/pixman/pixman/pixman-sse2.c)
# What emcc's -msse2 stands for (the club's compiles call clang itself).
target_compile_options(web_pixman_sse2 PRIVATE -msimd128 -D__SSE__=1 -D__SSE2__=1)
target_compile_definitions(web_pixman_sse2 PRIVATE USE_SSE2)

# cairo: its core (the image surface among it) and the PNG functions, one thread.
make_list(cairo_sources ${src}/cairo/src/Makefile.sources cairo_sources)
make_list(cairo_png_sources ${src}/cairo/src/Makefile.sources cairo_png_sources)
web_library(web_cairo ${src}/cairo/src ${cairo_sources} ${cairo_png_sources})
target_compile_definitions(web_cairo PRIVATE HAVE_CONFIG_H CAIRO_NO_MUTEX=1)
target_include_directories(web_cairo PRIVATE ${config}/cairo)
target_include_directories(web_cairo SYSTEM PUBLIC ${src}/cairo/src ${config}/cairo/public)
target_link_libraries(web_cairo PUBLIC web_pixman web_png)

# libogg and libvorbis with vorbisfile: the encoder's own file (vorbisenc.c) is left out.
web_library(web_ogg ${src}/libogg/src bitwise.c framing.c)
target_include_directories(web_ogg SYSTEM PUBLIC ${src}/libogg/include ${config}/ogg)
make_list(vorbis_sources ${src}/libvorbis/lib/Makefile.am libvorbis_la_SOURCES)
web_library(web_vorbisfile ${src}/libvorbis/lib ${vorbis_sources} vorbisfile.c)
target_include_directories(web_vorbisfile PRIVATE ${src}/libvorbis/lib)
target_include_directories(web_vorbisfile SYSTEM PUBLIC ${src}/libvorbis/include)
target_link_libraries(web_vorbisfile PUBLIC web_ogg)
