// SPDX-License-Identifier: MIT
// Counts the heap allocations this thread makes through operator new while an
// AllocationCounter lives: the core test program replaces the global operator
// new and delete (AllocationCounter.cpp) to feed it. One counter at a time per
// thread.
#pragma once

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations since the counter was made.
    unsigned long long count() const;
};
