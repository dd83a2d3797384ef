/*
 * Builds a shell line with the quoted name between the user's strings, and supplies it through
 * line_for to SaveResults, which does the writing.
 */
#include "output/ScriptText.h"

std::string shell_quote(const zstring& name) {
    std::string quoted = "'";
    for (unsigned i = 0, n = name.length(); i < n; ++i) {
        if (name[i] == '\'')
            quoted += "'\\''";
        else
            quoted += name[i];
    }
    quoted += '\'';
    return quoted;
}

std::string script_line(const ScriptStrings& strings, const zstring& entry) {
    std::string line(strings.command.c_str());
    line += ' ';
    line += strings.prefix.c_str();
    line += '\t';
    line += shell_quote(entry);
    line += " \t";
    line += strings.suffix.c_str();
    line += '\n';
    return line;
}

// The mode 0777 reaches ReplacingFile and counts for a new script; a regular file being replaced
// keeps its own bits.
SaveBatchResults::SaveBatchResults(const zstring& name, const ScriptStrings& strings)
    : SaveResults(name, 0777), strings_(strings) {}

std::string SaveBatchResults::line_for(const zstring& entry) const {
    return script_line(strings_, entry);
}
