// SPDX-License-Identifier: MIT
// FileCommands: the main window's file input and output with its dialogs and
// messages: choosing, reading and writing search files, and writing a result
// list. Paths are the file system's bytes. Window thread only.
#pragma once

#include <QString>

#include "core/zstring.h"

class QWidget;
class ResultList;
class SearchDefinition;

namespace file_commands {

// The search file the user picks in the open or save dialog, starting at
// `current`; empty when the dialog was cancelled.
QString choose_search_file(QWidget* owner, bool for_saving, const QString& current);
// Reads a search file; on failure says so ("Unable to read this file.", with
// the file's name and why: missing, not permitted, damaged) and leaves `out`
// untouched.
bool read_search_file(QWidget* owner, const zstring& path, SearchDefinition& out);
// Writes a search file; on failure says so ("Unable to save file.").
bool write_search_file(QWidget* owner, const zstring& path, const SearchDefinition& definition);
// Asks where to save the result list, writes it with a progress window and
// offers to show it. Failures are reported as a failed search-file save is.
void save_result_list(QWidget* owner, const ResultList& lines);

} // namespace file_commands
