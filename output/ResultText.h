// SaveResults: writes each entry of the result list as one line of a text
// file, through ReplacingFile, so the chosen file is replaced only by a
// complete list. Window thread only.
#pragma once

#include <string>

#include "core/zstring.h"
#include "output/ReplacingFile.h"
#include "output/StringEnumerator.h"

// The line of a result file for one entry: its bytes and a line end.
std::string result_line(const zstring& entry);

class SaveResults : public StringEnumerator {
public:
    explicit SaveResults(const zstring& name, mode_t mode = 0666);

    // Starts the file afresh; 1 whatever the outcome (a failure shows in finish).
    int enum_begin(int count) override;
    // Writes the entry's line; 0 once the file has failed, so the rest is skipped.
    int enum_item(const zstring& entry) override;

    // Puts the written lines in place of the file of that name. 1 when the file
    // is complete on disk; 0 when it could not be written (the old file stays).
    int finish();
    const zstring& name() const { return name_; }

protected:
    virtual std::string line_for(const zstring& entry) const { return result_line(entry); }

private:
    zstring name_;
    ReplacingFile file_;
};
