// SPDX-License-Identifier: MIT
// Helpers of the core tests: environment variables set for one test, and
// system calls replaced for one test.
#pragma once

#include "core/platform/os.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Sets (or, with nullptr, unsets) an environment variable and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            saved_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        tzset();
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_.c_str(), saved_->c_str(), 1);
        else
            unsetenv(name_.c_str());
        tzset();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// The clock stands still at a given moment while it lives.
class FixedClock {
public:
    explicit FixedClock(std::time_t when) : calls_(with(when)) {}

private:
    static std::time_t& moment() {
        static std::time_t value = 0;
        return value;
    }
    static OsCalls with(std::time_t when) {
        moment() = when;
        OsCalls calls = os();
        calls.now = [] { return moment(); };
        return calls;
    }
    ScopedOsCalls calls_;
};
