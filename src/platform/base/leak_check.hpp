#pragma once
// The leak check of a sanitized build of a program that runs a window
// toolkit (the program itself, a test program), made when its work has ended
// and before the toolkit is torn down. At exit the toolkit's threads (the
// message-bus connection's, the thread pools') are ending while the checker
// stops every thread to scan it, and the checker's own tracer then dies now
// and then on a stack being unmapped under it. Here every thread is idle, and
// everything the toolkit still holds is reachable, so what is reported is
// what the program lost. The check at exit is then skipped (the checker runs
// once).
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace base {

inline void checkLeaksNow() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

} // namespace base
