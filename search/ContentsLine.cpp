// SPDX-License-Identifier: MIT
#include "search/ContentsLine.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>

namespace {

constexpr const char* word_list_start = "ENHANCE(";
// The closing parenthesis, 29 blanks and a tab: ends the visible part.
constexpr const char* word_list_marker = ")                             \t";
constexpr char vertical_tab = '\v';

// Where the stored list begins: behind the marker, which a word typed with a
// tab of its own cannot displace; texts of other origin fall back to the
// first tab. -1 when the text holds no tab.
int list_start(const zstring& text) {
    const int marker = text.find(word_list_marker, 0);
    if (marker >= 0)
        return marker + static_cast<int>(std::char_traits<char>::length(word_list_marker));
    const int tab = text.find('\t');
    return tab < 0 ? -1 : tab + 1;
}

// The switches stand behind the last vertical tab: the stored words come
// before it and may hold one themselves.
int last_vertical_tab(const zstring& text) {
    for (int i = static_cast<int>(text.length()) - 1; i >= 0; --i)
        if (text[static_cast<unsigned>(i)] == vertical_tab)
            return i;
    return -1;
}

} // namespace

void ContentsLine::clear() {
    state_ = state_empty;
    text_ = "";
    positive_ = 0;
}

int ContentsLine::get_text(zstring& out) const {
    if (text_.empty())
        return 0;
    out = text_;
    return 1;
}

int ContentsLine::set_text(const zstring& line) {
    state_ = state_line;
    text_ = line;
    const int close = line.find('>');
    if (close >= 0)
        positive_ = line.substr(0, static_cast<unsigned>(close)).find(" not ", 0) < 0 ? 1 : 0;
    return 1;
}

int ContentsLine::words(WordList& out) const {
    out.clear();
    if (text_.empty())
        return 0;
    const int close = text_.find('>');
    out[0] = close < 0 ? text_ : text_.substr(static_cast<unsigned>(close) + 2, ~0u);
    return 1;
}

void WordListTerm::clear() {
    ContentsLine::clear();
    any_word_ = 1;
    inner_words_ = 0;
}

int WordListTerm::set_text(const zstring& line) {
    clear();
    ContentsLine::set_text(line);
    const int vt = last_vertical_tab(line);
    if (vt >= 0) {
        state_ = state_word_list;
        const char first = line[static_cast<unsigned>(vt) + 1];
        const char second = first ? line[static_cast<unsigned>(vt) + 2] : '\0';
        any_word_ = first == '+' ? 1 : 0;
        inner_words_ = second == '+' ? 1 : 0;
    }
    return 1;
}

int WordListTerm::words(WordList& out) const {
    out.clear();
    const int start = list_start(text_);
    if (start < 0)
        return ContentsLine::words(out);
    // The words are taken as far as the list goes: a count higher than the
    // words there still gives those there. No more than a stored list may
    // hold are read, so a term cannot make a run build millions of them.
    std::istringstream in(std::string(text_.c_str() + start));
    unsigned long long announced = 0;
    char separator = 0;
    if (!(in >> announced) || !in.get(separator))
        return 0;
    const unsigned long long wanted = std::min(announced, WordList::max_elements);
    for (unsigned long long i = 0; i < wanted; ++i) {
        CountedText word;
        word.read(in);
        if (in.fail())
            break;
        out[out.count()] = std::move(word);
    }
    return out.count() > 0 ? 1 : 0;
}

int WordListTerm::set_words(const WordList& words) {
    zstring built(word_list_start);
    for (unsigned i = 0; i < words.count(); ++i) {
        if (i > 0)
            built += ", ";
        built += words[i];
    }
    built += word_list_marker;
    std::ostringstream list;
    words.write(list);
    built += zstring(list);
    built += vertical_tab;
    built += any_word_ ? '+' : '-';
    built += inner_words_ ? '+' : '-';
    text_ = built;
    return 1;
}

bool is_word_list_text(const zstring& text) {
    return text.find(word_list_start, 0) == 0 && text.find(word_list_marker, 0) >= 0;
}
