// SPDX-License-Identifier: MIT
// QualifyTrace: an optional listener that a DefinitionFilter tells, test by test in
// the order it tries them, what each test of one file decided and why. It
// lets a window explain a verdict with the engine's own decisions rather than
// a second copy of the rules. A filter without a trace (every run) pays one
// pointer test per step. Called on the thread that qualifies.
#pragma once

#include <cstdint>

#include "search/Criteria.h"

struct QualifyStep {
    enum Test {
        location,   // an exclude location holding the file directly
        narrowing,  // a narrowing filter; index: its entry in the extension list
        date,       // "SELECT by date/time ..."
        all_files,  // "DETECT all files"
        masks,      // "SELECT by name pattern ..."
        attributes, // "SELECT by attribute ..."
        text,       // "DETECT text files only"
        contents,   // "SELECT by contents ...", as a whole
        term,       // one content term
        verdict     // the engine's answer: passed 1 qualified, 0 rejected
    };
    Test test = verdict;
    // 1 passed, 0 failed; -1 when the test did not decide (no mask decided,
    // a term the scan did not need to look for any further).
    int passed = 0;
    // The deciding location or mask, the term: its position in its list; -1 none.
    int index = -1;
    // text: the first byte that is not text; term: just past its first hit; -1 none.
    int64_t offset = -1;
    // text: the value of the byte at `offset` (0 to 255); -1 none.
    int byte = -1;
    // The system's error number when the file could not be opened or read; 0 none.
    int error = 0;
    // contents: the stored switch turned content scanning off.
    bool scan_off = false;
    // all_files: the filter takes every file and no later test is tried.
    bool settles = false;
};

class QualifyTrace {
public:
    virtual ~QualifyTrace() = default;
    virtual void step(const QualifyStep& step) = 0;
};

// The position of the exclude location that holds the node directly, or -1.
int deciding_exclude(const LocationList& locations, const Node& node);
// The position of the first mask that decides for the node, or -1.
int deciding_mask(const MaskList& masks, const Node& node);
