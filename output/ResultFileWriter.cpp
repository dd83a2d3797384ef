// SPDX-License-Identifier: MIT
#include "output/ResultFileWriter.h"

#include "core/platform/replace_file.h"

void append_result_line(std::string& text, const zstring& entry) {
    text.append(entry.c_str(), entry.length());
    text += '\n';
}

ResultFileWriter::ResultFileWriter(const zstring& name) : name_(name) {}

int ResultFileWriter::enum_begin(int) {
    // Drops the lines of an earlier run before the opening text goes in.
    text_.clear();
    begin_text(text_);
    return 1;
}

int ResultFileWriter::enum_item(const zstring& entry) {
    // A virtual call: a derived writer changes the form of the line here and leaves gathering and
    // replacing alone.
    append_line(text_, entry);
    return 1;
}

int ResultFileWriter::finish() {
    return replace_file(name_, text_, nullptr, create_mode());
}
