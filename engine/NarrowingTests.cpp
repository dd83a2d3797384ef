// SPDX-License-Identifier: MIT
#include "engine/NarrowingTests.h"

#include "engine/NodeResult.h"
#include "engine/TermExpression.h"
#include "search/FileCategory.h"
#include "search/MimeGlobs.h"
#include "search/NarrowingFilters.h"

#include <algorithm>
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

// A file of one of the kinds asked for: its type by name from the shared
// MIME database (never a look into the file), executable by the mode bits.
class FileTypeTest final : public NarrowingTest {
public:
    // `globs` may be null when only executables are asked for.
    FileTypeTest(const FileCategorySet& asked, const MimeGlobs* globs)
        : asked_(asked), globs_(globs),
          table_(globs ? FileCategoryTable(*globs) : FileCategoryTable()) {}
    bool passes(const NodeResult& record) const override {
        FileCategory category = FileCategory::none;
        if (globs_) {
            const zstring& name = record.name();
            category = table_.of(globs_->type_of_name({name.c_str(), name.length()}));
        }
        return asked_.takes(category, record.executable());
    }
    // The name alone tells the type; only "executable" needs the mode.
    bool reads_status() const override { return asked_.holds(FileCategory::executable); }

private:
    FileCategorySet asked_;
    const MimeGlobs* globs_;
    FileCategoryTable table_;
};

std::unique_ptr<NarrowingTest> make_file_type_test(const std::vector<zstring>& values,
                                                   const NarrowingContext&) {
    FileCategorySet asked;
    for (const zstring& value : values)
        if (const auto category = file_category_from_name({value.c_str(), value.length()}))
            asked.add(*category);
    // Without a database the definition is refused before a run
    // (DefinitionFilter::prepare); here only a later build's names are left out.
    const MimeGlobs* globs = asked.needs_mime_types() ? shared_mime_globs() : nullptr;
    if (asked.empty() || (asked.needs_mime_types() && !globs))
        return nullptr;
    return std::make_unique<FileTypeTest>(asked, globs);
}

// A name that any of the expressions matches somewhere; letters match either
// case unless an expression turns that off with (?-i).
class NameExpressionTest final : public NarrowingTest {
public:
    explicit NameExpressionTest(std::vector<std::unique_ptr<const TermExpression>> expressions)
        : expressions_(std::move(expressions)) {}
    bool passes(const NodeResult& record) const override {
        return std::any_of(expressions_.begin(), expressions_.end(),
                           [&](const auto& e) { return e->found_in(record.name()); });
    }
    bool reads_status() const override { return false; }

private:
    std::vector<std::unique_ptr<const TermExpression>> expressions_;
};

std::unique_ptr<NarrowingTest> make_name_expression_test(const std::vector<zstring>& values,
                                                         const NarrowingContext&) {
    std::vector<std::unique_ptr<const TermExpression>> expressions;
    for (const zstring& value : values) {
        auto expression = std::make_unique<const TermExpression>(value, false, true);
        // One that does not compile has refused the run already
        // (DefinitionFilter::prepare).
        if (expression->ok())
            expressions.push_back(std::move(expression));
    }
    if (expressions.empty())
        return nullptr;
    return std::make_unique<NameExpressionTest>(std::move(expressions));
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

const std::array<NarrowingTestRow, 5> makers = {{
    {extension_size, make_size_test},
    {extension_changed_within, make_within_test},
    {extension_changed_before, make_before_test},
    {extension_file_type, nullptr, make_file_type_test},
    {extension_name_regex, nullptr, make_name_expression_test},
}};

} // namespace

std::vector<NarrowingStep> make_narrowing_tests(const SearchDefinition& definition,
                                                const NarrowingContext& context) {
    std::vector<NarrowingStep> steps;
    const ExtensionList& entries = definition.extensions();
    std::vector<const NarrowingTestRow*> made_any;
    for (unsigned i = 0; i < entries.count(); ++i) {
        for (const NarrowingTestRow& row : makers) {
            std::string_view value;
            if (!extension_has_key(entries[i], row.key, &value))
                continue;
            std::unique_ptr<NarrowingTest> test;
            if (row.make_any) {
                if (std::find(made_any.begin(), made_any.end(), &row) != made_any.end())
                    continue;
                made_any.push_back(&row);
                std::vector<zstring> values;
                for (unsigned j = i; j < entries.count(); ++j)
                    if (extension_has_key(entries[j], row.key, &value))
                        values.emplace_back(value);
                test = row.make_any(values, context);
            } else {
                test = row.make(zstring(value), context);
            }
            if (test)
                steps.push_back({i, std::move(test)});
        }
    }
    return steps;
}
