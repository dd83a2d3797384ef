// SPDX-License-Identifier: MIT
// Starting another program detached from this one, with an argument list of
// bytes: no shell ever reads the arguments, and a file name that is not UTF-8
// reaches the program exactly as the file system holds it. The program is a
// path, or a name looked up on PATH before anything is started. It runs in a
// session of its own with the default signal dispositions and an empty
// signal mask, and is never this process's child (no zombie is left to reap).
//
// Threads: any thread; between fork and exec only async-signal-safe calls
// are made, so a multi-threaded caller is safe.
#pragma once

#include <string>
#include <vector>

// The full path of an executable `name` found on PATH (or `name` itself when
// it holds a "/" and is executable); empty when there is none.
std::string find_executable(const std::string& name);

// Starts `program` with `arguments` (argv[1] on). 1 once the program has
// been executed; 0 when it could not be, with the errno value (ENOENT for a
// program that is not there, EACCES, ENOEXEC ...) in `error` when given.
int start_detached(const std::string& program, const std::vector<std::string>& arguments,
                   int* error = nullptr);
