// What the browser build's C library asks of the page that emscripten's own JavaScript does
// not answer the way the club needs.
mergeInto(LibraryManager.library, {
  // The storage folder's owner lock: the page holds a Web Lock across the browser's tabs;
  // a tab that could not take it refuses the lock, as a second copy of the desktop program
  // is refused, and the club shows its second-copy message.
  __syscall_flock__deps: ['$FS'],
  __syscall_flock: function (fd, operation) {
    if (Module.pirulandaPage && Module.pirulandaPage.storageBusy) return -6; // EWOULDBLOCK
    return 0;
  },
});
