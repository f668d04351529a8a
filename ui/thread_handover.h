#pragma once
// Qt hands a queued event to the receiving thread under its own locks, which ThreadSanitizer cannot
// see (Qt is not built with it). The poster marks the event handed over and the receiver takes it
// over, so the sanitizer knows the order Qt guarantees. Both do nothing in other builds.
#if defined(__SANITIZE_THREAD__)
#define PX300_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PX300_THREAD_SANITIZER 1
#endif
#endif

#ifdef PX300_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
inline void HandOver(const void* what) {
    __tsan_release(const_cast<void*>(what));
}
inline void TakeOver(const void* what) {
    __tsan_acquire(const_cast<void*>(what));
}
#else
inline void HandOver(const void*) {}
inline void TakeOver(const void*) {}
#endif
