// SPDX-License-Identifier: MIT
// The small criteria of a search definition: search locations (Location), name
// masks (NameMask), the attribute criterion (FileAttributes), and the date
// criterion (DateRuleMoment with its rule, tested by date_passes).
//
// Each criterion answers a file node with a MatchResult and checks its own
// validity with a message for the user. The tests run on the walker thread for
// every file: they are const, touch no shared state and allocate nothing.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/array.h"
#include "core/zstring.h"
#include "search/Node.h"

enum MatchResult : int {
    match_include = 1, // the record applies, and it is an include record
    match_exclude = 2, // the record applies, and it is an exclude record
    match_none = 3,    // the record does not apply
};

// A checkable criterion. Records are held by value in lists and never deleted
// through this base, so it has no virtual destructor.
class Criterion {
public:
    virtual MatchResult match(const Node& node) const = 0;
    // 1 valid (message untouched or emptied, as each record says), 0 not valid
    // with the user's message.
    virtual int is_valid(zstring& message) const = 0;

protected:
    Criterion() = default;
    Criterion(const Criterion&) = default;
    Criterion& operator=(const Criterion&) = default;
    ~Criterion() = default;
};

constexpr int32_t status_include = 0;
constexpr int32_t status_exclude = 1; // any other value counts as include

inline constexpr const char invalid_location_message[] = "Invalid directory name.";
inline constexpr const char invalid_mask_message[] =
    "Invalid entry: A valid file-name or file-mask is required.";
inline constexpr const char invalid_attributes_message[] = "File attributes are not valid.";

// What a location and a name mask share: an include or exclude status and a
// text, stored as 4 raw bytes of status, least significant first, then the
// counted text.
class IncludeExcludeEntry : public Criterion {
public:
    int32_t status() const { return status_; }
    void set_status(int32_t status) { status_ = status; }
    bool is_exclude() const { return status_ == status_exclude; }

    std::ostream& write(std::ostream& out) const;
    std::istream& read(std::istream& in);
    // The shortest record: the status and an empty text.
    static constexpr unsigned least_stream_bytes = 4 + 2;

protected:
    IncludeExcludeEntry() = default;
    IncludeExcludeEntry(int32_t status, const zstring& text) : status_(status), text_(text) {}

    const zstring& text() const { return text_; }
    void set_text(const zstring& text) { text_ = text; }
    // The status a match of this record gives.
    MatchResult verdict() const { return is_exclude() ? match_exclude : match_include; }

private:
    int32_t status_ = status_include;
    zstring text_;
};

// A search location: a folder, include or exclude.
class Location final : public IncludeExcludeEntry {
public:
    Location() = default;
    Location(int32_t status, const zstring& path) : IncludeExcludeEntry(status, path) {}

    // A file lying directly in the folder matches; one in a sub-folder does
    // not. The comparison is byte for byte (no case folding); a trailing "/"
    // is ignored ("/" stays the root). The empty location matches nothing.
    MatchResult match(const Node& node) const override;
    int is_valid(zstring& message) const override;

    const zstring& path() const { return text(); }
    void set_path(const zstring& path) { set_text(path); }
};

// A file-name mask, include or exclude. The mask is a glob over the whole
// name, case-insensitive for A-Z: "?" one character, "*" any run including
// the empty one.
class NameMask final : public IncludeExcludeEntry {
public:
    NameMask() = default;
    NameMask(int32_t status, const zstring& pattern) : IncludeExcludeEntry(status, pattern) {}

    MatchResult match(const Node& node) const override;
    int is_valid(zstring& message) const override;

    const zstring& pattern() const { return text(); }
    void set_pattern(const zstring& pattern) { set_text(pattern); }
};

bool operator==(const Location& a, const Location& b);
bool operator==(const NameMask& a, const NameMask& b);

using LocationList = Array<Location, unsigned int>;
using MaskList = Array<NameMask, unsigned int>;

// Whether two location texts name the same folder: byte for byte, trailing
// "/" ignored ("/" stays the root).
bool same_location(const zstring& a, const zstring& b);

// True when some location gives match_exclude for the node. Only files lying
// directly in an exclude location are rejected; its sub-folders are walked.
bool is_excluded(const LocationList& locations, const Node& node);
// The first mask in list order whose match is not match_none decides; when none
// decides the result is match_none.
MatchResult match_masks(const MaskList& masks, const Node& node);

// "Only names that match": the masks end with one that rejects every name, so
// a name no earlier mask takes is rejected. Stored as that mask, so the file
// format does not change.
bool is_reject_all(const NameMask& mask);
bool ends_with_reject_all(const MaskList& masks);
// Removes the reject-all masks at the end of the list and, when `on`, appends
// one.
void set_only_matching(MaskList& masks, bool on);

// True when the text holds "?" or "*".
bool has_wildcard(const char* text);
// 1 when the glob covers the whole name, else 0. Folds A-Z itself, so the
// caller need not upper-case either text. A character is one UTF-8 sequence
// when the bytes form one, else one byte.
int mask_matches(const char* mask, const char* name);

// The attribute criterion. selected: one mark per attribute, "+" chosen, "."
// not: position 0 read-only, 1 normal, 2 system, 3 hidden, 4 archive, 5-9
// always ".". mode: position 0 "+" = the file must have all chosen attributes,
// "." = at least one.
class FileAttributes : public Criterion {
public:
    static constexpr unsigned marks = 10;
    static constexpr char chosen = '+';
    static constexpr char unchosen = '.';

    FileAttributes() = default;
    FileAttributes(const zstring& selected, const zstring& mode)
        : selected_(selected), mode_(mode) {}
    FileAttributes(const FileAttributes&) = default;
    FileAttributes& operator=(const FileAttributes&) = default;

    // Only match_include (pass) and match_exclude (fail) occur.
    MatchResult match(const Node& node) const override;
    // 0 with "File attributes are not valid." when nothing is chosen; 1 with
    // the message untouched otherwise.
    int is_valid(zstring& message) const override;

    const zstring& selected() const { return selected_; }
    const zstring& mode() const { return mode_; }
    void set_selected(const zstring& selected) { selected_ = selected; }
    void set_mode(const zstring& mode) { mode_ = mode; }

private:
    zstring selected_ = "..........";
    zstring mode_ = "..........";
};

bool operator==(const FileAttributes& a, const FileAttributes& b);

// A date and time in local time, to the second; all zeros when new.
class DateRuleMoment {
public:
    DateRuleMoment() = default;
    DateRuleMoment(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                   int32_t second)
        : year_(year), day_(day), month_(month), second_(second), minute_(minute), hour_(hour) {}
    DateRuleMoment(const DateRuleMoment&) = default;
    DateRuleMoment& operator=(const DateRuleMoment&) = default;

    int32_t year() const { return year_; }
    int32_t day() const { return day_; }
    int32_t month() const { return month_; }
    int32_t second() const { return second_; }
    int32_t minute() const { return minute_; }
    int32_t hour() const { return hour_; }
    void set_year(int32_t v) { year_ = v; }
    void set_day(int32_t v) { day_ = v; }
    void set_month(int32_t v) { month_ = v; }
    void set_second(int32_t v) { second_ = v; }
    void set_minute(int32_t v) { minute_ = v; }
    void set_hour(int32_t v) { hour_ = v; }

private:
    int32_t year_ = 0;
    int32_t day_ = 0;
    int32_t month_ = 0;
    int32_t second_ = 0;
    int32_t minute_ = 0;
    int32_t hour_ = 0;
};

bool operator==(const DateRuleMoment& a, const DateRuleMoment& b);

// The date rule kept beside the moment in a search definition.
constexpr int32_t date_none = 0;        // every file passes
constexpr int32_t date_before = 1;      // passes when not later than the moment
constexpr int32_t date_on_or_after = 2; // passes when not earlier than the moment

// The node's last-write time against the moment under the rule; a file stamped
// exactly at the moment passes both rules, and any rule other than 1 and 2
// passes every file.
bool date_passes(int32_t rule, const DateRuleMoment& moment, const Node& node);
