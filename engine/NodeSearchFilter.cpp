// SPDX-License-Identifier: MIT
#include "engine/NodeSearchFilter.h"

#include <string>

std::unique_ptr<NodeSearchFilter> NodeSearchFilter::clone() const {
    auto copy = std::make_unique<NodeSearchFilter>();
    copy->locations_ = locations_;
    return copy;
}

int NodeSearchFilter::qualify(NodeResult&) {
    return 1;
}

unsigned NodeSearchFilter::get_locations(LocationList& out) const {
    out = locations_;
    return out.count();
}

Verdict qualify_walk_record(NodeSearchFilter& filter, NodeResult& record, const zstring& folder,
                            const UserIdentity& user, LocalTimeCache& times) {
    const bool passed = filter.qualify(record) == 1;
    if (!record.needs_status())
        return passed ? Verdict::qualified : Verdict::rejected;
    const zstring name = record.name(); // the record is filled anew below
    const int folder_fd = record.folder_fd();
    ListedEntry entry;
    if (!describe_entry(folder_fd, name.c_str(), user, times, entry)) {
        std::string path = folder.c_str();
        if (path != "/")
            path += '/';
        path += name.c_str();
        record.set_not_searched(zstring(path.c_str()), entry.error);
        return Verdict::not_searched;
    }
    if (entry.kind != EntryKind::file && entry.kind != EntryKind::special)
        return Verdict::dropped; // replaced by a folder or a link since
    // Described by its status it may be a link now: opened through a handle.
    entry.folder_fd = folder_fd;
    record.fill(folder, entry);
    return filter.qualify(record) == 1 ? Verdict::qualified : Verdict::rejected;
}
