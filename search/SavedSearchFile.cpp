// SPDX-License-Identifier: MIT
#include "search/SavedSearchFile.h"

#include <cstring>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

#include "core/paths.h"
#include "search/RawBytes.h"
#include "search/ReplaceFile.h"

namespace {

// Turns one search definition into bytes and back, and edits its fields in memory. Saving runs
// from save through write_file to write_body, first into memory and then to disk; loading runs
// from load through read_file to read_body. The two body methods must keep the same field order,
// since apart from the extension marker nothing in the stream names a field. Skip folders and the
// one-file-system switch have no field of their own: they are texts in extensions_, found by their
// key.
template <class T>
bool same_list(const Array<T, unsigned int>& a, const Array<T, unsigned int>& b) {
    if (a.count() != b.count())
        return false;
    // Order counts: the same elements in another order make a different list.
    for (unsigned i = 0; i < a.count(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

} // namespace

// Label and version come from the caller, but the creator is fixed, because read_file refuses a
// header with any other creator.
SavedSearchFile::SavedSearchFile(const char* label, double format_version) {
    version_.set_label(label);
    version_.set_creator(search_file_creator);
    version_.set_version(format_version);
}

void SavedSearchFile::get_date(PortTime& moment, int32_t& rule) const {
    moment = moment_;
    rule = date_rule_;
}

void SavedSearchFile::set_date(const PortTime& moment, int32_t rule) {
    moment_ = moment;
    date_rule_ = rule;
}

void SavedSearchFile::set_scan(bool on) {
    // Only the first mark counts; the others are kept as they are.
    zstring marks(on ? "+" : ".");
    // The length ~0u takes everything after the first mark, so "+++" switched off becomes ".++".
    marks += scan_switch_.substr(1, ~0u);
    scan_switch_ = marks;
}

void SavedSearchFile::set_attributes(const FileAttributes& attributes) {
    attributes_.set_selected(attributes.selected());
    attributes_.set_mode(attributes.mode());
}

int SavedSearchFile::write_body(std::ostream& out) const {
    if (out.fail())
        return 0;
    filters_.write(out);
    write_raw32(out, date_rule_);
    // The blanks are part of the format: read_body takes the first one and the last one by hand,
    // and the others keep the numbers apart.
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
    if (extensions_.count() > 0) {
        // The marker goes out without its closing NUL. It is written only when entries follow, so
        // read_body can take the end of the stream after the masks as "no extensions".
        out.write(extension_marker, sizeof extension_marker - 1);
        extensions_.write(out);
    }
    return out.fail() ? 0 : 1;
}

// Everything is read into a fresh object and assigned at the very end, so each early return leaves
// this object as it was.
int SavedSearchFile::read_body(std::istream& in) {
    SavedSearchFile fresh(search_file_label);
    fresh.filters_.read(in);
    char separator;
    if (!read_raw32(in, fresh.date_rule_) || !in.get(separator))
        return 0;
    // The zeros matter: once the stream has failed, later extractions leave their targets
    // untouched, and the moment is built before the failure is checked.
    int32_t month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    in >> month >> day >> year >> hour >> minute >> second;
    // Extraction stops in front of the blank after the seconds. Left there, it would be taken as
    // the first byte of the scan switch.
    in.get(separator);
    fresh.moment_ = PortTime(year, month, day, hour, minute, second);
    fresh.scan_switch_.read_stream(in);
    zstring selected, mode;
    selected.read_stream(in);
    mode.read_stream(in);
    fresh.attributes_ = FileAttributes(selected, mode);
    if (in.fail())
        return 0;
    fresh.terms_.read(in);
    if (in.fail())
        return 0;
    fresh.locations_.read(in);
    if (in.fail())
        return 0;
    fresh.masks_.read(in);
    if (in.fail())
        return 0;
    // Peeking at the end sets only the end-of-file state, not failure, so a body that stops after
    // the masks is accepted.
    if (in.peek() != std::char_traits<char>::eof()) {
        char marker[sizeof extension_marker - 1];
        if (!in.read(marker, sizeof marker) ||
            std::memcmp(marker, extension_marker, sizeof marker) != 0)
            return 0;
        fresh.extensions_.read(in);
        if (in.fail())
            return 0;
    }
    *this = fresh;
    return 1;
}

int SavedSearchFile::write_file(std::ostream& out) const {
    version_.write(out);
    if (out.fail())
        return 0;
    return write_body(out);
}

// The header serves only as a check. Its label and version are not kept, since read_body replaces
// the whole object, header included.
int SavedSearchFile::read_file(std::istream& in) {
    FileVersion header;
    // A stream without the signature is refused outright, whatever the
    // program happens to be called (the unread header keeps the program's
    // name as its creator).
    if (!header.check(in) || in.fail())
        return 0;
    if (!(header.creator() == search_file_creator))
        return 0;
    return read_body(in);
}

int SavedSearchFile::save(const zstring& file_name) const {
    zstring name(file_name);
    if (!qualify_file_name(name))
        return 0;
    // The bytes are complete in memory before replace_file is called, so a failed write never
    // reaches the old file.
    std::ostringstream out;
    // A stream starts with the global locale, which might group digits and write the year 2024 as
    // "2,024"; the classic one does not.
    out.imbue(std::locale::classic());
    if (!write_file(out))
        return 0;
    return replace_file(name, out.str());
}

int SavedSearchFile::load(const zstring& file_name) {
    zstring name(file_name);
    if (!qualify_file_name(name))
        return 0;
    std::string bytes;
    if (!read_whole_file(name, bytes, search_file_limit))
        return 0;
    std::istringstream in(bytes);
    in.imbue(std::locale::classic());
    return read_file(in);
}

namespace {

// The key includes its "=", so "skip-folders=x" does not match, and the value starts right at the
// key's length: 12 for "skip-folder=tmp".
constexpr char skip_folder_key[] = "skip-folder=";
constexpr char one_file_system_entry[] = "one-file-system=1";

bool has_key(const zstring& entry, const char* key) {
    return std::strncmp(entry.c_str(), key, std::strlen(key)) == 0;
}

} // namespace

// Copies the entries to keep instead of removing in place, which preserves their order. The key
// must be passed with its "=".
void SavedSearchFile::drop_extensions(const char* key) {
    Array<n_stream, unsigned int> kept;
    for (unsigned i = 0; i < extensions_.count(); ++i)
        if (!has_key(extensions_[i], key))
            kept[kept.count()] = extensions_[i];
    extensions_ = kept;
}

std::vector<std::string> SavedSearchFile::skip_folders() const {
    std::vector<std::string> masks;
    for (unsigned i = 0; i < extensions_.count(); ++i)
        if (has_key(extensions_[i], skip_folder_key))
            masks.emplace_back(extensions_[i].c_str() + sizeof skip_folder_key - 1);
    return masks;
}

// The old masks go first, so the new ones replace them and stand at the end in the given order.
void SavedSearchFile::set_skip_folders(const std::vector<std::string>& masks) {
    drop_extensions(skip_folder_key);
    for (const std::string& mask : masks)
        extensions_[extensions_.count()] = (std::string(skip_folder_key) + mask).c_str();
}

bool SavedSearchFile::one_file_system() const {
    for (unsigned i = 0; i < extensions_.count(); ++i)
        if (extensions_[i] == one_file_system_entry)
            return true;
    return false;
}

void SavedSearchFile::set_one_file_system(bool on) {
    // Dropping by key removes an entry with any value, so at most one remains, and switching off
    // leaves none.
    drop_extensions("one-file-system=");
    if (on)
        extensions_[extensions_.count()] = one_file_system_entry;
}

bool operator==(const SavedSearchFile& a, const SavedSearchFile& b) {
    return a.date_rule() == b.date_rule() && a.moment() == b.moment() &&
           a.scan_switch() == b.scan_switch() && same_list(a.filters(), b.filters()) &&
           a.version().label() == b.version().label() &&
           a.version().creator() == b.version().creator() &&
           a.version().format_version() == b.version().format_version() &&
           a.attributes() == b.attributes() && same_list(a.terms(), b.terms()) &&
           same_list(a.locations(), b.locations()) && same_list(a.masks(), b.masks()) &&
           same_list(a.extensions(), b.extensions());
}
