// SPDX-License-Identifier: MIT
// DefinitionFilter: the search filter that applies a whole search definition.
//
// prepare checks a definition before a run and refuses an incomplete one with
// the user's message. qualify tests one file, cheapest criteria first, and
// stops at the first failure: exclude locations, the narrowing filters of the
// extension section (size, ...), date, "DETECT all files", name masks,
// attributes, then the two tests that read the file (text detection,
// contents). A file failing an earlier test is never opened. The narrowing
// filters narrow what the fixed ones take; they are tried before them because
// they never read a file, which gives the same verdict sooner.
//
// Only regular files are read; a special file (device, FIFO, socket) is not
// text and fails the content test. Contents are read in chunks, holes of
// sparse files skipped, and the word matcher carries its state from chunk to
// chunk, so a term that straddles two chunks is found. Reading stops as soon
// as the outcome is settled, and between chunks when a stop is requested.
//
// Thread rules: each thread qualifies on its own clone (the walker, or each
// reader of a run that qualifies on several threads); everything a clone
// caches (the matcher built from the terms, the read buffer) is its own, and
// the definition itself is shared and never changed once set.
#pragma once

#include "engine/NarrowingTests.h"
#include "engine/NodeSearchFilter.h"
#include "search/SearchDefinition.h"

#include <cstddef>
#include <memory>
#include <vector>

class NodeResult;
class WordMatcher;
class QualifyTrace;

class DefinitionFilter : public NodeSearchFilter {
public:
    // Chunks of content reading; a stop is seen between two of them. Small
    // enough that the chunk a reader has just read is still in its core's
    // cache when the matcher goes through it: with 256 KiB chunks the copy
    // from the page cache took three times as long a byte, and a word search
    // half again as long as with 64 KiB.
    static constexpr std::size_t default_chunk_size = 64 * 1024;

    DefinitionFilter();
    ~DefinitionFilter() override;

    std::unique_ptr<NodeSearchFilter> clone() const override;
    int qualify(NodeResult& record) override;
    unsigned get_locations(LocationList& out) const override;
    bool reads_every_file() const override;
    bool reads_files() const override;
    bool reads_status() const override;
    const FolderRules* folder_rules() const override;
    // 1 when the definition can run; else 0 and the message for the user.
    virtual int prepare(const SearchDefinition& definition, zstring& message);

    const SearchDefinition& definition() const { return *definition_; }
    void set_definition(const SearchDefinition& definition);
    // For tests that need every chunk boundary: the size of one read.
    void set_chunk_size(std::size_t bytes);
    // Tells the trace what each test decides (nullptr: no trace); not cloned.
    void set_trace(QualifyTrace* trace) { trace_ = trace; }

    // The two reading tests on their own (1 yes, 0 no).
    int is_text_file(const NodeResult& record);
    int contents_pass(const NodeResult& record);

private:
    struct Plan;
    struct Scan;
    const Plan& plan();
    int masks_pass(const NodeResult& record);

    // Read-only once set, and shared by every clone: a definition may hold a
    // million masks, and each reader thread has a clone.
    std::shared_ptr<const SearchDefinition> definition_ =
        std::make_shared<const SearchDefinition>();
    std::shared_ptr<const FolderRules> rules_; // shared by the clones, never changed
    // The narrowing tests, made with the definition; shared by the clones.
    std::shared_ptr<const std::vector<NarrowingStep>> narrowing_ =
        std::make_shared<const std::vector<NarrowingStep>>();
    std::size_t chunk_size_ = default_chunk_size;
    bool one_call_open_ = false; // files the listing typed regular open in one call
    std::unique_ptr<Plan> plan_;
    std::unique_ptr<Scan> scan_;
    std::vector<char> buffer_;
    QualifyTrace* trace_ = nullptr;
};

// Prepares the filter for the definition: on success the filter holds the
// definition and the message is empty (1); otherwise 0 with the message.
int prepare_filter(DefinitionFilter& filter, const SearchDefinition& definition, zstring& message);
