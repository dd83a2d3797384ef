// SPDX-License-Identifier: MIT
// StringEnumerator: hands a list of texts, entry by entry, to a consumer (the
// result-text writer, the script writer) while the progress window shows how
// far it has got. Window thread only.
#pragma once

class zstring;

class StringEnumerator {
public:
    virtual ~StringEnumerator() = default;
    // Called once before the first entry with the number that will follow.
    virtual int enum_begin(int count);
    // One entry; 1 to go on, 0 to stop.
    virtual int enum_item(const zstring& entry);
    // Called after the last entry with the number handled.
    virtual void enum_end(int handled);
};
