// SPDX-License-Identifier: MIT
#include "search/ProgramSetup.h"

#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

#include "core/paths.h"
#include "core/platform/files.h"
#include "core/platform/replace_file.h"
#include "search/RawBytes.h"

namespace {

// Keeps the program's settings and a separate list of name masks, each stored as one file that is
// built or parsed wholly in memory. Saving fills a string stream and replaces the target only if
// the stream is still good. Loading reads the file up to a size limit and parses it into a
// temporary, so a failed load leaves the settings as they were, while a failed mask load leaves
// the mask list empty. The body has no field names, so write_body and read_body must keep the same
// order and widths.
const char* const builtin_masks[] = {"*.EXE", "*.DLL", "*.COM", "*.BIN", "*.OBJ",
                                     "*.ZIP", "*.JPG", "*.MP3", "*.GIF", "*.BMP"};

// The folder CONFIG in the per-user configuration folder; when it can be
// neither found nor made, the one inside the private temporary folder.
zstring setup_folder() {
    zstring folder(setup_folder_name);
    beside_program(folder);
    if (is_folder(folder) || make_folders(folder))
        return folder;
    // beside_program has already rewritten the folder in place, so the fallback starts again from
    // the bare name.
    folder = setup_folder_name;
    temp_file_path(folder);
    make_folders(folder);
    return folder;
}

int save_bytes(const zstring& path, const std::ostringstream& out) {
    // Stopping here leaves the existing file untouched when formatting failed.
    if (out.fail())
        return 0;
    return replace_file(path, out.str());
}

} // namespace

ProgramSetup::ProgramSetup(const char* label, double format_version) {
    // Must come first: reset replaces the whole header and would wipe out a label or version set
    // earlier.
    reset();
    version_.set_label(label);
    version_.set_version(format_version);
}

void ProgramSetup::reset() {
    setup_file_ = setup_file_name;
    beside_program(setup_file_);
    const zstring folder = setup_folder();
    dirs_file_ = join_path(folder, dirs_file_name);
    special_file_ = join_path(folder, special_file_name);
    version_ = DataFileHeader();
    version_.set_label(setup_label);
    version_.set_creator(setup_creator);
    version_.set_version(setup_version);
    schedule_ = ScheduledEvent();
    default_mask_ = "*.*";
    // The program's own folder stands in when the home folder lookup fails.
    if (!::home_folder(home_folder_))
        program_folder(home_folder_);
    page_index_ = 0;
    setup_word1_ = 1;
    setup_word2_ = 0;
}

int ProgramSetup::write_body(std::ostream& out) const {
    home_folder_.write_stream(out);
    default_mask_.write_stream(out);
    // The second word goes before the first; read_body expects this order.
    write_raw32(out, setup_word2_);
    write_raw32(out, setup_word1_);
    write_raw32(out, page_index_);
    schedule_.texts().write(out);
    write_raw32(out, schedule_.interval_minutes());
    // Only the low eight bits are stored, so a setting of 300 would come back as 44.
    out.put(static_cast<char>(schedule_.setting(0) & 0xFF));
    schedule_.when().write(out);
    write_raw32(out, schedule_.setting(1));
    write_raw32(out, schedule_.setting(2));
    return out.fail() ? 0 : 1;
}

int ProgramSetup::read_body(std::istream& in) {
    // Everything is read into a copy that replaces this object only at the end, so input cut off
    // halfway changes nothing. Starting from a copy also carries over the members that are not in
    // the body, such as the file paths.
    ProgramSetup read(*this);
    read.home_folder_.read_stream(in);
    read.default_mask_.read_stream(in);
    int32_t interval = 0, second = 0, third = 0;
    if (in.fail() || !read_raw32(in, read.setup_word2_) || !read_raw32(in, read.setup_word1_) ||
        !read_raw32(in, read.page_index_))
        return 0;
    read.schedule_.texts().read(in, Array<CountedText>::max_elements);
    char flag = 0;
    if (in.fail() || !read_raw32(in, interval) || !in.get(flag))
        return 0;
    StdDateTime when;
    when.read(in);
    if (in.fail() || !read_raw32(in, second) || !read_raw32(in, third))
        return 0;
    // The interval has to be in place before assign_when, which uses it to move a passed time
    // forward.
    read.schedule_.set_interval_minutes(interval);
    // Going through unsigned char keeps a stored byte of 200 as 200; where char is signed it would
    // otherwise become -56.
    read.schedule_.set_setting(0, static_cast<unsigned char>(flag));
    read.schedule_.set_setting(1, second);
    read.schedule_.set_setting(2, third);
    // The next time is not stored: kept, computed from the moment when it is
    // 0, moved to now plus the interval when it has passed.
    read.schedule_.assign_when(when);
    *this = read;
    return 1;
}

int ProgramSetup::write_setup(std::ostream& out) const {
    version_.write(out);
    if (out.fail())
        return 0;
    return write_body(out);
}

int ProgramSetup::read_setup(std::istream& in) {
    DataFileHeader header;
    if (!header.check(in) || in.fail())
        return 0;
    // read_body protects only its own fields; this outer copy makes the header and the body take
    // effect together.
    ProgramSetup read(*this);
    read.version_ = header;
    if (!read.read_body(in))
        return 0;
    *this = read;
    return 1;
}

int ProgramSetup::save_setup() const {
    std::ostringstream out;
    // The classic locale keeps formatted numbers free of grouping marks, so 1230 is never written
    // as "1,230" whatever the global locale is.
    out.imbue(std::locale::classic());
    if (!write_setup(out))
        return 0;
    return save_bytes(setup_file_, out);
}

int ProgramSetup::load_setup() {
    std::string bytes;
    if (!read_whole_file(setup_file_, bytes, setup_file_limit))
        return 0;
    std::istringstream in(bytes);
    in.imbue(std::locale::classic());
    return read_setup(in);
}

int ProgramSetup::save_special_items(const MaskList& masks) const {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // The result can be ignored because save_bytes tests the same stream before writing.
    write_special_items(out, masks);
    return save_bytes(special_file_, out);
}

int ProgramSetup::load_special_items(MaskList& masks) const {
    masks.clear();
    std::string bytes;
    if (!read_whole_file(special_file_, bytes, setup_file_limit))
        return 0;
    std::istringstream in(bytes);
    in.imbue(std::locale::classic());
    return read_special_items(in, masks);
}

// Appends without clearing, so a caller that wants just the built-in masks passes an empty list.
void ProgramSetup::default_special_items(MaskList& masks) {
    for (const char* mask : builtin_masks)
        masks[masks.count()] = NameMask(status_exclude, mask);
}

int write_special_items(std::ostream& out, const MaskList& masks) {
    masks.write(out);
    return out.fail() ? 0 : 1;
}

int read_special_items(std::istream& in, MaskList& masks) {
    MaskList read;
    read.read(in, MaskList::max_elements);
    if (in.fail()) {
        // Unlike read_setup, a failure here also discards what the caller's list held before.
        masks.clear();
        return 0;
    }
    masks = read;
    return 1;
}
