// SPDX-License-Identifier: MIT
// ResultFileWriter: writes each entry of the result list as one line of a text
// file. The lines are gathered and the file is replaced in one step at the
// end (replace_file), so the chosen file only ever holds a complete list and
// a failed save leaves the old one as it was. Window thread only.
#pragma once

#include <string>

#include "core/zstring.h"
#include "output/StringEnumerator.h"

// Appends the line of a result file for one entry: its bytes and a line end.
void append_result_line(std::string& text, const zstring& entry);

class ResultFileWriter : public StringEnumerator {
public:
    explicit ResultFileWriter(const zstring& name);

    // Starts the file afresh; 1.
    int enum_begin(int count) override;
    // Adds the entry's line; 1.
    int enum_item(const zstring& entry) override;

    // Puts the lines written so far in place of the file of that name. 1 when
    // the file is complete on disk; 0 when it could not be written (the old
    // file then stays as it was).
    int finish();
    const zstring& name() const { return name_; }

protected:
    virtual void append_line(std::string& text, const zstring& entry) const {
        append_result_line(text, entry);
    }
    // What the file begins with, before the first entry's line.
    virtual void begin_text(std::string& text) const { (void)text; }
    // The mode a new file is made with, less the umask.
    virtual unsigned create_mode() const { return 0666; }

private:
    zstring name_;
    std::string text_;
};
