// SPDX-License-Identifier: MIT
// The found files as a table for spreadsheets and scripts: one header line,
// then one line per file with the columns Path, Name, Folder, Size (bytes),
// Modified (ISO 8601 with its UTC offset), Type and Found order. Two forms:
// CSV as RFC 4180 has it (a field holding a comma, a quote or a line end is
// quoted, quotes doubled, every line ends with CR LF) and tab-separated text
// (a tab, line end or backslash inside a field written as \t, \n, \r, \\;
// lines end with LF). Fields are bytes: a name that is not UTF-8 is written
// as its bytes, so a reader that takes bytes gets the name back exactly.
//
// The window program's export and quindle-run's --csv both write through
// here, so the two agree column for column. Threads: no shared state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/zstring.h"

enum class TableForm { csv, tsv };

// One file's row. The caller formats the time and the type as its own
// program shows them; the name and folder are taken from the path.
struct TableRow {
    std::string_view path;
    uint64_t size = 0;
    std::string_view modified; // "2024-06-01T12:00:00+02:00", empty when unknown
    std::string_view type;
    uint64_t found = 0; // 1 for the first file the run found
};

// Appends the header line.
void append_table_header(std::string& text, TableForm form);
// Appends one field as the form writes it (without the separator).
void append_table_field(std::string& text, TableForm form, std::string_view field);
// Appends the row's line.
void append_table_row(std::string& text, TableForm form, const TableRow& row);

// Gathers the lines and replaces the file in one step at the end, as the
// result list's writer does: the target only ever holds a whole table, and a
// failed write leaves the old file as it was.
class TableFileWriter {
public:
    TableFileWriter(const zstring& name, TableForm form);
    void add(const TableRow& row) { append_table_row(text_, form_, row); }
    // 1 when the file is complete on disk; 0 with the errno value in
    // `error` (when given) otherwise.
    int finish(int* error = nullptr);
    const zstring& name() const { return name_; }

private:
    zstring name_;
    TableForm form_;
    std::string text_;
};
