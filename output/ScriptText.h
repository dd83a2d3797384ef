// The script writer: one shell line per found file, made of the user's
// command, prefix and suffix around the file's name. The name is always
// quoted so that no byte of it can act as shell syntax; the command, prefix
// and suffix are the user's own shell text and go in as typed.
#pragma once

#include <string>

#include "core/zstring.h"
#include "output/ResultText.h"

struct ScriptStrings {
    zstring command;
    zstring prefix;
    zstring suffix;
};

// The name inside single quotes, each ' written as '\'' (close, escaped quote,
// reopen): the shell takes every other byte literally, newlines included.
std::string shell_quote(const zstring& name);

// command, blank, prefix, tab, quoted name, blank, tab, suffix, line end.
std::string script_line(const ScriptStrings& strings, const zstring& entry);

class SaveBatchResults : public SaveResults {
public:
    // Scripts are made executable (as far as the umask allows).
    SaveBatchResults(const zstring& name, const ScriptStrings& strings);

    const ScriptStrings& strings() const { return strings_; }

protected:
    std::string line_for(const zstring& entry) const override;

private:
    ScriptStrings strings_;
};
