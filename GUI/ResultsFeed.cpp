// SPDX-License-Identifier: MIT
#include "GUI/ResultsFeed.h"

#include "engine/NodeResult.h"

namespace {

void append_path(ResultList& list, const NodeResult& record) {
    const Node::PathPieces path = record.full_path_pieces();
    list.append_joined({path.drive, path.path, path.slash, path.name});
}

} // namespace

void ResultsFeed::AddResult(const NodeResult& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    append_path(pending_, record);
}

void ResultsFeed::AddMessages(const Line* lines, std::size_t count) {
    std::lock_guard<std::mutex> hold(mutex_);
    for (std::size_t i = 0; i < count; ++i)
        if (lines[i].result)
            append_path(pending_, *lines[i].result);
}

void ResultsFeed::take_all(ResultList& out) {
    out.clear();
    std::lock_guard<std::mutex> hold(mutex_);
    out.take_all(pending_);
}

void ResultsFeed::clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    pending_.clear();
}
