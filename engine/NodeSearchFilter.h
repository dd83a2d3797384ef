// SPDX-License-Identifier: MIT
// NodeSearchFilter: the search filter as the walker and the run control see
// it. The base filter walks its own location list and qualifies every file;
// DefinitionFilter applies a whole search definition.
//
// A filter is used by one thread at a time: the window thread builds it, the
// run owns it, and the walker works on its own clone.
#pragma once

#include "engine/NodeResult.h"
#include "engine/ThreadFlags.h"
#include "search/Criteria.h"

#include <memory>

class FolderRules;

class NodeSearchFilter {
public:
    NodeSearchFilter() = default;
    NodeSearchFilter(const NodeSearchFilter&) = delete;
    NodeSearchFilter& operator=(const NodeSearchFilter&) = delete;

    // A copy of the filter's own location list.
    virtual LocationList locations() const { return locations_; }
    virtual ~NodeSearchFilter() = default;
    // A new filter of the same kind; the base filter's clone has a copy of the
    // locations and no flags.
    virtual std::unique_ptr<NodeSearchFilter> clone() const;
    // 1 qualifies the file, anything else rejects it. The base filter takes
    // every file.
    virtual int qualify(NodeResult& record);
    // The roots to walk, in their stored order; the count.
    virtual unsigned get_locations(LocationList& out) const;
    // True when qualify reads every regular file it is shown: the walk then
    // opens each one and takes its status from the open descriptor, which
    // saves asking for it twice.
    virtual bool reads_every_file() const { return false; }
    // False when qualify never reads a file's bytes: a run then qualifies on
    // the walker from the status alone, with no readers.
    virtual bool reads_files() const { return false; }
    // False when qualify needs of a file no more than its name, its type
    // from the listing and its bytes: no size, times or mode.
    virtual bool reads_status() const { return true; }
    // The folders the walk leaves out beyond the locations; null when it
    // leaves out none. Owned by the filter, unchanged while the filter lives.
    virtual const FolderRules* folder_rules() const { return nullptr; }

    LocationList& location_list() { return locations_; }
    ThreadFlags* flags() const { return flags_; }
    void set_flags(ThreadFlags* flags) { flags_ = flags; }

protected:
    LocationList locations_;
    ThreadFlags* flags_ = nullptr; // not owned
};

// Qualifies a record of the walk in place (filled, its folder handle set):
// qualified or rejected. A record its listing alone described that a test
// could not open is then described from its status and qualified again, so
// the run gives what one that reads every status gives: not_searched when the
// status cannot be read either (gone, or a folder that can be listed but not
// entered), dropped when it is no longer a file. `folder` is the one the
// record was filled with. On the thread that qualifies the record.
Verdict qualify_walk_record(NodeSearchFilter& filter, NodeResult& record, const zstring& folder,
                            const UserIdentity& user, LocalTimeCache& times);
