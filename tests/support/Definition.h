// SPDX-License-Identifier: MIT
// Definition: a search definition built from the parts a test names, for the
// engine tests.
#pragma once

#include "search/ContentTerm.h"
#include "search/Criteria.h"
#include "search/FilterCatalogue.h"
#include "search/SearchDefinition.h"

#include <string>
#include <utility>
#include <vector>

// A definition built from the parts a test names.
struct Definition {
    std::vector<int> kinds; // the kinds' numbers, as entries store them
    std::vector<std::pair<std::string, int>> locations;
    std::vector<std::pair<std::string, int>> masks;
    std::vector<std::pair<int, std::string>> terms;
    bool scan = true;
    std::string selected = "..........";
    std::string mode = "..........";

    SearchDefinition build() const {
        SearchDefinition d;
        FilterList filters;
        for (unsigned i = 0; i < kinds.size(); ++i)
            filters[i] = filter_entry(static_cast<FilterKind>(kinds[i]));
        d.set_filters(filters);
        LocationList l;
        for (unsigned i = 0; i < locations.size(); ++i) {
            l[i].set_path(locations[i].first.c_str());
            l[i].set_status(locations[i].second);
        }
        d.set_locations(l);
        MaskList m;
        for (unsigned i = 0; i < masks.size(); ++i) {
            m[i].set_pattern(masks[i].first.c_str());
            m[i].set_status(masks[i].second);
        }
        d.set_masks(m);
        TermList t;
        for (unsigned i = 0; i < terms.size(); ++i)
            t[i].set(terms[i].first, terms[i].second.c_str(), 0);
        d.set_terms(t);
        d.set_scan(scan);
        FileAttributes a;
        a.set_selected(selected.c_str());
        a.set_mode(mode.c_str());
        d.set_attributes(a);
        return d;
    }
};
