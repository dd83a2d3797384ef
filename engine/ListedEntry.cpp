// SPDX-License-Identifier: MIT
#include "engine/ListedEntry.h"

#include "core/platform/os.h"

#include <dirent.h>
#include <fcntl.h>

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil_from_days(int64_t days, int& year, int& month, int& day) {
    // Moves day 0 to 0000-03-01, so that a leap day is the last day of its year. Day 0
    // (1970-01-01) becomes 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives day 1,
    // month 1 and year 1970.
    days += 719468;
    // Division truncates toward zero, so a negative count is first lowered to round the era down;
    // this keeps doe within 0 to 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February are months 10 and 11 of the year that began the March before, hence the
    // added one.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Rounds down where plain division truncates: -1 by 900 gives -1, not 0. Times before 1970 thus
// land in the right bucket and leave a remainder that is not negative.
int64_t floor_div(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

int LocalTimeCache::convert(std::time_t when, std::tm& out) {
    const std::time_t bucket = static_cast<std::time_t>(floor_div(when, bucket_seconds));
    // Buckets 64 apart share a slot and replace each other. The unsigned cast keeps the index in
    // range for negative buckets.
    Slot& slot = slots_[static_cast<uint64_t>(bucket) % slot_count];
    if (slot.bucket != bucket) {
        slot.bucket = bucket;
        slot.valid = false;
        std::tm first{};
        std::tm last{};
        // Both the first and the last second must convert and agree on the offset. Otherwise the
        // slot stays invalid, and each time in this quarter hour goes through to_local_time.
        if (to_local_time(bucket * bucket_seconds, first) &&
            to_local_time(bucket * bucket_seconds + bucket_seconds - 1, last) &&
            first.tm_gmtoff == last.tm_gmtoff) {
            slot.offset = first.tm_gmtoff;
            slot.valid = true;
        }
    }
    if (!slot.valid) {
        if (to_local_time(when, out))
            return 1;
        out = std::tm{};
        return 0;
    }
    const int64_t local = static_cast<int64_t>(when) + slot.offset;
    const int64_t days = floor_div(local, 86400);
    const int64_t rest = local - days * 86400;
    int year = 0, month = 0, day = 0;
    civil_from_days(days, year, month, day);
    // This path fills the date, clock and offset only; the other fields, such as tm_wday, tm_yday
    // and tm_isdst, stay zero.
    out = std::tm{};
    out.tm_year = year - 1900;
    out.tm_mon = month - 1;
    out.tm_mday = day;
    out.tm_hour = static_cast<int>(rest / 3600);
    out.tm_min = static_cast<int>(rest / 60 % 60);
    out.tm_sec = static_cast<int>(rest % 60);
    out.tm_gmtoff = slot.offset;
    return 1;
}

// DT_LNK and DT_UNKNOWN give false, since only a status can tell whether a folder lies behind
// them.
bool is_plain_file_type(unsigned char type) {
    return type == DT_REG || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

void describe_listed(const char* name, unsigned char type, ListedEntry& out) {
    // Resets the whole entry, folder_fd and file_fd included, so the walk's own fields must be set
    // after this call. describe_entry leaves those fields alone.
    out = ListedEntry();
    out.name = name;
    out.from_listing = true;
    out.listed_regular = type == DT_REG;
    out.kind = type == DT_REG ? EntryKind::file : EntryKind::special;
    out.attributes = type == DT_REG ? attribute::archive : attribute::system_file;
    if (name[0] == '.')
        out.attributes |= attribute::hidden;
}

void describe_status(const struct stat& info, const char* name, const UserIdentity& user,
                     LocalTimeCache& times, ListedEntry& out) {
    out.attributes = attributes_of(name, info, user);
    out.size = static_cast<uint64_t>(info.st_size);
    out.executable = S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    out.write_time = info.st_mtim.tv_sec;
    times.convert(out.write_time, out.local_write_time);
    out.device = info.st_dev;
    out.inode = info.st_ino;
}

int describe_entry(int folder_fd, const char* name, const UserIdentity& user, LocalTimeCache& times,
                   ListedEntry& out) {
    out.name = name;
    out.error = 0;
    out.from_listing = false;
    struct stat own;
    if (os().fstatat(folder_fd, name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
        // A failure must leave a nonzero error, so EIO stands in when errno is 0. The kind and
        // status fields keep what the previous entry left in them.
        out.error = errno != 0 ? errno : EIO;
        return 0;
    }
    if (!S_ISLNK(own.st_mode)) {
        out.kind = S_ISDIR(own.st_mode)   ? EntryKind::folder
                   : S_ISREG(own.st_mode) ? EntryKind::file
                                          : EntryKind::special;
        describe_status(own, name, user, times, out);
        return 1;
    }
    struct stat target;
    // A link whose target cannot be read is no error: it is described by its own status and passed
    // over.
    if (os().fstatat(folder_fd, name, &target, 0) != 0) {
        out.kind = EntryKind::passed_over;
        describe_status(own, name, user, times, out);
        return 1;
    }
    out.kind = S_ISREG(target.st_mode)   ? EntryKind::file
               : S_ISDIR(target.st_mode) ? EntryKind::link_to_folder
                                         : EntryKind::passed_over;
    describe_status(target, name, user, times, out);
    return 1;
}
