// SPDX-License-Identifier: MIT
// MimeGlobs: the file-name half of the shared MIME database that Linux
// desktops install (shared-mime-info): the `mime/globs2` and `mime/subclasses`
// files of each data folder. It answers which MIME type a file name has, by
// name alone (no content is read), and which types a type is a kind of.
//
// Matching follows the shared MIME info rules as the desktop's own readers
// apply them: a pattern is matched against the name as it is when it is
// marked case-sensitive, else against the name with A-Z lowered; plain names
// are tried first, then "*.ext" patterns, then every other pattern, each step
// only when the one before took nothing. Of the patterns of one step that
// match, the highest weight wins, then
// the longest pattern (*.tar.gz before *.gz), then a case-sensitive one,
// then the folder that comes first in the search order, then the order of
// the file. A `__NOGLOBS__` line drops
// what folders later in the order say about that type.
//
// Threads: load on one thread; a loaded database is read-only and may be used
// by any number of threads at once. shared_mime_globs() loads the process's
// one database once, on first use, from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class MimeGlobs {
public:
    // A MIME type as a small number: 0 for "no type" (no pattern takes the
    // name), 1 and up for the types the database names, in the order first
    // met; never UINT16_MAX.
    using TypeId = uint16_t;
    static constexpr TypeId no_type = 0;

    MimeGlobs() = default;

    // Reads `<folder>/mime/globs2` and `<folder>/mime/subclasses` of each
    // folder, the first folder first in the search order. True when at least
    // one globs2 was read; false with the reason in `error` when none was
    // (then the database is empty). A line that does not read is passed
    // over, as the desktop's own readers do.
    bool load(const std::vector<std::string>& data_folders, std::string& error);

    // The folders of the XDG base directory rules: $XDG_DATA_HOME (else
    // ~/.local/share), then each of $XDG_DATA_DIRS (else /usr/local/share and
    // /usr/share). Relative entries are ignored, as the rules say.
    static std::vector<std::string> data_folders_from_environment();

    bool empty() const { return types_.size() <= 1; }

    // The type of a file with this name (the last part of a path, without a
    // "/"), or no_type.
    TypeId type_of_name(std::string_view name) const;
    // The type's name ("text/x-csrc"); empty for no_type or an unknown id.
    std::string_view name_of(TypeId type) const;
    // The id of a type's name, or no_type when the database does not know it.
    TypeId id_of(std::string_view type_name) const;
    // The types this one is a kind of, nearest first: those mime/subclasses
    // lists, then text/plain for a text/* type that does not list it (every
    // text type is one, as the rules say). Names, which the database may not
    // otherwise know.
    std::vector<std::string_view> parents_of(std::string_view type_name) const;
    // Every type the database knows, by id (index 0 is no_type, empty).
    const std::vector<std::string>& type_names() const { return types_; }

private:
    struct Glob {
        std::string pattern; // lowered unless case_sensitive
        TypeId type = no_type;
        int weight = 50;
        bool case_sensitive = false;
        unsigned order = 0; // search order, then file order
    };
    struct ParsedGlob {
        std::string type;
        Glob glob;
    };
    struct Candidate {
        const Glob* glob = nullptr;
        void offer(const Glob& g);
    };

    TypeId intern(std::string_view type_name);
    static void add_globs(std::string_view text, unsigned folder_rank,
                          std::vector<ParsedGlob>& into);
    void index_globs(std::vector<ParsedGlob> parsed);
    void match_in(const std::unordered_map<std::string, std::vector<unsigned>>& map,
                  const std::string& key, Candidate& best) const;

    std::vector<std::string> types_{std::string()};
    std::unordered_map<std::string, TypeId> ids_;
    std::vector<Glob> globs_;
    // Patterns that are a plain name, by that name; patterns "*" + a plain
    // text that starts with ".", by that text; each split by case.
    std::unordered_map<std::string, std::vector<unsigned>> literal_exact_, literal_lower_;
    std::unordered_map<std::string, std::vector<unsigned>> suffix_exact_, suffix_lower_;
    // Every other pattern, matched one by one.
    std::vector<unsigned> other_;
    // mime/subclasses, each type's parents in the files' order.
    std::unordered_map<std::string, std::vector<std::string>> parents_;
};

// Whether a shared-MIME glob pattern takes the text: "*" any run, "?" one
// byte, "[...]" a set of bytes with ranges, "!" or "^" first for its
// complement. Bytes compare exactly.
bool mime_glob_matches(std::string_view pattern, std::string_view text);

// The process's database, loaded from the environment's folders on first
// use; null with the reason in `error` (when given) when none could be read.
const MimeGlobs* shared_mime_globs(std::string* error = nullptr);
