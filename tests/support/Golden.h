// SPDX-License-Identifier: MIT
// Golden files: the bytes tests/data/make_golden.py wrote from the formats'
// layout, the definitions that the narrowing ones were written from, and what
// a definition writes, to compare with them.
#pragma once

#include "search/ContentTerm.h"
#include "search/Criteria.h"
#include "search/FilterCatalogue.h"
#include "search/SearchDefinition.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

inline std::string golden(const char* name) {
    std::ifstream in(std::string(QUINDLE_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What the definition writes as a search file.
inline std::string file_bytes(const SearchDefinition& d) {
    std::ostringstream out;
    EXPECT_EQ(d.write_file(out), 1);
    return out.str();
}

// make_golden.py's narrowed(): the fixed filters (by default "DETECT all
// files" and "SELECT by contents ..." with the term "report") over
// /home/user, narrowed by the given extension entries.
inline SearchDefinition narrowed(std::initializer_list<const char*> entries,
                                 std::initializer_list<FilterKind> kinds = {FilterKind::all_files,
                                                                            FilterKind::contents}) {
    SearchDefinition d;
    FilterList filters;
    for (const FilterKind kind : kinds)
        filters[filters.count()] = filter_entry(kind);
    d.set_filters(filters);
    d.set_scan(false);
    TermList terms;
    terms[0].set(qualifier_must, "report", 0);
    d.set_terms(terms);
    LocationList locations;
    locations[0] = Location(status_include, "/home/user");
    d.set_locations(locations);
    ExtensionList extensions;
    for (const char* e : entries)
        extensions[extensions.count()] = e;
    d.set_extensions(extensions);
    return d;
}
