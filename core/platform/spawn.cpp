// SPDX-License-Identifier: MIT
#include "core/platform/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool is_executable_file(const std::string& path) {
    struct stat info {};
    // The regular-file test matters because a folder with search permission also passes X_OK.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// Reads the whole errno value the grandchild sent, or nothing (the pipe was
// closed by a successful exec).
int read_exec_error(int fd) {
    int value = 0;
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        const ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // Zero stands for success: end of file before a whole int has arrived means no error was
    // reported.
    return got == sizeof value ? value : 0;
}

// Runs only in forked children. _exit skips the exit handlers and the stdio buffers copied from
// the parent, which would otherwise be run or flushed twice.
[[noreturn]] void report_and_exit(int fd, int value) {
    const char* bytes = reinterpret_cast<const char*>(&value);
    std::size_t sent = 0;
    while (sent < sizeof value) {
        const ssize_t n = write(fd, bytes + sent, sizeof value - sent);
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            sent += static_cast<std::size_t>(n);
    }
    _exit(127);
}

} // namespace

std::string find_executable(const std::string& name) {
    if (name.empty())
        return std::string();
    if (name.find('/') != std::string::npos)
        return is_executable_file(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = folders.find(':', start);
        // With PATH "/a::/b" the rounds give "/a" (0 to 2), an empty entry (3 to 3) and "/b" (4 to
        // the end).
        std::string folder = folders.substr(start, end == std::string::npos ? end : end - start);
        // An empty entry is the current folder, which a desktop launch never
        // means: it is passed over.
        if (!folder.empty()) {
            std::string candidate = folder + "/" + name;
            if (is_executable_file(candidate))
                return candidate;
        }
        if (end == std::string::npos)
            return std::string();
        start = end + 1;
    }
}

int start_detached(const std::string& program, const std::vector<std::string>& arguments,
                   int* error) {
    const std::string path = find_executable(program);
    if (path.empty()) {
        // A bare name that was not found, or a path that does not exist, gives ENOENT; a path that
        // exists but is not an executable regular file gives EACCES.
        if (error)
            *error = program.find('/') == std::string::npos || access(program.c_str(), F_OK) != 0
                         ? ENOENT
                         : EACCES;
        return 0;
    }
    // Everything the children use is made before the fork.
    std::vector<std::string> text{program};
    text.insert(text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(text.size() + 1);
    for (std::string& a : text)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int report[2];
    // Close-on-exec makes the pipe the success signal: a successful exec closes the last write end
    // and the parent reads end of file, while a failed one leaves it open for the errno value.
    if (pipe2(report, O_CLOEXEC) != 0) {
        if (error)
            *error = errno;
        return 0;
    }
    const pid_t child = fork();
    if (child < 0) {
        // Saved first, since close may change errno.
        const int e = errno;
        close(report[0]);
        close(report[1]);
        if (error)
            *error = e;
        return 0;
    }
    if (child == 0) {
        close(report[0]);
        // The session is made before the second fork, so the grandchild belongs to it without
        // being its leader and cannot gain a controlling terminal just by opening one.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild < 0)
            report_and_exit(report[1], errno);
        // The middle process leaves at once, so the parent's waitpid is short and the grandchild
        // is handed to another process to reap.
        if (grandchild > 0)
            _exit(0);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Ignored signals stay ignored across exec; the program gets the
        // defaults it expects.
        for (const int sig : {SIGPIPE, SIGXFSZ, SIGCHLD, SIGINT, SIGTERM, SIGHUP})
            signal(sig, SIG_DFL);
        execv(path.c_str(), argv.data());
        report_and_exit(report[1], errno);
    }
    // The parent's own write end has to go before the read below, or end of file would never come.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const int failed = read_exec_error(report[0]);
    close(report[0]);
    if (failed != 0) {
        if (error)
            *error = failed;
        return 0;
    }
    return 1;
}
