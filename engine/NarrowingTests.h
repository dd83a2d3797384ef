// SPDX-License-Identifier: MIT
// NarrowingTests: the engine's side of the narrowing filters (see
// search/NarrowingFilters.h): one test per extension entry, made by the maker
// of its key; a repeatable key whose entries mean "any of these" (file types)
// has one test for all its entries, made from their values together. A filter beyond the fixed
// kinds plugs in with one row in the makers' table (NarrowingTests.cpp) and one in the keys' table
// of the search layer.
//
// Tests are made once per definition and never changed: every clone of a
// filter, on any thread, shares them.
#pragma once

#include "search/SearchDefinition.h"

#include <ctime>
#include <memory>
#include <vector>

class NodeResult;

// What a test is made with besides its value.
struct NarrowingContext {
    // The moment the run starts (calendar seconds): relative times count
    // back from it.
    std::time_t run_start = 0;
};

class NarrowingTest {
public:
    virtual ~NarrowingTest() = default;
    virtual bool passes(const NodeResult& record) const = 0;
    // Whether it needs the file's status (size, times, mode) beyond its name
    // and its type from the listing.
    virtual bool reads_status() const { return true; }
};

// A test for a value, or nullptr for a value this build cannot read (which
// then takes no part in the run).
using NarrowingMaker = std::unique_ptr<NarrowingTest> (*)(const zstring& value,
                                                          const NarrowingContext& context);

// The one test of every entry of an "any of these" key, from their values
// in stored order; nullptr when this build can read none of them.
using NarrowingAnyMaker = std::unique_ptr<NarrowingTest> (*)(const std::vector<zstring>& values,
                                                             const NarrowingContext& context);

// A key's maker: `make` for a test per entry, or `make_any` for one test of
// all its entries (its step stands at the first entry).
struct NarrowingTestRow {
    const char* key;
    NarrowingMaker make;
    NarrowingAnyMaker make_any = nullptr;
};

// One test of a definition and the position of its entry in the extension list.
struct NarrowingStep {
    unsigned entry = 0;
    std::shared_ptr<const NarrowingTest> test;
};

// The tests of the definition's entries, in stored order.
std::vector<NarrowingStep> make_narrowing_tests(const SearchDefinition& definition,
                                                const NarrowingContext& context);
