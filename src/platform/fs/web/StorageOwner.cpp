// The storage folder's owner lock in the browser (linked in place of the C library's
// flock with --wrap=flock). The C library's flock does nothing there
// (one process, no other to exclude); the tabs that share the browser's storage are the
// other copies. The page takes a Web Lock across its tabs before the program starts, and a
// tab that could not take it refuses every exclusive lock, as a second copy of the desktop
// program is refused: StorageLock raises StorageBusyError and the club shows the message
// of a second copy.
#include <emscripten.h>

#include <cerrno>
#include <sys/file.h>

// clang-format off
EM_JS(int, pirulanda_storage_busy, (), {
    return Module.pirulandaPage && Module.pirulandaPage.storageBusy ? 1 : 0;
});
// clang-format on

extern "C" int __wrap_flock(int, int operation) {
    if ((operation & LOCK_EX) && pirulanda_storage_busy()) {
        errno = EWOULDBLOCK;
        return -1;
    }
    return 0;
}
