// Record locks in the browser (linked in place of the C library's fcntl with --wrap=fcntl).
// The C library there grants every lock, as one process has nobody to exclude; but POSIX
// also refuses a write lock on a descriptor not open for writing (and a read lock on one
// not open for reading), and SQLite relies on that refusal: a connection to a read-only
// database must not take the exclusive lock at its close, or it would checkpoint and
// delete a log that is not its own to delete. Those refusals are kept here; every other
// command goes to the C library as it came.
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>

extern "C" int __real_fcntl(int fd, int cmd, ...);

extern "C" int __wrap_fcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    if (cmd == F_SETLK || cmd == F_SETLKW) {
        const auto* lock = static_cast<const struct flock*>(arg);
        int flags = __real_fcntl(fd, F_GETFL);
        int access = flags & O_ACCMODE;
        if (flags >= 0 && ((lock->l_type == F_WRLCK && access == O_RDONLY) ||
                           (lock->l_type == F_RDLCK && access == O_WRONLY))) {
            errno = EBADF;
            return -1;
        }
    }
    return __real_fcntl(fd, cmd, arg);
}
