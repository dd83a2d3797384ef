// SPDX-License-Identifier: MIT
#include "engine/TermExpression.h"

#include "engine/WordCharacters.h"

#include <re2/re2.h>

#include <string>
#include <string_view>

namespace {

// RE2's budget for one expression; a bigger one is refused when compiled,
// so no saved search can make a run take unbounded memory or time.
constexpr int64_t expression_memory = int64_t{16} << 20;

// What makes ^ and $ stand at line ends; taken out of RE2's messages again.
constexpr std::string_view line_mode = "(?m)";

// Whether the pattern asks for a line feed itself (then a match may span
// lines); otherwise RE2 never lets one match a line feed.
bool holds_line_feed(std::string_view pattern) {
    return pattern.find('\n') != std::string_view::npos ||
           pattern.find("\\n") != std::string_view::npos ||
           pattern.find("\\x0a") != std::string_view::npos ||
           pattern.find("\\x0A") != std::string_view::npos ||
           pattern.find("\\x{a}") != std::string_view::npos ||
           pattern.find("\\x{A}") != std::string_view::npos;
}

// The text with every byte that is not part of a well-formed UTF-8 sequence
// as U+FFFD; empty when the text is UTF-8 throughout (it is used as it is).
std::string with_replacements(std::string_view text) {
    static constexpr std::string_view replacement = "\xef\xbf\xbd";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const int length = decode_utf8(p + i, text.size() - i, c);
        if (length > 0) {
            i += static_cast<std::size_t>(length);
            continue;
        }
        out.append(text.substr(copied, i - copied));
        out.append(replacement);
        copied = ++i;
    }
    if (copied > 0)
        out.append(text.substr(copied));
    return out;
}

} // namespace

TermExpression::TermExpression(const zstring& pattern, bool match_case, bool for_names) {
    RE2::Options options;
    options.set_log_errors(false);
    options.set_case_sensitive(match_case);
    options.set_max_mem(expression_memory);
    std::string full;
    if (!for_names) {
        spans_lines_ = holds_line_feed(pattern.bytes());
        options.set_never_nl(!spans_lines_);
        full = line_mode;
    }
    full += pattern.bytes();
    re_ = std::make_unique<RE2>(full, options);
    if (re_->ok())
        return;
    std::string message = re_->error();
    if (!for_names) {
        const std::size_t at = message.find(line_mode);
        if (at != std::string::npos)
            message.erase(at, line_mode.size());
    }
    error_ = zstring(std::string_view(message));
}

TermExpression::~TermExpression() = default;

bool TermExpression::ok() const {
    return re_ && re_->ok();
}

bool TermExpression::found_in(const zstring& text) const {
    if (!ok())
        return false;
    // RE2 lets nothing match a byte that is not UTF-8, so "^a.b$" would miss
    // a Latin-1 name "a\xe9b"; as U+FFFD the byte is one character, as file
    // managers show it.
    const std::string replaced = with_replacements(text.bytes());
    return RE2::PartialMatch(replaced.empty() ? text.bytes() : std::string_view(replaced), *re_);
}

int check_expression(const zstring& pattern, bool match_case, zstring& message, bool for_names) {
    const TermExpression expression(pattern, match_case, for_names);
    if (expression.ok())
        return 1;
    message = pattern + ": " + expression.error();
    return 0;
}
