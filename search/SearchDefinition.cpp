// SPDX-License-Identifier: MIT
#include "search/SearchDefinition.h"

#include <cstring>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "core/paths.h"
#include "core/platform/replace_file.h"
#include "search/RawBytes.h"
#include "search/TermOptions.h"

namespace {

// Holds a search definition's rules for its stored form and for the "key=value" entries that
// extend it. Files pass through memory both ways: save builds all bytes before replacing the file,
// and load parses a complete copy. write_body and read_body must agree on the order of fields,
// because only the extension section is marked. The accessors for skip folders, exclude-below and
// one-file-system share extensions_ and find their entries through extension_has_key. Term options
// live there too, and writing asks is_stale_term_entry which of them still belong to a term.
template <class T>
bool same_list(const Array<T, unsigned int>& a, const Array<T, unsigned int>& b) {
    if (a.count() != b.count())
        return false;
    for (unsigned i = 0; i < a.count(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

// An entry is "key=value" with a key of at least one byte; either side may
// hold any byte, NUL included.
bool well_formed_extension(const zstring& entry) {
    // Only the first "=" divides the entry: "a=" and "a=b=c" pass, while "=x" and "abc" do not.
    const std::size_t equals = entry.bytes().find('=');
    return equals != std::string_view::npos && equals != 0;
}

// What stands after the masks: nothing, or the marker, the list and nothing
// more. Anything else is a damaged file.
bool read_extensions(std::istream& in, ExtensionList& out, ListBudget& budget) {
    using traits = std::istream::traits_type;
    // A read error can also look like the end of the stream, so the bad state decides between "no
    // extensions" and failure.
    if (traits::eq_int_type(in.peek(), traits::eof()))
        return !in.bad();
    char marker[sizeof extension_marker - 1];
    if (!in.read(marker, sizeof marker) ||
        std::memcmp(marker, extension_marker, sizeof marker) != 0)
        return false;
    out.read(in, budget);
    if (in.fail())
        return false;
    // An entry without a key could never be found by extension_has_key, so one such entry makes
    // the whole file damaged.
    for (unsigned i = 0; i < out.count(); ++i)
        if (!well_formed_extension(out[i]))
            return false;
    return traits::eq_int_type(in.peek(), traits::eof());
}

} // namespace

bool extension_has_key(const zstring& entry, std::string_view key, std::string_view* value) {
    const std::string_view text = entry.bytes();
    // The size test comes first because it makes text[key.size()] a valid index. The "=" test
    // keeps key "term" from matching "terms=1", where position 4 holds "s".
    if (text.size() <= key.size() || text.substr(0, key.size()) != key || text[key.size()] != '=')
        return false;
    // The view points into the entry's own bytes, so it must not be used after the entry is
    // changed or removed. For "term=" it is empty.
    if (value)
        *value = text.substr(key.size() + 1);
    return true;
}

SearchDefinition::SearchDefinition(const char* label, double format_version) {
    version_.set_label(label);
    version_.set_creator(search_file_creator);
    version_.set_version(format_version);
}

void SearchDefinition::get_date(DateRuleMoment& moment, int32_t& rule) const {
    moment = moment_;
    rule = date_rule_;
}

void SearchDefinition::set_date(const DateRuleMoment& moment, int32_t rule) {
    moment_ = moment;
    date_rule_ = rule;
}

void SearchDefinition::set_scan(bool on) {
    // Only the first mark counts; the others are kept as they are.
    zstring marks(on ? "+" : ".");
    // Takes all marks from the second on: the default of ten "+" switched off becomes "." and nine
    // "+".
    marks += scan_switch_.substr(1, ~0u);
    scan_switch_ = marks;
}

void SearchDefinition::get_extension_values(std::string_view key,
                                            Array<CountedText, unsigned int>& out) const {
    out.clear();
    std::string_view value;
    for (unsigned i = 0; i < extensions_.count(); ++i)
        if (extension_has_key(extensions_[i], key, &value))
            out[out.count()] = CountedText(value);
}

// Builds the new list aside: first the entries of other keys in their order, then one entry for
// each value. An empty values list therefore just deletes the key.
void SearchDefinition::set_extension_values(std::string_view key,
                                            const Array<CountedText, unsigned int>& values) {
    ExtensionList kept;
    for (unsigned i = 0; i < extensions_.count(); ++i)
        if (!extension_has_key(extensions_[i], key))
            kept[kept.count()] = extensions_[i];
    for (unsigned i = 0; i < values.count(); ++i) {
        CountedText entry(key);
        entry += "=";
        entry += values[i];
        kept[kept.count()] = entry;
    }
    extensions_ = kept;
}

bool SearchDefinition::excludes_below(const zstring& location) const {
    std::string_view value;
    for (unsigned i = 0; i < extensions_.count(); ++i)
        if (extension_has_key(extensions_[i], extension_exclude_below, &value) &&
            value == location.bytes())
            return true;
    return false;
}

void SearchDefinition::set_excludes_below(const zstring& location, bool on) {
    // Returning when nothing changes keeps a second switch-on from adding a duplicate entry.
    if (excludes_below(location) == on)
        return;
    if (on) {
        CountedText entry(extension_exclude_below);
        entry += "=";
        entry += location;
        extensions_[extensions_.count()] = entry;
        return;
    }
    std::string_view value;
    // Runs from the end because a removal moves later entries down. Removing entry 2 of 4 moves
    // entry 3 into its place, and that one was already looked at. All duplicates go, and an empty
    // list ends the loop at once.
    for (unsigned i = extensions_.count(); i-- > 0;)
        if (extension_has_key(extensions_[i], extension_exclude_below, &value) &&
            value == location.bytes())
            extensions_.remove(i);
}

// One entry with exactly the value "1" is enough; other values count as off.
bool SearchDefinition::one_file_system() const {
    std::string_view value;
    for (unsigned i = 0; i < extensions_.count(); ++i)
        if (extension_has_key(extensions_[i], extension_one_file_system, &value) && value == "1")
            return true;
    return false;
}

void SearchDefinition::set_one_file_system(bool on) {
    // When the state already fits, the stored entries stay untouched, even one such as
    // "one-file-system=0".
    if (one_file_system() == on)
        return;
    Array<CountedText, unsigned int> values;
    if (on)
        values[0] = "1";
    set_extension_values(extension_one_file_system, values);
}

void SearchDefinition::set_attributes(const FileAttributes& attributes) {
    attributes_.set_selected(attributes.selected());
    attributes_.set_mode(attributes.mode());
}

int SearchDefinition::write_body(std::ostream& out) const {
    if (out.fail())
        return 0;
    filters_.write(out);
    write_raw32(out, date_rule_);
    // Each number needs its blank: read_body takes the first and last by hand and relies on the
    // others to separate the numbers. The order is month, day, year, unlike the constructor's
    // year, month, day.
    out << ' ' << moment_.month() << ' ' << moment_.day() << ' ' << moment_.year() << ' '
        << moment_.hour() << ' ' << moment_.minute() << ' ' << moment_.second() << ' ';
    scan_switch_.write_stream(out);
    attributes_.selected().write_stream(out);
    attributes_.mode().write_stream(out);
    if (out.fail())
        return 0;
    terms_.write(out);
    if (out.fail())
        return 0;
    locations_.write(out);
    if (out.fail())
        return 0;
    masks_.write(out);
    // Options of a term that is gone are left out.
    ExtensionList extensions;
    // Filters into a local list, so the object keeps its stale entries and only the file loses
    // them. A definition read back can thus compare unequal to the one written. Term entries that
    // cannot be parsed are not stale and are written unchanged.
    for (unsigned i = 0; i < extensions_.count(); ++i) {
        std::string_view value;
        if (!extension_has_key(extensions_[i], extension_term, &value) ||
            !is_stale_term_entry(zstring(value), terms_))
            extensions[extensions.count()] = extensions_[i];
    }
    // Tests the filtered list, not extensions_: if only stale entries were left, no marker may be
    // written.
    if (extensions.count() != 0) {
        out.write(extension_marker, sizeof extension_marker - 1);
        extensions.write(out);
    }
    return out.fail() ? 0 : 1;
}

// The lists of a search file together hold at most this many elements, so
// any file within search_file_limit loads or is refused in a few times its
// size of memory.
constexpr unsigned long long list_limit = MaskList::max_elements;

int SearchDefinition::read_body(std::istream& in) {
    SearchDefinition fresh(search_file_label);
    // One budget is passed to all five lists, so their elements are counted together and not list
    // by list.
    ListBudget budget(list_limit);
    fresh.filters_.read(in, budget);
    char separator;
    // The filters need no check of their own, since a stream that has failed makes this read fail
    // too.
    if (!read_raw32(in, fresh.date_rule_) || !in.get(separator))
        return 0;
    // Starting at zero gives the moment defined values even if the stream fails before or between
    // the numbers; the check below then refuses the body.
    int32_t month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    in >> month >> day >> year >> hour >> minute >> second;
    // Takes the blank after the seconds, which would otherwise become the first byte of the scan
    // switch's counted text.
    in.get(separator);
    fresh.moment_ = DateRuleMoment(year, month, day, hour, minute, second);
    fresh.scan_switch_.read_stream(in);
    zstring selected, mode;
    selected.read_stream(in);
    mode.read_stream(in);
    fresh.attributes_ = FileAttributes(selected, mode);
    if (in.fail())
        return 0;
    fresh.terms_.read(in, budget);
    if (in.fail())
        return 0;
    fresh.locations_.read(in, budget);
    if (in.fail())
        return 0;
    fresh.masks_.read(in, budget);
    if (in.fail() || !read_extensions(in, fresh.extensions_, budget))
        return 0;
    *this = std::move(fresh);
    return 1;
}

int SearchDefinition::write_file(std::ostream& out) const {
    version_.write(out);
    if (out.fail())
        return 0;
    return write_body(out);
}

// Checks the header, then lets it go: label and version are not compared, and after success the
// object carries the default header that read_body gave its fresh definition.
int SearchDefinition::read_file(std::istream& in) {
    DataFileHeader header;
    // A stream without the signature is refused outright, whatever the
    // program happens to be called (the unread header keeps the program's
    // name as its creator).
    if (!header.check(in) || in.fail())
        return 0;
    if (!(header.creator() == search_file_creator))
        return 0;
    return read_body(in);
}

int SearchDefinition::save(const zstring& file_name) const {
    zstring name(file_name);
    if (!qualify_file_name(name))
        return 0;
    std::ostringstream out;
    // The global locale could group digits, turning 2024 into "2,024", which load with its classic
    // locale could not read back.
    out.imbue(std::locale::classic());
    if (!write_file(out))
        return 0;
    return replace_file(name, out.str());
}

int SearchDefinition::load(const zstring& file_name) {
    zstring name(file_name);
    if (!qualify_file_name(name))
        return 0;
    std::string bytes;
    // The limit applies before any parsing, and the parser then works on a complete copy in
    // memory.
    if (!read_whole_file(name, bytes, search_file_limit))
        return 0;
    std::istringstream in(bytes);
    in.imbue(std::locale::classic());
    return read_file(in);
}

// Lists compare element by element in order, so the same masks arranged differently make two
// definitions unequal.
bool operator==(const SearchDefinition& a, const SearchDefinition& b) {
    return a.date_rule() == b.date_rule() && a.moment() == b.moment() &&
           a.scan_switch() == b.scan_switch() && same_list(a.filters(), b.filters()) &&
           a.version().label() == b.version().label() &&
           a.version().creator() == b.version().creator() &&
           a.version().format_version() == b.version().format_version() &&
           a.attributes() == b.attributes() && same_list(a.terms(), b.terms()) &&
           same_list(a.locations(), b.locations()) && same_list(a.masks(), b.masks()) &&
           same_list(a.extensions(), b.extensions());
}
