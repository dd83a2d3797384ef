// SPDX-License-Identifier: MIT
// The script writer: one shell line per found file, made of the user's
// command, prefix and suffix around the file's name. The name is always
// quoted so that no byte of it can act as shell syntax; the command, prefix
// and suffix are the user's own shell text and go in as typed.
#pragma once

#include <string>

#include "core/zstring.h"
#include "output/ResultFileWriter.h"

struct ScriptStrings {
    zstring command;
    zstring prefix;
    zstring suffix;
};

// Appends the name inside single quotes, each ' written as '\'' (close,
// escaped quote, reopen): the shell takes every other byte literally,
// newlines included.
void append_shell_quoted(std::string& text, const zstring& name);

// Appends command, blank, prefix, tab, quoted name, blank, tab, suffix, line end.
void append_script_line(std::string& text, const ScriptStrings& strings, const zstring& entry);

class ScriptFileWriter : public ResultFileWriter {
public:
    ScriptFileWriter(const zstring& name, const ScriptStrings& strings);

    const ScriptStrings& strings() const { return strings_; }

protected:
    void append_line(std::string& text, const zstring& entry) const override {
        append_script_line(text, strings_, entry);
    }
    // A script names its shell and can be run as it is.
    void begin_text(std::string& text) const override { text += "#!/bin/sh\n"; }
    unsigned create_mode() const override { return 0755; }

private:
    ScriptStrings strings_;
};
