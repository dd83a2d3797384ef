// SPDX-License-Identifier: MIT
#include "search/MimeGlobs.h"

#include "core/platform/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// globs2 of a full database is about 60 KiB; this leaves room for many more
// types without reading whatever a damaged folder might hold.
constexpr unsigned long database_file_limit = 16ul << 20;
constexpr int max_weight = 100;

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool has_wildcard(std::string_view text) {
    return text.find_first_of("*?[") != std::string_view::npos;
}

// The lines of a file, without their line ends; comments and empty lines left out.
template <typename Each> void for_each_line(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() != '#')
            each(line);
    }
}

// A media type as the database writes it: "media/subtype", neither part
// empty, no blank.
bool is_type_name(std::string_view name) {
    const std::size_t slash = name.find('/');
    return slash != std::string_view::npos && slash > 0 && slash + 1 < name.size() &&
           name.find('/', slash + 1) == std::string_view::npos &&
           name.find_first_of(" \t") == std::string_view::npos;
}

// Whether the byte lies in the set that begins after "[" at `p`; moves `p`
// past the closing "]". False with `p` unchanged when the set is not closed
// (then "[" is an ordinary byte).
bool set_takes(std::string_view pattern, std::size_t& p, unsigned char byte, bool& closed) {
    std::size_t i = p;
    bool negate = false;
    if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    while (i < pattern.size() && (pattern[i] != ']' || first)) {
        first = false;
        const auto low = static_cast<unsigned char>(pattern[i]);
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            const auto high = static_cast<unsigned char>(pattern[i + 2]);
            found = found || (byte >= low && byte <= high);
            i += 3;
        } else {
            found = found || byte == low;
            ++i;
        }
    }
    closed = i < pattern.size();
    if (!closed)
        return false;
    p = i + 1;
    return found != negate;
}

} // namespace

bool mime_glob_matches(std::string_view pattern, std::string_view text) {
    // Iterative matching with one remembered star: on a mismatch the last star
    // takes one more byte. Linear in practice, never recursive.
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star_p = std::string_view::npos;
    std::size_t star_t = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const char c = pattern[p];
            if (c == '*') {
                star_p = ++p;
                star_t = t;
                continue;
            }
            if (c == '?') {
                ++p;
                ++t;
                continue;
            }
            if (c == '[') {
                std::size_t after = p + 1;
                bool closed = false;
                if (set_takes(pattern, after, static_cast<unsigned char>(text[t]), closed)) {
                    p = after;
                    ++t;
                    continue;
                }
                if (!closed && text[t] == '[') {
                    ++p;
                    ++t;
                    continue;
                }
            } else if (c == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        if (star_p == std::string_view::npos)
            return false;
        p = star_p;
        t = ++star_t;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Higher weight, then the longer pattern, then a case-sensitive pattern
// (which took the name as it is: "main.C" is C++ although "*.c" takes it
// lowered), then the earlier folder and line.
void MimeGlobs::Candidate::offer(const Glob& g) {
    if (glob == nullptr) {
        glob = &g;
        return;
    }
    if (g.weight != glob->weight) {
        if (g.weight > glob->weight)
            glob = &g;
        return;
    }
    if (g.pattern.size() != glob->pattern.size()) {
        if (g.pattern.size() > glob->pattern.size())
            glob = &g;
        return;
    }
    if (g.case_sensitive != glob->case_sensitive) {
        if (g.case_sensitive)
            glob = &g;
        return;
    }
    if (g.order < glob->order)
        glob = &g;
}

MimeGlobs::TypeId MimeGlobs::intern(std::string_view type_name) {
    const auto found = ids_.find(std::string(type_name));
    if (found != ids_.end())
        return found->second;
    // The highest number stays free for those who mark a type not yet known.
    if (types_.size() >= UINT16_MAX)
        return no_type;
    const auto id = static_cast<TypeId>(types_.size());
    types_.emplace_back(type_name);
    ids_.emplace(std::string(type_name), id);
    return id;
}

// One globs2 file: "weight:type:pattern" with ":flags" after it where a
// pattern has flags ("cs": case-sensitive). A line that does not read so is
// passed over, as the desktop's own readers do.
void MimeGlobs::add_globs(std::string_view text, unsigned folder_rank,
                          std::vector<ParsedGlob>& into) {
    unsigned line_number = 0;
    for_each_line(text, [&](std::string_view line) {
        ++line_number;
        const std::size_t first = line.find(':');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            return;
        const std::string_view weight_text = line.substr(0, first);
        const std::string_view type = line.substr(first + 1, second - first - 1);
        std::string_view pattern = line.substr(second + 1);
        std::string_view flags;
        const std::size_t third = pattern.find(':');
        if (third != std::string_view::npos) {
            flags = pattern.substr(third + 1);
            pattern = pattern.substr(0, third);
        }
        int weight = 0;
        for (char c : weight_text) {
            if (c < '0' || c > '9' || weight > max_weight)
                return;
            weight = weight * 10 + (c - '0');
        }
        if (weight_text.empty() || weight > max_weight || pattern.empty() || !is_type_name(type))
            return;
        ParsedGlob parsed;
        parsed.type = type;
        Glob& glob = parsed.glob;
        glob.weight = weight;
        glob.case_sensitive = false;
        while (!flags.empty()) {
            const std::size_t comma = flags.find(',');
            if (flags.substr(0, comma) == "cs")
                glob.case_sensitive = true;
            flags = comma == std::string_view::npos ? std::string_view() : flags.substr(comma + 1);
        }
        glob.pattern = glob.case_sensitive ? std::string(pattern) : lowered(pattern);
        glob.order = (folder_rank << 20) | std::min(line_number, (1u << 20) - 1);
        into.push_back(std::move(parsed));
    });
}

void MimeGlobs::index_globs(std::vector<ParsedGlob> parsed) {
    globs_.reserve(parsed.size());
    for (ParsedGlob& p : parsed) {
        p.glob.type = intern(p.type);
        globs_.push_back(std::move(p.glob));
    }
    for (unsigned i = 0; i < globs_.size(); ++i) {
        const Glob& glob = globs_[i];
        if (glob.type == no_type)
            continue;
        const std::string_view pattern = glob.pattern;
        if (!has_wildcard(pattern)) {
            (glob.case_sensitive ? literal_exact_ : literal_lower_)[glob.pattern].push_back(i);
        } else if (pattern.size() > 2 && pattern[0] == '*' && pattern[1] == '.' &&
                   !has_wildcard(pattern.substr(1))) {
            (glob.case_sensitive ? suffix_exact_ : suffix_lower_)[std::string(pattern.substr(1))]
                .push_back(i);
        } else {
            other_.push_back(i);
        }
    }
}

bool MimeGlobs::load(const std::vector<std::string>& data_folders, std::string& error) {
    *this = MimeGlobs();
    // Gathered per folder; a __NOGLOBS__ line of a folder removes the type's
    // patterns of the folders after it.
    std::vector<ParsedGlob> globs;
    std::unordered_set<std::string> no_globs_below;
    bool any = false;
    unsigned rank = 0;
    for (const std::string& folder : data_folders) {
        const std::string mime = folder + (folder.ends_with('/') ? "mime/" : "/mime/");
        std::string bytes;
        if (read_whole_file(zstring(mime + "globs2"), bytes, database_file_limit)) {
            any = true;
            std::vector<ParsedGlob> own;
            add_globs(bytes, rank, own);
            std::unordered_set<std::string> cleared;
            for (ParsedGlob& p : own) {
                // Lowered with the other patterns, unless marked case-sensitive.
                if (p.glob.pattern == "__noglobs__" || p.glob.pattern == "__NOGLOBS__") {
                    cleared.insert(p.type);
                    continue;
                }
                if (no_globs_below.count(p.type) == 0)
                    globs.push_back(std::move(p));
            }
            no_globs_below.insert(cleared.begin(), cleared.end());
        }
        bytes.clear();
        if (read_whole_file(zstring(mime + "subclasses"), bytes, database_file_limit)) {
            for_each_line(bytes, [this](std::string_view line) {
                const std::size_t blank = line.find(' ');
                if (blank == std::string_view::npos)
                    return;
                const std::string_view child = line.substr(0, blank);
                const std::string_view parent = line.substr(blank + 1);
                if (!is_type_name(child) || !is_type_name(parent))
                    return;
                // A folder earlier in the order may have said it already.
                std::vector<std::string>& known = parents_[std::string(child)];
                if (std::find(known.begin(), known.end(), parent) == known.end())
                    known.emplace_back(parent);
            });
        }
        ++rank;
    }
    if (!any) {
        std::string where;
        for (const std::string& folder : data_folders)
            where += (where.empty() ? "" : ":") + folder;
        error = "no shared MIME database (mime/globs2) in " +
                (where.empty() ? std::string("any data folder") : where) +
                "; install shared-mime-info";
        *this = MimeGlobs();
        return false;
    }
    index_globs(std::move(globs));
    return true;
}

std::vector<std::string> MimeGlobs::data_folders_from_environment() {
    std::vector<std::string> folders;
    const char* home_data = std::getenv("XDG_DATA_HOME");
    if (home_data && home_data[0] == '/') {
        folders.emplace_back(home_data);
    } else {
        const char* home = std::getenv("HOME");
        if (home && home[0] == '/')
            folders.push_back(std::string(home) + "/.local/share");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string_view list = dirs && dirs[0] ? dirs : "/usr/local/share:/usr/share";
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t colon = std::min(list.find(':', at), list.size());
        const std::string_view entry = list.substr(at, colon - at);
        if (!entry.empty() && entry.front() == '/')
            folders.emplace_back(entry);
        at = colon + 1;
    }
    return folders;
}

void MimeGlobs::match_in(const std::unordered_map<std::string, std::vector<unsigned>>& map,
                         const std::string& key, Candidate& best) const {
    const auto found = map.find(key);
    if (found == map.end())
        return;
    for (unsigned i : found->second)
        best.offer(globs_[i]);
}

MimeGlobs::TypeId MimeGlobs::type_of_name(std::string_view name) const {
    if (name.empty() || globs_.empty())
        return no_type;
    // As the desktop's readers do (GIO's xdgmime, Qt): a plain name first,
    // then the "*.ext" patterns, and the other patterns only when neither took
    // the name, so "ld.so.1.gz" is gzip and not a library by "*.so.[0-9]*".
    Candidate best;
    const std::string lower = lowered(name);
    std::string key(name);
    match_in(literal_exact_, key, best);
    match_in(literal_lower_, lower, best);
    if (best.glob)
        return best.glob->type;
    // Every suffix that begins at a dot, "tar.gz" and "gz" of "a.tar.gz".
    for (std::size_t dot = name.find('.'); dot != std::string_view::npos;
         dot = name.find('.', dot + 1)) {
        key.assign(name.substr(dot));
        match_in(suffix_exact_, key, best);
        key.assign(lower, dot);
        match_in(suffix_lower_, key, best);
    }
    if (best.glob)
        return best.glob->type;
    for (unsigned i : other_) {
        const Glob& glob = globs_[i];
        if (mime_glob_matches(glob.pattern, glob.case_sensitive ? name : std::string_view(lower)))
            best.offer(glob);
    }
    return best.glob ? best.glob->type : no_type;
}

std::string_view MimeGlobs::name_of(TypeId type) const {
    return type < types_.size() ? std::string_view(types_[type]) : std::string_view();
}

MimeGlobs::TypeId MimeGlobs::id_of(std::string_view type_name) const {
    const auto found = ids_.find(std::string(type_name));
    return found == ids_.end() ? no_type : found->second;
}

std::vector<std::string_view> MimeGlobs::parents_of(std::string_view type_name) const {
    std::vector<std::string_view> parents;
    const auto found = parents_.find(std::string(type_name));
    if (found != parents_.end())
        parents.assign(found->second.begin(), found->second.end());
    constexpr std::string_view plain = "text/plain";
    if (type_name.starts_with("text/") && type_name != plain &&
        std::find(parents.begin(), parents.end(), plain) == parents.end())
        parents.push_back(plain);
    return parents;
}

const MimeGlobs* shared_mime_globs(std::string* error) {
    struct Loaded {
        MimeGlobs globs;
        std::string error;
        bool ok = false;
    };
    static const Loaded loaded = [] {
        Loaded l;
        l.ok = l.globs.load(MimeGlobs::data_folders_from_environment(), l.error);
        return l;
    }();
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.globs : nullptr;
}
