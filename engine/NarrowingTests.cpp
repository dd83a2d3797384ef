// SPDX-License-Identifier: MIT
#include "engine/NarrowingTests.h"

#include "engine/NodeResult.h"
#include "search/NarrowingFilters.h"

#include <array>

namespace {

class SizeTest final : public NarrowingTest {
public:
    explicit SizeTest(const SizeRange& range) : range_(range) {}
    bool passes(const NodeResult& record) const override { return range_.holds(record.size()); }

private:
    SizeRange range_;
};

std::unique_ptr<NarrowingTest> make_size_test(const zstring& value, const NarrowingContext&) {
    SizeRange range;
    if (!parse_size_range(value, range))
        return nullptr;
    return std::make_unique<SizeTest>(range);
}

const std::array<NarrowingTestRow, 1> makers = {{
    {extension_size, make_size_test},
}};

} // namespace

std::vector<NarrowingStep> make_narrowing_tests(const SearchDefinition& definition,
                                                const NarrowingContext& context) {
    std::vector<NarrowingStep> steps;
    const ExtensionList& entries = definition.extensions();
    for (unsigned i = 0; i < entries.count(); ++i) {
        for (const NarrowingTestRow& row : makers) {
            std::string_view value;
            if (!extension_has_key(entries[i], row.key, &value))
                continue;
            std::unique_ptr<NarrowingTest> test = row.make(zstring(value), context);
            if (test)
                steps.push_back({i, std::move(test)});
        }
    }
    return steps;
}
