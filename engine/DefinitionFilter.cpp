// SPDX-License-Identifier: MIT
#include "engine/DefinitionFilter.h"

#include "core/paths.h"
#include "core/platform/files.h"
#include "core/platform/os.h"
#include "engine/FolderRules.h"
#include "engine/NodeResult.h"
#include "engine/QualifyTrace.h"
#include "engine/TermExpression.h"
#include "engine/TermScanner.h"
#include "search/ContentTerm.h"
#include "search/ContentsLine.h"
#include "search/FileCategory.h"
#include "search/FilterCatalogue.h"
#include "search/MimeGlobs.h"
#include "search/NarrowingFilters.h"
#include "search/TermOptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

namespace {

// ASCII bytes a text file may hold: printable ASCII, tab to carriage return,
// and the end-of-file mark 26.
struct TextBytes {
    bool allowed[256] = {};
    TextBytes() {
        for (int b = 32; b <= 126; ++b)
            allowed[b] = true;
        for (int b = 9; b <= 13; ++b)
            allowed[b] = true;
        allowed[26] = true;
    }
};
const TextBytes text_bytes;

// The first read of a file is small and later ones grow to the chunk size:
// most files are settled (a hit, a non-text byte) within their first bytes,
// and the system copies every byte a read asks for that the file holds.
constexpr std::size_t first_read = 16 * 1024;

std::size_t next_read(std::size_t last, std::size_t chunk) {
    if (last == 0)
        return first_read < chunk ? first_read : chunk;
    return last * 2 < chunk ? last * 2 : chunk;
}

// Text is the allowed ASCII bytes and well-formed UTF-8 sequences (shortest
// form, no surrogates, at most U+10FFFF). A sequence may be cut by the end of
// a chunk: the state carries over, and a file that ends inside one is not
// text.
class TextCheck {
public:
    // false at the first byte that cannot be text.
    bool feed(const char* data, std::size_t n) {
        const auto* p = reinterpret_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char b = p[i];
            if (need_ > 0) {
                if (b < low_ || b > high_)
                    return false;
                low_ = 0x80;
                high_ = 0xBF;
                --need_;
                continue;
            }
            if (b < 0x80) {
                if (!text_bytes.allowed[b])
                    return false;
                continue;
            }
            if (!lead(b))
                return false;
        }
        return true;
    }
    bool complete() const { return need_ == 0; }

private:
    // The lead byte of a sequence: how many bytes follow, and the range the
    // first of them must lie in (which rules out overlong forms, surrogates
    // and code points past U+10FFFF).
    bool lead(unsigned char b) {
        low_ = 0x80;
        high_ = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need_ = 2;
            if (b == 0xE0)
                low_ = 0xA0;
            else if (b == 0xED)
                high_ = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need_ = 3;
            if (b == 0xF0)
                low_ = 0x90;
            else if (b == 0xF4)
                high_ = 0x8F;
        } else {
            return false;
        }
        return true;
    }

    unsigned need_ = 0; // continuation bytes still to come
    unsigned char low_ = 0x80;
    unsigned char high_ = 0xBF;
};

// The record's file open for reading from its start: the walk's own
// descriptor when it opened the file, else opened by name in its folder while
// the walk holds the folder, else by its full path. Only regular files open.
// `size`: the file's size when it was opened here, else the record's (a
// record described from its listing alone has none).
struct OpenFile {
    UniqueFd owned;
    int fd = -1;
    uint64_t size = 0;
    bool valid() const { return fd >= 0; }
    int get() const { return fd; }
};

// Whether a failed open says the file could not be searched: not when it was
// gone, or no longer a regular file, by the time it was opened.
bool worth_reporting(int error) {
    return error != 0 && error != ENOENT && error != ENOTDIR && error != EINVAL && error != ELOOP;
}

// `one_call`: a file its listing typed regular opens by name in one call
// (where hardlinks_protected() holds).
OpenFile open_record(const NodeResult& record, int* error, bool one_call) {
    OpenFile file;
    file.size = record.size();
    if (record.file_fd() >= 0 &&
        (!record.file_moved() || os().lseek(record.file_fd(), 0, SEEK_SET) == 0)) {
        file.fd = record.file_fd();
        record.mark_file_moved();
        return file;
    }
    struct stat status {};
    if (record.folder_fd() >= 0) {
        file.owned = one_call && record.listed_regular()
                         ? open_listed_file(record.folder_fd(), record.name(), error, &status)
                         : open_regular_file(record.folder_fd(), record.name(), error, &status);
    } else if (record.name().empty()) {
        *error = ENOENT;
    } else {
        zstring full = record.full_path('/');
        qualify_file_name(full);
        file.owned = open_regular_file(AT_FDCWD, full, error, &status);
    }
    file.fd = file.owned.get();
    if (file.valid()) {
        file.size = static_cast<uint64_t>(status.st_size);
    } else if (record.from_listing()) {
        // Whether it is gone, replaced or unreadable only its status tells;
        // the run asks for it and qualifies the file again.
        record.mark_needs_status();
    } else if (worth_reporting(*error)) {
        record.note_read_error(*error);
    }
    return file;
}

// A read that failed part way: the file was not searched to its end.
void tell(QualifyTrace* trace, const QualifyStep& step) {
    if (trace)
        trace->step(step);
}

void note_failed_read(const NodeResult& record, long n) {
    if (n < 0)
        record.note_read_error(errno);
}

constexpr const char no_scope[] = "Please specify a search scope to DETECT.";

// Whether the definition holds a narrowing filter that tests each file (the
// depth acts on the walk instead).
bool narrows_files(const SearchDefinition& d) {
    for (const char* key :
         {extension_size, extension_file_type, extension_changed_within, extension_changed_before})
        if (uses_extension(d, key))
            return true;
    return false;
}

} // namespace

// What the definition asks, worked out once per filter.
struct DefinitionFilter::Plan {
    bool has_kind[filter_kind_count] = {};
    FilterKind single = FilterKind::no_kind;
    bool scan_on = true;
    TermList terms;
    bool has_must_not = false;
    // Key k of the matcher stands for word key_word[k] of term key_term[k];
    // a plain term has one word.
    std::vector<unsigned> key_term;
    std::vector<unsigned> key_word;
    std::vector<unsigned> term_words; // words per term
    std::vector<bool> term_any;       // a word list satisfied by one word

    bool has(FilterKind kind) const { return has_kind[filter_index(kind)]; }
};

// The scanner and the marks of one file's scan.
struct DefinitionFilter::Scan : MatchSink {
    const Plan* plan = nullptr;
    TermScanner matcher;
    std::vector<std::vector<bool>> word_found;
    std::vector<bool> term_found;
    // Just past the hit that found each term, for a trace.
    std::vector<uint64_t> found_at;
    unsigned terms_left = 0;
    bool must_not_hit = false;

    void start() {
        for (unsigned t = 0; t < term_found.size(); ++t) {
            term_found[t] = false;
            std::fill(word_found[t].begin(), word_found[t].end(), false);
        }
        terms_left = static_cast<unsigned>(term_found.size());
        must_not_hit = false;
        matcher.begin_stream();
    }

    int on_hit(const MatchHit& hit) override {
        const unsigned t = plan->key_term[hit.key];
        if (!term_found[t]) {
            std::vector<bool>& words = word_found[t];
            words[plan->key_word[hit.key]] = true;
            const bool found = plan->term_any[t] ||
                               std::all_of(words.begin(), words.end(), [](bool w) { return w; });
            if (found) {
                term_found[t] = true;
                found_at[t] = hit.end;
                --terms_left;
                if (plan->terms[t].qualifier() == qualifier_must_not) {
                    must_not_hit = true;
                    return stop;
                }
                // Every term found and none can fail the file: settled.
                if (terms_left == 0 && !plan->has_must_not)
                    return stop;
            }
        }
        return drop_key;
    }
};

DefinitionFilter::DefinitionFilter() = default;

DefinitionFilter::~DefinitionFilter() = default;

std::unique_ptr<NodeSearchFilter> DefinitionFilter::clone() const {
    auto copy = std::make_unique<DefinitionFilter>();
    copy->flags_ = flags_;
    copy->definition_ = definition_; // shared, read-only from here
    copy->rules_ = rules_;
    copy->narrowing_ = narrowing_;
    copy->chunk_size_ = chunk_size_;
    copy->one_call_open_ = one_call_open_;
    return copy;
}

bool DefinitionFilter::reads_every_file() const {
    const SearchDefinition& d = definition();
    // A narrowing filter rejects files before they are read.
    if (!narrowing_->empty())
        return false;
    const FilterList& used = d.filters();
    if (used.count() == 0)
        return false;
    for (unsigned i = 0; i < used.count(); ++i) {
        const FilterKind kind = filter_kind(used[i]);
        if (kind != FilterKind::all_files && kind != FilterKind::text_only &&
            kind != FilterKind::contents)
            return false;
    }
    // An exclude location rejects its files before they are read.
    const LocationList& locations = d.locations();
    for (unsigned i = 0; i < locations.count(); ++i)
        if (locations[i].is_exclude())
            return false;
    if (d.has_filter_kind(FilterKind::text_only))
        return true;
    return d.has_filter_kind(FilterKind::contents) && d.terms().count() > 0;
}

bool DefinitionFilter::reads_status() const {
    // The text test asks only whether the file is a device, FIFO or socket,
    // which the listing's type tells.
    const SearchDefinition& d = definition();
    for (const NarrowingStep& step : *narrowing_)
        if (step.test->reads_status())
            return true;
    return d.has_filter_kind(FilterKind::date) || d.has_filter_kind(FilterKind::attributes);
}

bool DefinitionFilter::reads_files() const {
    const SearchDefinition& d = definition();
    if (d.has_filter_kind(FilterKind::text_only))
        return true;
    // The contents test opens the file whenever the switch is on, even
    // without terms; the name test falls through to it for a name no mask
    // decides, unless an exclude "*" decides every name.
    if (!d.scan_enabled())
        return false;
    if (d.has_filter_kind(FilterKind::contents))
        return true;
    if (!d.has_filter_kind(FilterKind::name_pattern))
        return false;
    const MaskList& masks = d.masks();
    for (unsigned i = 0; i < masks.count(); ++i)
        if (masks[i].is_exclude() && masks[i].pattern() == "*")
            return false;
    return true;
}

unsigned DefinitionFilter::get_locations(LocationList& out) const {
    definition().get_locations(out);
    return out.count();
}

const FolderRules* DefinitionFilter::folder_rules() const {
    return rules_.get();
}

void DefinitionFilter::set_definition(const SearchDefinition& definition) {
    definition_ = std::make_shared<const SearchDefinition>(definition);
    auto rules = std::make_shared<const FolderRules>(*definition_);
    rules_ = rules->is_empty() ? nullptr : std::move(rules);
    // Relative times count back from now: the filter is set just before its
    // run starts.
    narrowing_ = std::make_shared<const std::vector<NarrowingStep>>(
        make_narrowing_tests(*definition_, NarrowingContext{.run_start = os().now()}));
    // Asked once a run, before its threads read any file.
    one_call_open_ = hardlinks_protected();
    plan_.reset();
    scan_.reset();
}

void DefinitionFilter::set_chunk_size(std::size_t bytes) {
    chunk_size_ = bytes == 0 ? 1 : bytes;
}

int DefinitionFilter::prepare(const SearchDefinition& d, zstring& message) {
    if (d.has_filter_kind(FilterKind::attributes) && !d.attributes().is_valid(message))
        return 0;
    const LocationList& locations = d.locations();
    if (locations.count() == 0) {
        message = "No search directories selected.";
        return 0;
    }
    bool any_include = false;
    for (unsigned i = 0; i < locations.count(); ++i)
        any_include = any_include || locations[i].status() == status_include;
    if (!any_include) {
        message = "No INCLUDE directories selected.";
        return 0;
    }
    if (d.has_filter_kind(FilterKind::name_pattern)) {
        const MaskList& masks = d.masks();
        for (unsigned i = 0; i < masks.count(); ++i)
            if (!masks[i].is_valid(message))
                return 0;
    }
    // Without the MIME database no file would pass a file-type filter, which
    // would read as "nothing found".
    if (file_types_of(d).needs_mime_types()) {
        std::string reason;
        if (!shared_mime_globs(&reason)) {
            message = zstring("Unable to tell file types: " + reason + ".");
            return 0;
        }
    }
    // A saved search may hold an expression that does not compile: it loads,
    // so it can be mended, but does not run.
    const std::vector<TermOptions> options = term_options(d);
    for (unsigned t = 0; t < d.terms().count(); ++t)
        if (options[t].regex && !check_expression(d.terms()[t], options[t].match_case, message))
            return 0;
    for (const zstring& expression : name_expressions_of(d))
        if (!check_expression(expression, false, message, true))
            return 0;
    // The window's depth boxes can say this; a run would find nothing.
    const FolderRules depths(d);
    if (depths.max_depth() != 0 && depths.min_depth() > depths.max_depth()) {
        message = ("No file lies at least " + std::to_string(depths.min_depth()) + " and at most " +
                   std::to_string(depths.max_depth()) + " levels deep.")
                      .c_str();
        return 0;
    }
    // A narrowing filter narrows what a fixed one takes; with none in use
    // (its DETECT line removed after it was added) no file would be taken,
    // which would read as "nothing found".
    if (d.single_filter_kind() == FilterKind::no_kind && narrows_files(d)) {
        message = no_scope;
        return 0;
    }
    if (d.has_filter_kind(FilterKind::all_files) || !d.scan_enabled() ||
        d.has_filter_kind(FilterKind::text_only))
        return 1;
    if (d.terms().count() > 0)
        return 1;
    message = no_scope;
    return 0;
}

int prepare_filter(DefinitionFilter& filter, const SearchDefinition& definition, zstring& message) {
    if (!filter.prepare(definition, message))
        return 0;
    filter.set_definition(definition);
    message = "";
    return 1;
}

const DefinitionFilter::Plan& DefinitionFilter::plan() {
    if (plan_)
        return *plan_;
    plan_ = std::make_unique<Plan>();
    Plan& p = *plan_;
    for (int k = 0; k < filter_kind_count; ++k)
        p.has_kind[k] = definition().has_filter_kind(static_cast<FilterKind>(k));
    p.single = definition().single_filter_kind();
    // With "SELECT by contents ..." in use its terms are always looked for:
    // the same visible definition gives the same results whatever the stored
    // switch says. Without it the switch keeps its effect on the name test's
    // fall-through.
    p.scan_on = definition().scan_enabled() || p.has(FilterKind::contents);
    p.terms = definition().terms();
    const std::vector<TermOptions> options = term_options(definition());
    scan_ = std::make_unique<Scan>();
    scan_->plan = plan_.get();
    for (unsigned t = 0; t < p.terms.count(); ++t) {
        const ContentTerm& term = p.terms[t];
        const TermOptions& o = options[t];
        p.has_must_not = p.has_must_not || term.qualifier() == qualifier_must_not;
        WordList words;
        bool any = true;
        bool whole = false;
        if (is_word_list_text(term)) {
            // A word list: each word is a key; all of them or one is enough,
            // inside words or as whole words, as the term says.
            WordListTerm list;
            list.set_text(term);
            list.words(words);
            any = list.any_word() != 0;
            whole = list.inner_words() == 0;
        }
        if (words.count() == 0) {
            words[0] = term;
            whole = o.whole_word;
        }
        for (unsigned w = 0; w < words.count(); ++w) {
            if (o.regex)
                scan_->matcher.add_expression(words[w], static_cast<int>(t), whole, o.match_case);
            else
                scan_->matcher.add_literal(words[w], static_cast<int>(t), whole, o.match_case);
            p.key_term.push_back(t);
            p.key_word.push_back(w);
        }
        p.term_words.push_back(words.count());
        p.term_any.push_back(any);
        scan_->word_found.emplace_back(words.count(), false);
        scan_->term_found.push_back(false);
        scan_->found_at.push_back(0);
    }
    return p;
}

int DefinitionFilter::qualify(NodeResult& record) {
    const Plan& p = plan();
    // Only files lying directly in an exclude location are rejected; the
    // folders below it are still walked and their files tested.
    if (is_excluded(definition().locations(), record)) {
        tell(trace_, {.test = QualifyStep::location,
                      .passed = 0,
                      .index = trace_ ? deciding_exclude(definition().locations(), record) : -1});
        return 0;
    }
    tell(trace_, {.test = QualifyStep::location, .passed = 1});
    for (const NarrowingStep& step : *narrowing_) {
        const bool passed = step.test->passes(record);
        tell(trace_, {.test = QualifyStep::narrowing,
                      .passed = passed ? 1 : 0,
                      .index = static_cast<int>(step.entry)});
        if (!passed)
            return 0;
    }
    int result = 0;
    if (p.has(FilterKind::date)) {
        result = 1;
        const bool passed = date_passes(definition().date_rule(), definition().moment(), record);
        tell(trace_, {.test = QualifyStep::date, .passed = passed ? 1 : 0});
        if (!passed)
            return 0;
    }
    if (p.has(FilterKind::all_files)) {
        result = 1;
        tell(trace_, {.test = QualifyStep::all_files,
                      .passed = 1,
                      .settles = p.single != FilterKind::several});
        if (p.single != FilterKind::several)
            return 1;
    }
    if (p.has(FilterKind::name_pattern)) {
        result = 1;
        if (!masks_pass(record))
            return 0;
    }
    if (p.has(FilterKind::attributes)) {
        result = 1;
        const bool passed = definition().attributes().match(record) == match_include;
        tell(trace_, {.test = QualifyStep::attributes, .passed = passed ? 1 : 0});
        if (!passed)
            return 0;
    }
    if (p.has(FilterKind::text_only)) {
        result = 1;
        if (!is_text_file(record))
            return 0;
    }
    if (p.has(FilterKind::contents))
        return contents_pass(record);
    return result;
}

int DefinitionFilter::masks_pass(const NodeResult& record) {
    const MatchResult match = match_masks(definition().masks(), record);
    tell(trace_, {.test = QualifyStep::masks,
                  .passed = match == match_include   ? 1
                            : match == match_exclude ? 0
                                                     : -1,
                  .index = trace_ ? deciding_mask(definition().masks(), record) : -1});
    switch (match) {
    case match_include:
        return 1;
    case match_exclude:
        return 0;
    default:
        // No mask decides: the name test falls through to the contents.
        return contents_pass(record);
    }
}

int DefinitionFilter::is_text_file(const NodeResult& record) {
    // A device, FIFO or socket is never opened, and is not text.
    if (record.attributes() & attribute::system_file) {
        tell(trace_, {.test = QualifyStep::text, .passed = 0});
        return 0;
    }
    int error = 0;
    const OpenFile fd = open_record(record, &error, one_call_open_);
    if (!fd.valid()) {
        // not a regular file / cannot be opened (counts as text)
        const int passed = error == EINVAL ? 0 : 1;
        tell(trace_, {.test = QualifyStep::text, .passed = passed, .error = error});
        return passed;
    }
    if (buffer_.size() < chunk_size_)
        buffer_.resize(chunk_size_);
    uint64_t seen = 0;
    std::size_t want = 0;
    TextCheck text;
    for (;;) {
        if (flags_ && flags_->stop_requested())
            return 0;
        want = next_read(want, chunk_size_);
        const long n = read_bytes(fd.get(), buffer_.data(), want);
        if (n < 0) {
            // What cannot be read counts as text, as a file that cannot be
            // opened does; everything read before was.
            note_failed_read(record, n);
            tell(trace_, {.test = QualifyStep::text, .passed = 1, .error = errno});
            return 1;
        }
        if (n == 0)
            break;
        const TextCheck before = text;
        if (!text.feed(buffer_.data(), static_cast<std::size_t>(n))) {
            if (trace_) {
                // The same check again, a byte at a time, finds the byte.
                TextCheck probe = before;
                std::size_t at = 0;
                while (probe.feed(buffer_.data() + at, 1))
                    ++at;
                tell(trace_, {.test = QualifyStep::text,
                              .passed = 0,
                              .offset = static_cast<int64_t>(seen + at),
                              .byte = static_cast<unsigned char>(buffer_[at])});
            }
            return 0;
        }
        seen += static_cast<uint64_t>(n);
    }
    // An empty file is not text, nor one that ends inside a sequence.
    const int passed = seen > 0 && text.complete() ? 1 : 0;
    tell(trace_, {.test = QualifyStep::text,
                  .passed = passed,
                  .offset = seen > 0 && !passed ? static_cast<int64_t>(seen) : -1});
    return passed;
}

int DefinitionFilter::contents_pass(const NodeResult& record) {
    const Plan& p = plan();
    if (!p.scan_on) {
        tell(trace_, {.test = QualifyStep::contents, .passed = 1, .scan_off = true});
        return 1;
    }
    if (record.attributes() & attribute::system_file) {
        tell(trace_, {.test = QualifyStep::contents, .passed = 0});
        return 0;
    }
    int error = 0;
    const OpenFile fd = open_record(record, &error, one_call_open_);
    if (!fd.valid()) {
        tell(trace_, {.test = QualifyStep::contents, .passed = 0, .error = error});
        return 0;
    }
    // Without terms the bytes cannot change the verdict: a file that opens
    // passes, as the empty term list does.
    if (p.terms.count() == 0) {
        const int passed = terms_verdict(plan_->terms);
        tell(trace_, {.test = QualifyStep::contents, .passed = passed});
        return passed;
    }
    if (buffer_.size() < chunk_size_)
        buffer_.resize(chunk_size_);
    Scan& scan = *scan_;
    scan.start();
    bool settled = false;
    // Large files may be sparse: their holes are skipped. A hole reads as
    // zero bytes, which end the data for the matcher as a single one does.
    const bool seek_holes = fd.size > chunk_size_;
    const off_t no_hole = std::numeric_limits<off_t>::max();
    off_t position = 0;
    off_t next_hole = seek_holes ? 0 : no_hole;
    std::size_t grown = 0;
    for (;;) {
        if (flags_ && flags_->stop_requested())
            return 0;
        if (position >= next_hole) {
            const off_t data = os().lseek(fd.get(), position, SEEK_DATA);
            if (data < 0) {
                if (errno == ENXIO)
                    break;           // nothing but a hole up to the end
                next_hole = no_hole; // no hole support: read straight on
                os().lseek(fd.get(), position, SEEK_SET);
            } else {
                if (data > position && !scan.matcher.feed("", 1, scan)) {
                    settled = true;
                    break;
                }
                position = data;
                next_hole = os().lseek(fd.get(), data, SEEK_HOLE);
                if (next_hole <= data)
                    next_hole = no_hole;
                os().lseek(fd.get(), position, SEEK_SET);
            }
        }
        grown = next_read(grown, chunk_size_);
        std::size_t want = grown;
        if (next_hole != no_hole && static_cast<uint64_t>(next_hole - position) < want)
            want = static_cast<std::size_t>(next_hole - position);
        const long n = read_bytes(fd.get(), buffer_.data(), want);
        if (n <= 0) {
            note_failed_read(record, n);
            break;
        }
        position += n;
        if (!scan.matcher.feed(buffer_.data(), static_cast<std::size_t>(n), scan)) {
            settled = true;
            break;
        }
        // A short read at the known size is the end; no need to ask again.
        if (static_cast<std::size_t>(n) < want && static_cast<uint64_t>(position) >= fd.size &&
            next_hole == no_hole)
            break;
    }
    if (!settled)
        scan.matcher.end_stream(scan);
    if (scan.matcher.line_too_long() && !scan.must_not_hit) {
        // An expression could not look at every line: neither verdict holds.
        record.note_read_error(error_line_too_long);
        tell(trace_, {.test = QualifyStep::contents, .passed = 0, .error = error_line_too_long});
        return 0;
    }
    if (trace_)
        for (unsigned t = 0; t < scan.term_found.size(); ++t)
            tell(trace_,
                 {.test = QualifyStep::term,
                  .passed = scan.term_found[t] ? 1
                            : settled          ? -1
                                               : 0,
                  .index = static_cast<int>(t),
                  .offset = scan.term_found[t] ? static_cast<int64_t>(scan.found_at[t]) : -1});
    if (scan.must_not_hit) {
        tell(trace_, {.test = QualifyStep::contents, .passed = 0});
        return 0;
    }
    TermList& terms = plan_->terms;
    for (unsigned t = 0; t < terms.count(); ++t)
        terms[t].set_found(scan.term_found[t] ? 1 : 0);
    const int passed = terms_verdict(terms);
    tell(trace_, {.test = QualifyStep::contents, .passed = passed});
    return passed;
}
