// SPDX-License-Identifier: MIT
#include "output/ResultTable.h"

#include <charconv>

#include "core/platform/replace_file.h"

namespace {

// The order must match the order in which append_table_row adds its values.
constexpr std::string_view column_names[] = {"Path",     "Name", "Folder",     "Size",
                                             "Modified", "Type", "Found order"};

std::string_view line_end(TableForm form) {
    return form == TableForm::csv ? "\r\n" : "\n";
}

char separator(TableForm form) {
    return form == TableForm::csv ? ',' : '\t';
}

void append_number(std::string& text, uint64_t value) {
    // The largest uint64_t has 20 digits, so to_chars does not run out of room and its error code
    // needs no check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, static_cast<std::size_t>(end - digits));
}

// The name and folder as the results table shows them: a file directly in
// "/" has the folder "/".
std::string_view name_of(std::string_view path) {
    // "/a/b.txt" gives "b.txt"; a path without a slash is all name.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folder_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string_view();
    // "/b.txt" gives "/", where cutting before the slash would leave nothing; "/a/b.txt" gives
    // "/a".
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

} // namespace

void append_table_field(std::string& text, TableForm form, std::string_view field) {
    if (form == TableForm::csv) {
        // A field with none of these four bytes goes in unquoted.
        if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
            text.append(field);
            return;
        }
        text += '"';
        for (const char c : field) {
            // The quote itself follows below, so each one comes out twice: a"b is written as
            // "a""b".
            if (c == '"')
                text += '"';
            text += c;
        }
        text += '"';
        return;
    }
    for (const char c : field) {
        switch (c) {
        case '\t':
            text += "\\t";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        // Backslashes are doubled so that a reader can tell a real backslash followed by t from an
        // escaped tab.
        case '\\':
            text += "\\\\";
            break;
        default:
            text += c;
        }
    }
}

void append_table_header(std::string& text, TableForm form) {
    bool first = true;
    for (const std::string_view name : column_names) {
        if (!first)
            text += separator(form);
        first = false;
        // Appended without quoting or escaping, so a new column name must hold no separator,
        // quote, backslash or line end.
        text.append(name);
    }
    text.append(line_end(form));
}

// Each value is followed by a separator except the last, which the line end closes. The numbers
// bypass append_table_field because digits need no quoting in either form. For the path "/a/b.txt"
// the first three columns are "/a/b.txt", "b.txt" and "/a".
void append_table_row(std::string& text, TableForm form, const TableRow& row) {
    const char sep = separator(form);
    append_table_field(text, form, row.path);
    text += sep;
    append_table_field(text, form, name_of(row.path));
    text += sep;
    append_table_field(text, form, folder_of(row.path));
    text += sep;
    append_number(text, row.size);
    text += sep;
    append_table_field(text, form, row.modified);
    text += sep;
    append_table_field(text, form, row.type);
    text += sep;
    append_number(text, row.found);
    text.append(line_end(form));
}

TableFileWriter::TableFileWriter(const zstring& name, TableForm form) : name_(name), form_(form) {
    // The header goes in at construction, so a table without rows still has its header line and
    // rows can only follow it.
    append_table_header(text_, form_);
}

int TableFileWriter::finish(int* error) {
    return replace_file(name_, text_, error);
}
