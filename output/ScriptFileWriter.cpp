// SPDX-License-Identifier: MIT
#include "output/ScriptFileWriter.h"

void append_shell_quoted(std::string& text, const zstring& name) {
    text += '\'';
    for (unsigned i = 0, n = name.length(); i < n; ++i) {
        // The name it's comes out as 'it'\''s'.
        if (name[i] == '\'')
            text += "'\\''";
        else
            text += name[i];
    }
    text += '\'';
}

// With command "rm", empty prefix and suffix and the entry "a b", the line is rm, a blank, a tab,
// 'a b', a blank, a tab and the line end.
void append_script_line(std::string& text, const ScriptStrings& strings, const zstring& entry) {
    text += strings.command.c_str();
    text += ' ';
    text += strings.prefix.c_str();
    text += '\t';
    append_shell_quoted(text, entry);
    text += " \t";
    text += strings.suffix.c_str();
    text += '\n';
}

ScriptFileWriter::ScriptFileWriter(const zstring& name, const ScriptStrings& strings)
    : ResultFileWriter(name), strings_(strings) {}
