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

// Changed since a moment (within) or not since it (before); a file changed at
// exactly that second passes both ways, as with the date filter.
class ChangedTest final : public NarrowingTest {
public:
    ChangedTest(std::time_t moment, bool within) : moment_(moment), within_(within) {}
    bool passes(const NodeResult& record) const override {
        return within_ ? record.write_time() >= moment_ : record.write_time() <= moment_;
    }

private:
    std::time_t moment_;
    bool within_;
};

std::unique_ptr<NarrowingTest> make_changed_test(const zstring& value,
                                                 const NarrowingContext& context, bool within) {
    uint64_t seconds = 0;
    if (!parse_count(value, seconds))
        return nullptr;
    // Far enough back to be before any file; no overflow below it.
    constexpr std::time_t earliest = -(std::time_t{1} << 62);
    const std::time_t moment = static_cast<std::time_t>(seconds) > context.run_start - earliest
                                   ? earliest
                                   : context.run_start - static_cast<std::time_t>(seconds);
    return std::make_unique<ChangedTest>(moment, within);
}

std::unique_ptr<NarrowingTest> make_within_test(const zstring& value,
                                                const NarrowingContext& context) {
    return make_changed_test(value, context, true);
}

std::unique_ptr<NarrowingTest> make_before_test(const zstring& value,
                                                const NarrowingContext& context) {
    return make_changed_test(value, context, false);
}

const std::array<NarrowingTestRow, 3> makers = {{
    {extension_size, make_size_test},
    {extension_changed_within, make_within_test},
    {extension_changed_before, make_before_test},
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
