// SPDX-License-Identifier: MIT
#include "engine/WalkerThread.h"

#include "core/platform/listing.h"
#include "core/platform/os.h"
#include "engine/FolderRules.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

WalkerThread::WalkerThread(RunWalkReport* report, ThreadFlags* flags)
    : report_(report), flags_(flags) {
    flags_->running.store(1);
    thread_ = std::thread([this] { body(); });
}

WalkerThread::~WalkerThread() {
    join();
}

void WalkerThread::join() {
    if (thread_.joinable())
        thread_.join();
}

void WalkerThread::body() {
    FolderWalker finder;
    finder.set_open_files(report_->filter().reads_every_file());
    if (report_->threads() >= 2) {
        finder.set_listers(report_->threads());
        finder.set_describe_ahead(!report_->reads_files() && report_->status_wanted());
        finder.set_status_slices(report_->sizes().status_slice, report_->sizes().big_folder);
    }
    LocationList roots;
    report_->filter().get_locations(roots);
    for (unsigned i = 0; i < roots.count(); ++i) {
        if (flags_->stop_requested())
            break;
        // Exclude locations only act in the qualification.
        if (roots[i].status() != status_include)
            continue;
        zstring root;
        if (!walk_root_of(roots[i].path(), root)) {
            report_->not_searched(roots[i].path(), errno);
            continue;
        }
        const FolderRules* rules = report_->filter().folder_rules();
        if (rules && !rules->walks_root(root))
            continue; // lies in a folder excluded with its sub-folders
        int error = 0;
        UniqueFd fd = open_folder(root, &error);
        if (!fd.valid()) {
            report_->not_searched(root, error);
            continue;
        }
        struct stat info;
        if (os().fstat(fd.get(), &info) == 0)
            report_->set_root_device(info.st_dev);
        finder.walk(*report_, root, std::move(fd));
    }
    report_->close_readers();
    report_->queue().mark_finished();
    flags_->running.store(0);
}
