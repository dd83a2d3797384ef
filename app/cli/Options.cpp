// SPDX-License-Identifier: MIT
#include "app/cli/Options.h"

#include "core/platform/files.h"
#include "engine/TermExpression.h"
#include "search/FileCategory.h"
#include "search/FilterCatalogue.h"
#include "search/TermOptions.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>

namespace {

// Option codes past the range of characters.
enum : int {
    // Starts above the range of a char, so a long option's code cannot equal a short option's
    // letter; option_text relies on this limit of 256.
    opt_in = 256,
    opt_not_in,
    opt_text,
    opt_name,
    opt_not_name,
    opt_contains,
    opt_may_contain,
    opt_lacks,
    opt_before,
    opt_since,
    opt_attributes,
    opt_all_of,
    opt_count,
    opt_json,
    opt_stats,
    opt_save,
    opt_log,
    opt_skip_folder,
    opt_one_file_system,
    opt_not_under,
    opt_only_name,
    opt_max_results,
    opt_csv,
    opt_file_type,
    opt_name_regex,
    opt_take_name,
    opt_min_depth,
    opt_changed_within,
    opt_changed_before,
    opt_operand, // a bare operand: a folder to search or the search file
    opt_regex,
    opt_show_lines,
};

// The options of narrowing filters; their step adds "DETECT all files" where
// no DETECT filter is in use.
bool is_narrowing(int code) {
    return code == 'S' || code == 'd' || code == opt_min_depth || code == opt_changed_within ||
           code == opt_changed_before || code == opt_file_type || code == opt_name_regex;
}

// An entry with a letter as its code shares the case of that short option in apply, and two names
// with one code, as null and print0, are the same option.
const option long_options[] = {
    {"in", required_argument, nullptr, opt_in},
    {"not-in", required_argument, nullptr, opt_not_in},
    {"not-under", required_argument, nullptr, opt_not_under},
    {"text", no_argument, nullptr, opt_text},
    {"name", required_argument, nullptr, opt_name},
    {"not-name", required_argument, nullptr, opt_not_name},
    {"only-name", required_argument, nullptr, opt_only_name},
    {"file-type", required_argument, nullptr, opt_file_type},
    {"name-regex", required_argument, nullptr, opt_name_regex},
    {"take-name", required_argument, nullptr, opt_take_name},
    {"extension", required_argument, nullptr, 'e'},
    {"size", required_argument, nullptr, 'S'},
    {"changed-within", required_argument, nullptr, opt_changed_within},
    {"changed-before", required_argument, nullptr, opt_changed_before},
    {"max-depth", required_argument, nullptr, 'd'},
    {"min-depth", required_argument, nullptr, opt_min_depth},
    {"contains", required_argument, nullptr, opt_contains},
    {"may-contain", required_argument, nullptr, opt_may_contain},
    {"lacks", required_argument, nullptr, opt_lacks},
    {"whole-word", no_argument, nullptr, 'w'},
    {"case-sensitive", no_argument, nullptr, 's'},
    {"regex", no_argument, nullptr, opt_regex},
    {"show-lines", no_argument, nullptr, opt_show_lines},
    {"before", required_argument, nullptr, opt_before},
    {"since", required_argument, nullptr, opt_since},
    {"attributes", required_argument, nullptr, opt_attributes},
    {"all-of", no_argument, nullptr, opt_all_of},
    {"skip-folder", required_argument, nullptr, opt_skip_folder},
    {"one-file-system", no_argument, nullptr, opt_one_file_system},
    {"null", no_argument, nullptr, '0'},
    {"print0", no_argument, nullptr, '0'},
    {"count", no_argument, nullptr, opt_count},
    {"json", no_argument, nullptr, opt_json},
    {"csv", no_argument, nullptr, opt_csv},
    {"max-results", required_argument, nullptr, opt_max_results},
    {"stats", no_argument, nullptr, opt_stats},
    {"threads", required_argument, nullptr, 'j'},
    {"save", required_argument, nullptr, opt_save},
    {"log", required_argument, nullptr, opt_log},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};
// Leading "-": operands come back in their place among the options (code 1);
// then ":" so that a missing value is told apart from an unknown option.
const char short_options[] = "-:0j:hVS:e:d:ws";

// One option or operand, kept in the order typed. The value is empty for an option that takes
// none.
struct Step {
    int code;
    std::string value;
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The path made absolute and lexically normal; false with the reason when it
// is relative and the current folder cannot be told (it was removed).
bool full_path(const std::string& option, const std::string& path, std::string& out,
               std::string& error) {
    zstring here;
    if (path.empty() || path[0] != '/') {
        // Cleared first, so that the message cannot show the error of an earlier call; ENOENT
        // stands in if current_folder sets none.
        errno = 0;
        if (!current_folder(here)) {
            error = option + " " + quoted(path) + ": the current folder cannot be told (" +
                    std::strerror(errno ? errno : ENOENT) + ")";
            return false;
        }
    }
    out = normal_path(path, here.c_str());
    return true;
}

// Adds a catalogue entry to the used filters by the "<<" button's rules.
void use_filter(SearchDefinition& d, FilterKind kind) {
    FilterList used = d.filters();
    const UsedFilterChange change = add_used_filter(used, filter_entry(kind));
    // The list is read, changed and written back whole. A scan value below 0 means that the added
    // filter leaves the scan setting alone.
    d.set_filters(used);
    if (change.scan >= 0)
        d.set_scan(change.scan == 1);
}

// The option as typed, for messages: "--name" or "-j".
std::string option_text(int code) {
    // A code below 256 is its own letter: 'j' gives "-j", while opt_name is looked up in the table
    // and gives "--name".
    for (const option& o : long_options)
        if (o.name && o.val == code && code >= 256)
            return std::string("--") + o.name;
    return std::string("-") + static_cast<char>(code);
}

// How many long options begin with the text (getopt takes a unique prefix).
int prefix_count(const std::string& text) {
    int n = 0;
    // "not" begins not-in, not-under and not-name, so it counts 3, and the caller reports it as
    // ambiguous.
    for (const option& o : long_options)
        n += o.name && std::strncmp(o.name, text.c_str(), text.size()) == 0;
    return n;
}

// The form "lines" stands for nothing chosen yet. Giving the same form twice passes, as with
// --null --print0; --json with --csv fails.
bool set_output(CliOptions& o, OutputForm form, const char* name, std::string& error) {
    if (o.form != OutputForm::lines && o.form != form) {
        error = std::string(name) + ": cannot be used with another of -0, --count, --json, --csv";
        return false;
    }
    o.form = form;
    return true;
}

// "YYYY-": a moment is meant (no duration holds a "-").
bool looks_like_date(const std::string& text) {
    // The length is tested first, so the four digits and the dash can be read: "2024-01-05"
    // passes, "36h" does not.
    return text.size() > 4 && text[4] == '-' &&
           std::all_of(text.begin(), text.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
}

// The least depth may not lie below the greatest.
bool check_depths(const SearchDefinition& d, const std::string& option, const std::string& value,
                  std::string& error) {
    // Compares what the definition now holds, so it works in either order of the two options and
    // also against a depth from a search file. A stored maximum of 0 sets no limit here. At least
    // 5 with at most 3 is refused.
    uint64_t most = 0, least = 0;
    const std::optional<zstring> max = extension_value(d, extension_max_depth);
    const std::optional<zstring> min = extension_value(d, extension_min_depth);
    if (max && min && parse_count(*max, most) && parse_count(*min, least) && most != 0 &&
        least > most) {
        error = option + ": " + value + ": no file lies at least " + std::to_string(least) +
                " and at most " + std::to_string(most) + " levels deep";
        return false;
    }
    return true;
}

// Carries out one step on the options and the definition; on failure error says why and the caller
// gives up. Lists in the definition are changed by taking a copy, writing behind its last element
// and setting the whole list again. Steps must come in the order typed and after the search file
// is loaded, because they add to what it holds.
bool apply(const Step& s, CliOptions& o, SearchDefinition& d, std::string& error) {
    const zstring value(s.value.c_str());
    switch (s.code) {
    case '0':
        return set_output(o, OutputForm::nul, "-0", error);
    case opt_count:
        return set_output(o, OutputForm::count, "--count", error);
    case opt_json:
        return set_output(o, OutputForm::json, "--json", error);
    case opt_csv:
        return set_output(o, OutputForm::csv, "--csv", error);
    case opt_max_results: {
        char* end = nullptr;
        // strtoull reports a number that is too large through errno, which it does not clear on
        // success. "12x" is refused because end stops at the x.
        errno = 0;
        const unsigned long long n = std::strtoull(s.value.c_str(), &end, 10);
        // strtoull would take a sign or leading blanks.
        if (s.value.empty() || s.value[0] < '0' || s.value[0] > '9' || *end != 0 || errno != 0 ||
            n < 1) {
            error = "--max-results " + quoted(s.value) + ": not a whole number of 1 or more";
            return false;
        }
        o.max_results = static_cast<unsigned long>(n);
        return true;
    }
    case opt_stats:
        o.stats = true;
        return true;
    case 'w':
        o.whole_word = true;
        return true;
    case 's':
        o.match_case = true;
        return true;
    case opt_regex:
        o.regex = true;
        return true;
    case opt_show_lines:
        o.show_lines = true;
        return true;
    case 'h':
        o.help = true;
        return true;
    case 'V':
        o.version = true;
        return true;
    case opt_save:
        return full_path("--save", s.value, o.save_file, error);
    case opt_log:
        return full_path("--log", s.value, o.log_file, error);
    case 'j': {
        char* end = nullptr;
        errno = 0;
        const unsigned long n = std::strtoul(s.value.c_str(), &end, 10);
        // strtoul accepts a minus sign and wraps the value, so with a 64-bit long
        // -18446744073709551615 would come out as 1; the sign is therefore refused by itself.
        if (s.value.empty() || *end != 0 || errno != 0 || n < 1 || n > 256 || s.value[0] == '-') {
            error = "--threads " + quoted(s.value) + ": not a number from 1 to 256";
            return false;
        }
        o.threads = static_cast<unsigned>(n);
        return true;
    }
    case opt_in:
    case opt_not_in:
    case opt_not_under: {
        if (s.value.empty()) {
            error = option_text(s.code) + ": the folder is empty";
            return false;
        }
        // Locations are stored as absolute paths, so a saved search does not depend on the folder
        // it is started from.
        std::string full;
        if (!full_path(option_text(s.code), s.value, full, error))
            return false;
        const zstring folder(full.c_str());
        LocationList l = d.locations();
        // --not-under is an exclude location too, so a reader without the
        // extension still rejects the files directly in it.
        l[l.count()] = Location(s.code == opt_in ? status_include : status_exclude, folder);
        d.set_locations(l);
        if (s.code == opt_not_under)
            d.set_excludes_below(folder, true);
        return true;
    }
    case opt_text:
        use_filter(d, FilterKind::text_only);
        return true;
    case opt_skip_folder: {
        if (s.value.empty() || s.value.find('/') != std::string::npos) {
            error = "--skip-folder " + quoted(s.value) + ": a folder name or mask, without \"/\"";
            return false;
        }
        // Adds to the masks already there, including those of a loaded search file.
        Array<CountedText, unsigned int> masks;
        d.get_skip_folders(masks);
        masks[masks.count()] = value;
        d.set_skip_folders(masks);
        return true;
    }
    case opt_one_file_system:
        d.set_one_file_system(true);
        return true;
    case opt_name_regex: {
        // Repeatable: a name any of them matches passes.
        zstring message;
        // Checked before it is stored, so a faulty expression never enters the definition.
        if (!check_expression(value, false, message, true)) {
            error = std::string("--name-regex: ") + message.c_str();
            return false;
        }
        std::vector<zstring> expressions = name_expressions_of(d);
        expressions.push_back(value);
        set_name_expressions(d, expressions);
        return true;
    }
    case opt_file_type: {
        // Repeatable: a file of any of the types passes.
        const std::optional<FileCategory> category = file_category_from_name(s.value);
        if (!category) {
            error = "--file-type: " + s.value + ": unknown type; the types are " +
                    known_file_categories();
            return false;
        }
        FileCategorySet set = file_types_of(d);
        set.add(*category);
        set_file_types(d, set);
        return true;
    }
    case 'S': {
        SizeRange asked;
        std::string reason;
        if (!parse_size_option(s.value, asked, reason)) {
            error = "--size: " + s.value + ": " + reason;
            return false;
        }
        // Every --size must hold: the ranges meet.
        SizeRange range;
        if (const std::optional<zstring> stored = extension_value(d, extension_size))
            parse_size_range(*stored, range);
        // The higher lower limit and the lower upper limit win. "+10k" and then "-1m" leave 10000
        // to 1000000; a further "+2m" raises the lower limit to 2000000, the range is empty and
        // the option is refused.
        if (asked.at_least && (!range.at_least || *asked.at_least > *range.at_least))
            range.at_least = asked.at_least;
        if (asked.at_most && (!range.at_most || *asked.at_most < *range.at_most))
            range.at_most = asked.at_most;
        if (range.is_empty()) {
            error = "--size: " + s.value + ": no file can be at least " +
                    std::to_string(*range.at_least) + " and at most " +
                    std::to_string(*range.at_most) + " bytes";
            return false;
        }
        set_extension_value(d, extension_size, size_range_text(range));
        return true;
    }
    case 'e': {
        // As fd: "txt" or ".txt", the name's last part or parts ("tar.gz").
        std::string extension = s.value;
        // Drops one leading dot, so "txt" and ".txt" both give the mask "*.txt". Wildcards are
        // refused because they would take effect inside that mask.
        if (!extension.empty() && extension[0] == '.')
            extension.erase(0, 1);
        if (extension.empty() || extension.find_first_of("/*?") != std::string::npos) {
            error = "--extension: " + s.value + ": an extension without \"/\", \"*\" or \"?\"";
            return false;
        }
        MaskList m = d.masks();
        m[m.count()] = NameMask(status_include, zstring(("*." + extension).c_str()));
        d.set_masks(m);
        use_filter(d, FilterKind::name_pattern);
        // parse_command_line reads this after the last step and puts the reject-all mask behind
        // the others.
        o.only_matching = true;
        return true;
    }
    case 'd':
    case opt_min_depth: {
        const std::string option = s.code == 'd' ? "--max-depth" : "--min-depth";
        uint64_t levels = 0;
        if (!parse_count(zstring(s.value.c_str()), levels) || levels == 0) {
            error = option + ": " + s.value +
                    ": not a number of levels from 1 up (1: the folder's own files)";
            return false;
        }
        // Stored before the check, as check_depths reads both limits from the definition.
        set_extension_value(d, s.code == 'd' ? extension_max_depth : extension_min_depth,
                            zstring(std::to_string(levels).c_str()));
        return check_depths(d, option, s.value, error);
    }
    case opt_changed_within:
    case opt_changed_before: {
        const bool within = s.code == opt_changed_within;
        const std::string option = within ? "--changed-within" : "--changed-before";
        // A date is the date filter's moment, as --since and --before take it;
        // one that is no real date says so, not that it is no duration.
        DateRuleMoment moment;
        std::string reason;
        // The two kinds go to different places: a date sets the moment of the date filter, a
        // duration is stored as a number of seconds.
        if (looks_like_date(s.value)) {
            if (!parse_moment(s.value, moment, reason)) {
                error = option + ": " + s.value + ": " + reason;
                return false;
            }
            d.set_date(moment, within ? date_on_or_after : date_before);
            use_filter(d, FilterKind::date);
            return true;
        }
        uint64_t seconds = 0;
        if (!parse_duration(s.value, seconds, reason)) {
            error = option + ": " + s.value + ": " + reason;
            return false;
        }
        // Each one must hold: the nearest "within" and the farthest "before".
        const char* key = within ? extension_changed_within : extension_changed_before;
        uint64_t stored = 0;
        // With a stored 2d (172800), a further 1w (604800) leaves --changed-within at 172800 but
        // moves --changed-before to 604800. A stored value that cannot be read is replaced.
        if (const std::optional<zstring> old = extension_value(d, key);
            old && parse_count(*old, stored))
            seconds = within ? std::min(seconds, stored) : std::max(seconds, stored);
        set_extension_value(d, key, zstring(std::to_string(seconds).c_str()));
        // Relative dates belong to the date filter's line and dialog; its
        // own moment takes every file unless --since or --before set one.
        use_filter(d, FilterKind::date);
        uint64_t newest = 0, oldest = 0;
        const std::optional<zstring> w = extension_value(d, extension_changed_within);
        const std::optional<zstring> b = extension_value(d, extension_changed_before);
        // Within 1d and before 2d gives 86400 < 172800: no file is both younger than one day and
        // older than two.
        if (w && b && parse_count(*w, newest) && parse_count(*b, oldest) && newest < oldest) {
            error = option + ": " + s.value + ": no file can be changed within the last " +
                    std::to_string(newest) + " seconds and more than " + std::to_string(oldest) +
                    " seconds ago";
            return false;
        }
        return true;
    }
    case opt_name:
    case opt_not_name:
    case opt_take_name:
    case opt_only_name: {
        MaskList m = d.masks();
        // Refers into the local list, so the mask has to be filled in before the list is handed to
        // the definition.
        NameMask& mask = m[m.count()];
        mask.set_pattern(value);
        mask.set_status(s.code == opt_not_name ? status_exclude : status_include);
        d.set_masks(m);
        use_filter(d, FilterKind::name_pattern);
        // --name narrows: a name that no mask takes is rejected, whatever the
        // other filters say. --take-name keeps the fall-through to the contents.
        o.only_matching = o.only_matching || s.code == opt_only_name || s.code == opt_name;
        return true;
    }
    case opt_contains:
    case opt_may_contain:
    case opt_lacks: {
        TermList t = d.terms();
        const int32_t q = s.code == opt_contains      ? qualifier_must
                          : s.code == opt_may_contain ? qualifier_can
                                                      : qualifier_must_not;
        // Remembers the position of a term typed here, so that -w, -s and --regex later change
        // these terms and not the ones from the search file.
        o.given_terms.push_back(t.count());
        t[t.count()].set(q, value, 0);
        d.set_terms(t);
        use_filter(d, FilterKind::contents);
        return true;
    }
    case opt_before:
    case opt_since: {
        DateRuleMoment moment;
        std::string reason;
        if (!parse_moment(s.value, moment, reason)) {
            error = option_text(s.code) + " " + quoted(s.value) + ": " + reason;
            return false;
        }
        // The definition holds one moment, so a later --before or --since takes the place of an
        // earlier one.
        d.set_date(moment, s.code == opt_before ? date_before : date_on_or_after);
        use_filter(d, FilterKind::date);
        return true;
    }
    case opt_attributes:
    case opt_all_of: {
        const FileAttributes a = d.attributes();
        zstring selected = a.selected();
        zstring mode = a.mode();
        // --all-of changes only how the chosen attributes combine and keeps the selection;
        // --attributes does the reverse. They can come in either order.
        if (s.code == opt_all_of) {
            mode[0] = FileAttributes::chosen;
        } else {
            static constexpr char letters[] = "rnsha";
            if (s.value.empty()) {
                error = "--attributes: no letters given (r n s h a)";
                return false;
            }
            for (const char c : s.value) {
                // strchr also finds the ending NUL, so a zero character is kept away from it; it
                // would otherwise select a sixth position.
                const char* at = c ? std::strchr(letters, c) : nullptr;
                if (!at) {
                    error = "--attributes " + quoted(s.value) + ": " + std::string(1, c) +
                            " is not one of the letters r n s h a";
                    return false;
                }
                // A letter's place in the table is its place in the selection, so "h" sets index
                // 3. Letters add up over repeated options.
                selected[static_cast<unsigned>(at - letters)] = FileAttributes::chosen;
            }
        }
        d.set_attributes(FileAttributes(selected, mode));
        use_filter(d, FilterKind::attributes);
        return true;
    }
    }
    // The operand that names the search file ends up here: it has no case above, as the file was
    // loaded before the steps are applied.
    return true;
}

// The month must be 1 to 12, as it indexes the table. Years divisible by 100 are leap years only
// if 400 divides them: 1900 has 28 days in February, 2000 has 29.
int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads `count` digits (exactly) at p; advances p.
bool digits(const char*& p, int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i, ++p) {
        // The ending NUL is no digit either, so a short text stops the loop there and p never
        // passes the end.
        if (*p < '0' || *p > '9')
            return false;
        out = out * 10 + (*p - '0');
    }
    return true;
}

} // namespace

// Adds up pairs of number and unit; blanks between them are optional. "1h 30min" gives 3600 + 1800
// = 5400. The general reason is set first and replaced where a more exact one is known; out is
// written only on success.
bool parse_duration(const std::string& text, uint64_t& out, std::string& reason) {
    reason = "not a duration: a number and a unit s, min, h, d, w (or seconds, minutes, hours, "
             "days, weeks), as 10s, 30min, 36h, 2d, 1w, \"1h 30min\"";
    static constexpr struct {
        const char* name;
        uint64_t seconds;
    } units[] = {
        {"s", 1},          {"sec", 1},     {"secs", 1},     {"second", 1},  {"seconds", 1},
        {"m", 60},         {"min", 60},    {"mins", 60},    {"minute", 60}, {"minutes", 60},
        {"h", 3600},       {"hr", 3600},   {"hrs", 3600},   {"hour", 3600}, {"hours", 3600},
        {"d", 86400},      {"day", 86400}, {"days", 86400}, {"w", 604800},  {"week", 604800},
        {"weeks", 604800},
    };
    // Keeps the total within a signed 64-bit number, the usual width of a time in seconds.
    constexpr uint64_t limit = static_cast<uint64_t>(INT64_MAX);
    uint64_t total = 0;
    std::size_t i = 0;
    bool any = false;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        uint64_t n = 0;
        const std::size_t digits_start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            n = n * 10 + static_cast<uint64_t>(text[i] - '0');
            if (n > limit) {
                reason = "too long";
                return false;
            }
        }
        // No digit where a number must start, as in "h" or "-2d".
        if (i == digits_start)
            return false;
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::string unit;
        for (; i < text.size() && text[i] >= 'a' && text[i] <= 'z'; ++i)
            unit += text[i];
        uint64_t factor = 0;
        // Units are matched in lower case only and in full. No unit has the value 0, so a factor
        // of 0 means that none matched.
        for (const auto& u : units)
            if (unit == u.name)
                factor = u.seconds;
        if (factor == 0) {
            // These get their own text because their length varies. A number without any unit, as
            // "10", keeps the general reason.
            if (unit == "mo" || unit == "month" || unit == "months" || unit == "y" ||
                unit == "year" || unit == "years")
                reason = "months and years are not exact durations; give days or weeks, or a "
                         "date (YYYY-MM-DD)";
            else if (!unit.empty())
                reason = "\"" + unit +
                         "\" is not a unit: s, min, h, d, w (or seconds, "
                         "minutes, hours, days, weeks)";
            return false;
        }
        // Divides in place of multiplying, so that neither the product nor the new total can pass
        // the limit.
        if (n > (limit - total) / factor) {
            reason = "too long";
            return false;
        }
        total += n * factor;
        any = true;
    }
    // An empty text or one of blanks only is no duration, rather than one of 0 seconds.
    if (!any)
        return false;
    out = total;
    return true;
}

// Reads an optional sign, a whole number and a required unit. "+10k" means at least 10000 bytes,
// "-10k" at most 10000, and "10k" exactly 10000, since without a sign both limits are set. As in
// parse_duration, out stays untouched on failure.
bool parse_size_option(const std::string& text, SizeRange& out, std::string& reason) {
    reason = "not a size: [+-]NUMBER and a unit b, k, m, g, t (1000) or ki, mi, gi, ti (1024)";
    std::size_t i = 0;
    const char sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? text[i++] : '\0';
    const std::size_t digits_start = i;
    uint64_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<uint64_t>(text[i] - '0');
        // Tests before the digit is added whether n * 10 + digit still fits in 64 bits.
        if (n > (UINT64_MAX - digit) / 10) {
            reason = "too large";
            return false;
        }
        n = n * 10 + digit;
    }
    if (i == digits_start)
        return false;
    // Caught here to give advice; otherwise ".5m" would be reported as an unknown unit.
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        reason = "not a whole number; give it in a smaller unit (1500k for 1.5m)";
        return false;
    }
    std::string unit;
    // Takes all the rest as the unit, so anything behind it makes it unknown. Only A to Z are
    // lowered, without regard to the locale: "KiB" becomes "kib".
    for (; i < text.size(); ++i)
        unit += static_cast<char>(text[i] >= 'A' && text[i] <= 'Z' ? text[i] - 'A' + 'a' : text[i]);
    static constexpr struct {
        const char* name;
        uint64_t factor;
    } units[] = {
        {"b", 1},
        {"k", 1000},
        {"kb", 1000},
        {"ki", 1024},
        {"kib", 1024},
        {"m", 1000ull * 1000},
        {"mb", 1000ull * 1000},
        {"mi", 1024ull * 1024},
        {"mib", 1024ull * 1024},
        {"g", 1000ull * 1000 * 1000},
        {"gb", 1000ull * 1000 * 1000},
        {"gi", 1024ull * 1024 * 1024},
        {"gib", 1024ull * 1024 * 1024},
        {"t", 1000ull * 1000 * 1000 * 1000},
        {"tb", 1000ull * 1000 * 1000 * 1000},
        {"ti", 1024ull * 1024 * 1024 * 1024},
        {"tib", 1024ull * 1024 * 1024 * 1024},
    };
    uint64_t factor = 0;
    for (const auto& u : units)
        if (unit == u.name)
            factor = u.factor;
    if (factor == 0) {
        reason = unit.empty() ? "needs a unit: b, k, m, g, t (1000) or ki, mi, gi, ti (1024)"
                              : "\"" + unit +
                                    "\" is not a unit: b, k, m, g, t (1000) or ki, mi, "
                                    "gi, ti (1024)";
        return false;
    }
    // 20000000t would be 2 * 10^19 bytes, more than 64 bits hold, and is refused here.
    if (n > UINT64_MAX / factor) {
        reason = "too large";
        return false;
    }
    n *= factor;
    SizeRange range;
    if (sign != '-')
        range.at_least = n;
    if (sign != '+')
        range.at_most = n;
    out = range;
    return true;
}

// Works on the text alone: no link is followed and the path need not exist. "../b/./c" with
// current folder /srv/a gives /srv/b/c. The current folder is used only for a path that does not
// start with "/".
std::string normal_path(const std::string& path, const std::string& current) {
    const std::string full = !path.empty() && path[0] == '/' ? path : current + "/" + path;
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < full.size()) {
        std::size_t end = full.find('/', i);
        if (end == std::string::npos)
            end = full.size();
        const std::string part = full.substr(i, end - i);
        if (part == "..") {
            // At the root there is nothing to go up from, so ".." is dropped there and "/.." gives
            // "/".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    // No parts left means the root, which the loop above would give as an empty text.
    return out.empty() ? "/" : out;
}

// Reads from left to right with p as the position. The general reason serves for a wrong form; a
// right form with impossible numbers gets its own.
bool parse_moment(const std::string& text, DateRuleMoment& out, std::string& reason) {
    reason = "not a moment of the form YYYY-MM-DD, YYYY-MM-DD HH:MM[:SS] or "
             "YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM]";
    const char* p = text.c_str();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The order in the condition matters: each test moves p on, and the first that fails ends the
    // reading, so nothing behind the ending NUL is looked at.
    if (!digits(p, 4, year) || *p++ != '-' || !digits(p, 2, month) || *p++ != '-' ||
        !digits(p, 2, day))
        return false;
    bool with_offset = false;
    long offset = 0;
    if (*p == ' ' || *p == 'T') {
        ++p;
        if (!digits(p, 2, hour) || *p++ != ':' || !digits(p, 2, minute))
            return false;
        // Seconds are optional and stay 0. The comma steps over the colon before the digits are
        // read.
        if (*p == ':' && (++p, !digits(p, 2, second)))
            return false;
        if (*p == 'Z') {
            with_offset = true;
            ++p;
        } else if (*p == '+' || *p == '-') {
            const int sign = *p++ == '-' ? -1 : 1;
            int oh = 0, om = 0;
            if (!digits(p, 2, oh))
                return false;
            // The colon in the offset may be left out: "+0530" and "+05:30" both give 19800
            // seconds.
            if (*p == ':')
                ++p;
            if (!digits(p, 2, om) || oh > 23 || om > 59)
                return false;
            with_offset = true;
            offset = sign * (oh * 3600L + om * 60L);
        }
    }
    // Refuses anything left over, including an offset behind a date without a time.
    if (*p != 0)
        return false;
    // The month is tested before days_in_month is called with it. A second of 60 is refused.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        reason = "no such date or time";
        return false;
    }
    // A moment with an offset is turned into local time, because the fields of a moment without
    // one are taken as written. "Z" counts as offset 0.
    if (with_offset) {
        std::tm utc{};
        utc.tm_year = year - 1900;
        utc.tm_mon = month - 1;
        utc.tm_mday = day;
        utc.tm_hour = hour;
        utc.tm_min = minute;
        utc.tm_sec = second;
        // timegm reads the fields as UTC, so the offset has to come off: 12:00+02:00 minus 7200
        // seconds is 10:00 UTC.
        const std::time_t when = timegm(&utc) - offset;
        std::tm local{};
        if (!localtime_r(&when, &local)) {
            reason = "out of range";
            return false;
        }
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
        hour = local.tm_hour;
        minute = local.tm_min;
        second = local.tm_sec;
    }
    out = DateRuleMoment(year, month, day, hour, minute, second);
    return true;
}

// Tests the file in steps from cheap to costly, so that each kind of wrong file gets its own
// reason, and parses it only when its first bytes match.
bool load_search_file(const std::string& path, SearchDefinition& out, std::string& reason) {
    // O_NONBLOCK: a FIFO given by mistake must not hang the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // Holds the descriptor from here on, so the returns below have no close of their own.
    UniqueFd file(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    // Tested apart from other kinds of file, to point to --in.
    if (S_ISDIR(info.st_mode)) {
        reason = "Is a directory (a search file is expected; search a folder with --in DIR)";
        return false;
    }
    // A FIFO or device that the open let through is refused here, before anything is read from it.
    if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    // Saves reading a file that is clearly too large; the loop below tests again, as the file can
    // grow while it is read.
    if (static_cast<unsigned long long>(info.st_size) > search_file_limit) {
        reason = "too large for a search file";
        return false;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const long n = read_bytes(fd, buffer, sizeof buffer);
        if (n < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > search_file_limit) {
            reason = "too large for a search file";
            return false;
        }
    }
    if (bytes.empty()) {
        reason = "empty file, not a search file";
        return false;
    }
    // A file shorter than the signature compares as different too, so it needs no test of its own.
    // The test separates a foreign file from a damaged search file.
    if (bytes.compare(0, sizeof DataFileHeader::signature_bytes,
                      reinterpret_cast<const char*>(DataFileHeader::signature_bytes),
                      sizeof DataFileHeader::signature_bytes) != 0) {
        reason = "not a Quindle search file";
        return false;
    }
    std::istringstream in(bytes);
    // Keeps the user's locale out of the reading of the file, such as its grouping of digits.
    in.imbue(std::locale::classic());
    if (!out.read_file(in)) {
        reason = "damaged search file (cut short or not of this program)";
        return false;
    }
    return true;
}

// Works in passes: getopt collects the steps, operands become folders or the search file, the file
// is loaded, the steps are applied in order, and then come the rules that need all options at
// once. The search file can thus stand anywhere on the line and the options still change what it
// holds. On false, error holds the message, and the options and the definition may be partly
// filled in.
bool parse_command_line(int argc, char** argv, CliOptions& o, SearchDefinition& d,
                        std::string& error) {
    std::vector<Step> steps;
    // Keeps getopt from printing messages of its own; they are made below.
    opterr = 0;
    optind = 1;
    for (;;) {
        // Where getopt stood before the call, needed to find the argument that an error is about.
        const int at = optind;
        const int code = getopt_long(argc, argv, short_options, long_options, nullptr);
        if (code == -1)
            break;
        if (code == '?') {
            // getopt has moved past a long option or the last letter of a group, so the argument
            // is the one before optind. In the middle of a group such as "-xw" it has not moved
            // yet, and the argument is at the old position.
            const std::string typed = at < argc ? argv[optind > at ? optind - 1 : at] : "";
            const bool is_long = typed.rfind("--", 0) == 0;
            // getopt also answers "?" for a value given to an option without one.
            if (is_long && optopt)
                error = typed.substr(0, typed.find('=')) + ": takes no value";
            else if (is_long)
                error =
                    typed.substr(0, typed.find('=')) +
                    (prefix_count(typed.substr(2, typed.find('=') - 2)) > 1 ? ": ambiguous option"
                                                                            : ": unknown option");
            else
                error = "-" + std::string(1, static_cast<char>(optopt)) + ": unknown option";
            error += " (see --help)";
            return false;
        }
        if (code == ':') {
            error = (optopt ? option_text(optopt) : std::string(argv[optind - 1])) +
                    ": needs a value (see --help)";
            return false;
        }
        // optarg is null for an option without a value and must not reach the string.
        steps.push_back({code == 1 ? opt_operand : code, optarg ? optarg : ""});
    }
    // What follows "--" is operands too.
    for (int i = optind; i < argc; ++i)
        steps.push_back({opt_operand, argv[i]});
    // A bare operand that is a folder is searched as --in, in its place;
    // anything else is the search file (and what it is not is said then).
    for (Step& s : steps) {
        if (s.code != opt_operand)
            continue;
        struct stat info {};
        // stat follows links, so a link to a folder counts as a folder. A path that does not exist
        // is taken as the search file, and loading it then gives the reason.
        if (!s.value.empty() && ::stat(s.value.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            s.code = opt_in;
            continue;
        }
        if (!o.search_file.empty()) {
            error = s.value + ": only one search file can be given (see --help)";
            return false;
        }
        o.search_file = s.value;
    }
    if (!o.search_file.empty()) {
        // Loaded into a definition of its own, so that a failed load leaves the caller's as it
        // was.
        SearchDefinition loaded;
        std::string reason;
        if (!load_search_file(o.search_file, loaded, reason)) {
            error = o.search_file + ": " + reason;
            return false;
        }
        d = loaded;
        // Such values are reported as notices and do not stop the search.
        const ExtensionList unreadable = unreadable_extensions(d);
        for (unsigned i = 0; i < unreadable.count(); ++i)
            o.notices.push_back(o.search_file + ": " +
                                std::string(unreadable[i].c_str(), unreadable[i].length()) +
                                ": a value this version cannot read; kept in the file, left "
                                "out of the search");
    } else {
        // Without a search file the definition starts with the one filter that takes all files;
        // the steps add to it.
        FilterList used;
        used[0] = filter_entry(FilterKind::all_files);
        d.set_filters(used);
    }
    for (const Step& s : steps)
        if (!apply(s, o, d, error))
            return false;
    // Tested after the steps, because the two options can come in either order.
    if (o.show_lines &&
        (o.form == OutputForm::nul || o.form == OutputForm::count || o.form == OutputForm::csv)) {
        error = "--show-lines: cannot be used with -0, --count or --csv";
        return false;
    }
    // Applied after the steps, so "-w --contains foo" and "--contains foo -w" mean the same. Only
    // terms given on the command line are touched.
    if (o.whole_word || o.match_case || o.regex) {
        std::vector<TermOptions> options = term_options(d);
        for (const unsigned t : o.given_terms) {
            options[t] = {o.whole_word, o.match_case, o.regex};
            zstring message;
            // Expressions are checked here and not with their step, as --regex and -s may come
            // behind the term.
            if (o.regex && !check_expression(d.terms()[t], o.match_case, message)) {
                error = std::string("--regex: ") + message.c_str();
                return false;
            }
        }
        set_term_options(d, options);
    }
    // Done once, after all the steps, so a DETECT filter added by a later option is seen too.
    for (const Step& s : steps)
        if (is_narrowing(s.code)) {
            ensure_detect_filter(d);
            break;
        }
    if (o.only_matching) {
        // The reject-all mask stays behind every mask given.
        MaskList m = d.masks();
        // Waits until the last mask is in the list: a mask added behind the reject-all one would
        // come too late.
        set_only_matching(m, true);
        d.set_masks(m);
    }
    // With no folder to search, the current one is searched (as fd does);
    // --save stores it.
    bool any_include = false;
    // Exclude locations alone name nothing to search, so only an include location counts, whether
    // typed or from the search file.
    for (unsigned i = 0; i < d.locations().count(); ++i)
        any_include = any_include || d.locations()[i].status() == status_include;
    // Help and version need no folder, so they work even where the current folder was removed.
    if (!any_include && !o.help && !o.version) {
        zstring here;
        errno = 0;
        if (!current_folder(here)) {
            error = std::string("no folder given, and the current folder cannot be told (") +
                    std::strerror(errno ? errno : ENOENT) + "); name one (see --help)";
            return false;
        }
        // Goes through the same step as --in, so the folder is made absolute and added in the same
        // way.
        return apply({opt_in, here.c_str()}, o, d, error);
    }
    return true;
}
