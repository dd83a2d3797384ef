// SPDX-License-Identifier: MIT
// The search file reader: header, then the whole definition, all or nothing.
#include "fuzz/FuzzSupport.h"
#include "search/SearchDefinition.h"

namespace {

// Runs the input through the definition reader: a refusal must leave the definition equal to its
// starting value, and an accepted one must give the same bytes when written, read back and written
// again.
bool read_one(SearchDefinition& d, std::istream& in) {
    return d.read_file(in) == 1;
}
void write_one(const SearchDefinition& d, std::ostream& out) {
    d.write_file(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SearchDefinition untouched = [] {
        SearchDefinition d;
        d.set_scan(false);
        d.set_date(DateRuleMoment(2001, 4, 21, 9, 5, 7), date_on_or_after);
        return d;
    }();
    // Each input starts from a fresh copy, so nothing read from one input carries into the next.
    SearchDefinition d = untouched;
    std::istringstream in(as_text(data, size));
    if (!read_one(d, in)) {
        if (!(d == untouched))
            fuzz_failure("a refused file changed the definition");
        return 0;
    }
    check_round_trip(d, read_one, write_one);
    return 0;
}
