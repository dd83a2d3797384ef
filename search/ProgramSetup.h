// SPDX-License-Identifier: MIT
// ProgramSetupInfo: the program setup, kept in the setup file
// "SearchResults.zYz" of the per-user configuration folder, and the files of
// the setup folder "CONFIG" beside it (the last used list of the special-items
// dialog). A record is built fresh each time it is needed.
//
// The setup file is the header (label "Search Result", creator
// "ProgramSetupInfo", version 1.0) followed by the body:
//   home folder, default mask          counted
//   setup word 2, setup word 1, page   4 raw bytes each, least significant first
//   schedule texts                     list of counted texts
//   schedule interval                  4 raw bytes
//   schedule's first setting           1 raw byte
//   schedule moment                    the 42-byte date-time form
//   schedule's second, third setting   4 raw bytes each
// The special-items file is a bare list of mask records.
//
// Reading is all or nothing: a damaged file changes nothing. Window thread only.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/DataFileHeader.h"
#include "core/StdDateTime.h"
#include "core/zstring.h"
#include "search/Criteria.h"

inline constexpr const char setup_label[] = "Search Result";
inline constexpr const char setup_creator[] = "ProgramSetupInfo";
constexpr double setup_version = 1.0;
inline constexpr const char setup_file_name[] = "SearchResults.zYz";
inline constexpr const char setup_folder_name[] = "CONFIG";
inline constexpr const char dirs_file_name[] = "SearchResults.dirs";
inline constexpr const char special_file_name[] = "SpecialItems.lst";
// Far beyond any real setup or special-items file; a larger one is refused.
constexpr unsigned long setup_file_limit = 16ul << 20;

class ProgramSetup {
public:
    explicit ProgramSetup(const char* label = setup_label, double format_version = setup_version);
    ProgramSetup(const ProgramSetup&) = default;
    ProgramSetup& operator=(const ProgramSetup&) = default;

    // The construction steps again: fresh values, the setup folder found (and
    // made) again.
    void reset();
    int write_body(std::ostream& out) const;
    // The body into a copy, taken over only when all of it read.
    int read_body(std::istream& in);

    // Header and body, as save_setup writes them and load_setup reads them.
    int write_setup(std::ostream& out) const;
    // 0 without the signature (label and creator are not compared); then the
    // schedule's next time is brought up to date.
    int read_setup(std::istream& in);
    int save_setup() const;
    int load_setup();

    int save_special_items(const MaskList& masks) const;
    // The list is emptied first; a missing or damaged file leaves it empty (0).
    int load_special_items(MaskList& masks) const;
    // Appends the built-in exclude masks.
    static void default_special_items(MaskList& masks);

    const zstring& setup_file() const { return setup_file_; }
    const zstring& dirs_file() const { return dirs_file_; }
    const zstring& special_file() const { return special_file_; }
    const DataFileHeader& version() const { return version_; }
    ScheduledEvent& schedule() { return schedule_; }
    const ScheduledEvent& schedule() const { return schedule_; }
    const zstring& default_mask() const { return default_mask_; }
    void set_default_mask(const zstring& mask) { default_mask_ = mask; }
    // The user's home folder: where a new search looks first.
    const zstring& home_folder() const { return home_folder_; }
    void set_home_folder(const zstring& folder) { home_folder_ = folder; }
    int32_t page_index() const { return page_index_; }
    void set_page_index(int32_t page) { page_index_ = page; }
    int32_t setup_word1() const { return setup_word1_; }
    void set_setup_word1(int32_t word) { setup_word1_ = word; }
    int32_t setup_word2() const { return setup_word2_; }
    void set_setup_word2(int32_t word) { setup_word2_ = word; }

private:
    zstring setup_file_;
    zstring dirs_file_;
    zstring special_file_;
    DataFileHeader version_;
    ScheduledEvent schedule_;
    zstring default_mask_;
    zstring home_folder_;
    int32_t page_index_ = 0;
    int32_t setup_word1_ = 1;
    int32_t setup_word2_ = 0;
};

// The special-items list on a stream: the list form of mask records. Reading
// is all or nothing: a damaged list leaves `masks` empty and gives 0.
int write_special_items(std::ostream& out, const MaskList& masks);
int read_special_items(std::istream& in, MaskList& masks);
