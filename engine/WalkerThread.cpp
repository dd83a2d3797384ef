// SPDX-License-Identifier: MIT
#include "engine/WalkerThread.h"

#include "core/platform/listing.h"
#include "core/platform/os.h"
#include "engine/FolderRules.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

constexpr unsigned max_listers = 8;

} // namespace

void walk_locations(RunWalkReport& report, ThreadFlags& flags) {
    FolderWalker finder;
    finder.set_stop(flags.stop_token());
    finder.set_open_files(report.filter().reads_every_file());
    if (report.threads() >= 2) {
        // When readers follow, the walk is a small part of the work: a few
        // listers keep ahead of it without taking the readers' cores. Else
        // the listers are the run, up to eight: more wait on the kernel's
        // locks more than they list.
        const unsigned threads = report.threads();
        finder.set_listers(report.reads_files() ? std::max(2u, threads / 4)
                                                : std::min(threads, max_listers));
        finder.set_describe_ahead(!report.reads_files() && report.status_wanted());
        finder.set_status_slices(report.sizes().status_slice, report.sizes().big_folder);
    }
    LocationList roots;
    report.filter().get_locations(roots);
    for (unsigned i = 0; i < roots.count(); ++i) {
        if (flags.stop_requested())
            break;
        // Exclude locations only act in the qualification.
        if (roots[i].status() != status_include)
            continue;
        zstring root;
        if (!walk_root_of(roots[i].path(), root)) {
            report.not_searched(roots[i].path(), errno);
            continue;
        }
        const FolderRules* rules = report.filter().folder_rules();
        if (rules && !rules->walks_root(root))
            continue; // lies in a folder excluded with its sub-folders
        int error = 0;
        UniqueFd fd = open_folder(root, &error);
        if (!fd.valid()) {
            report.not_searched(root, error);
            continue;
        }
        struct stat info;
        if (os().fstat(fd.get(), &info) == 0)
            report.set_root_device(info.st_dev);
        report.set_root(root);
        finder.walk(report, root, std::move(fd));
    }
    report.close_readers();
    report.queue().mark_finished();
    flags.running.store(0);
}
