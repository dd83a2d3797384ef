// SPDX-License-Identifier: MIT
// BriefLock: taking a mutex that is held only for a few instructions at a
// time. A thread that finds it taken spins a little before it sleeps: falling
// asleep on the futex and being woken again costs tens of microseconds, far
// more than the wait, and under contention those sleeps chain into stalls.
#pragma once

#include <mutex>

namespace brief_lock_detail {

inline void cpu_pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace brief_lock_detail

// Locks `mutex`, spinning up to about a few microseconds first; then waits as
// std::unique_lock does. On one core the spin only costs its own few
// microseconds.
inline std::unique_lock<std::mutex> lock_briefly(std::mutex& mutex) {
    constexpr int spins = 256;
    for (int i = 0; i < spins; ++i) {
        if (mutex.try_lock())
            return std::unique_lock<std::mutex>(mutex, std::adopt_lock);
        brief_lock_detail::cpu_pause();
    }
    return std::unique_lock<std::mutex>(mutex);
}
