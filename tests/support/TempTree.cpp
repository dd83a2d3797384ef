// SPDX-License-Identifier: MIT
#include "tests/support/TempTree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Makes a uniquely named folder under TMPDIR, or under /tmp when that is unset or empty, and
// resolves the helpers' relative names against it. mkdtemp replaces the X's inside pattern itself,
// so root_ is taken only after it succeeds.
TempTree::TempTree() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quindle-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
}

TempTree::~TempTree() {
    std::error_code ec;
    // Make everything removable again, whatever a test did to the modes.
    for (auto it = fs::recursive_directory_iterator(
             root_, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The mode is widened before increment descends, so a folder that a test closed can still
        // be entered and emptied. Links are left out because permissions follows them and would
        // change a target outside the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(root_, ec);
}

std::string TempTree::path(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
}

std::string TempTree::file(const std::string& relative, const std::string& bytes) {
    std::string p = path(relative);
    fs::create_directories(fs::path(p).parent_path());
    // An existing file is replaced, not appended to.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string TempTree::folder(const std::string& relative) {
    std::string p = path(relative);
    fs::create_directories(p);
    return p;
}

void TempTree::set_mtime(const std::string& relative, std::time_t when) {
    timespec times[2];
    times[0].tv_sec = when;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    // The first time is the access time, the second the last write. A link gets the times itself,
    // not its target.
    utimensat(AT_FDCWD, path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::string TempTree::read(const std::string& relative) const {
    std::ifstream in(path(relative), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}
