// SPDX-License-Identifier: MIT
// The contents dialogs' helpers for taking a term's text apart and building
// it. ContentsLine holds one line as typed or shown; WordListTerm adds the
// word-list form:
//
//   ENHANCE(alpha, beta)<29 blanks><tab>2 5 alpha4 beta<vertical tab>+-
//
// The words joined by ", " are what the list box shows; the blanks push the
// stored list (count, blank, counted words) out of sight; the two switches
// after the vertical tab are any_word and inner_words ("+" on, "-" off).
// A word-list term's stored text is this form too: set_text of it, then
// words, any_word and inner_words give what the content scan looks for.
//
// One thread uses a value at a time.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/zstring.h"

using WordList = Array<CountedText, unsigned int>;

class ContentsLine {
public:
    enum : int32_t { state_empty = 0, state_line = 1, state_word_list = 3 };

    ContentsLine() = default;
    virtual ~ContentsLine() = default;

    virtual void clear();
    // 0 when there is no text; else copies it out and gives 1.
    virtual int get_text(zstring& out) const;
    virtual int set_text(const zstring& line);
    // The term text of the line (what follows the label), as a one-entry list.
    virtual int words(WordList& out) const;

    int32_t state() const { return state_; }
    const zstring& text() const { return text_; }
    int32_t positive() const { return positive_; }

protected:
    int32_t state_ = state_empty;
    zstring text_;
    int32_t positive_ = 0;
};

class WordListTerm : public ContentsLine {
public:
    WordListTerm() = default;

    void clear() override;
    int set_text(const zstring& line) override;
    int words(WordList& out) const override;
    // Builds the word-list text from the words and the two switches.
    virtual int set_words(const WordList& words);

    int32_t any_word() const { return any_word_; }
    int32_t inner_words() const { return inner_words_; }
    void set_any_word(int32_t on) { any_word_ = on; }
    void set_inner_words(int32_t on) { inner_words_ = on; }

private:
    int32_t any_word_ = 1;
    int32_t inner_words_ = 0;
};

// True when the text is in the word-list form built by set_words.
bool is_word_list_text(const zstring& text);
