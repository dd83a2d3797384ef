// SPDX-License-Identifier: MIT
// RunReceiver: the one way out of a search run. The GUI's robot window and
// results page implement it, quindle-run implements it for the terminal, tests
// implement it to record. The engine never shows anything itself: it hands
// lines, results and message texts to the receiver, and the receiver moves
// them to its own thread (pending lists, queued calls).
//
// Thread rules: AddMessage, AddResult, AddMessages and RunEnded are called on
// the run's consumer thread only, in that order of events; ShowRunMessage is
// called on the thread that called SearchSession::start for a refused start.
#pragma once

#include "engine/ActivityMessage.h"

#include <cstddef>
#include <cstdint>

class zstring;
class NodeResult;

class RunReceiver {
public:
    enum class MessageIcon { information, error };

    // One line of a batch: the stamped text (NUL-terminated, `length` bytes
    // before the NUL) as the run log holds it, and the event it tells of, so
    // that no receiver needs to read the text back.
    struct Line {
        const char* text;
        std::size_t length;
        const NodeResult* result = nullptr;    // the record when the line is a qualified file
        MessageKind kind = MessageKind::other; // plain lines are `other`
        const NodeResult* record = nullptr;    // the record of a file line, qualified or rejected
        // A "not searched" line (kind MessageKind::not_searched): the path (file
        // system bytes) and the system's reason, both NUL-terminated.
        const char* path = nullptr;
        const char* reason = nullptr;
    };

    virtual ~RunReceiver() = default;
    // One stamped activity line, after it has reached the run log.
    virtual void AddMessage(const zstring& line) = 0;
    // One qualified file, in walk order (its full path is the record's
    // full_path('/')). Only valid during the call.
    virtual void AddResult(const NodeResult& record) = 0;
    // A batch of lines in order, each followed by its result if it has one;
    // texts and records are only valid during the call. The run hands its
    // lines on this way. By default: AddMessage, then AddResult, line by line.
    virtual void AddMessages(const Line* lines, std::size_t count);
    // A run has been started for this receiver; called on the thread that
    // started it, before any line of the run arrives.
    virtual void RunStarted() {}
    // The run is over: the walker has ended and the count line is written.
    // stopped_by_user is true after a Stop (the robot window stays open with
    // Search enabled), false when the run ended by itself (it hides). The last
    // call a run makes.
    virtual void RunEnded(bool stopped_by_user) = 0;
    // A message box for the user, owned by the main window: the text, its
    // caption ("NOTICE", "Error") and icon.
    virtual void ShowRunMessage(const zstring& text, const zstring& caption, MessageIcon icon) = 0;
    // Whether this receiver shows run messages to the user; one that only
    // collects lines or results says no, so a message goes to one that shows.
    virtual bool ShowsMessages() const { return true; }
    // Whether this receiver reads a record's status (size, times, the
    // attributes that need more than the name and type). A run whose
    // receivers and log need none, and whose filter needs none, leaves the
    // status of plain files unread and those fields empty.
    virtual bool UsesFileStatus() const { return true; }
    // Whether this receiver reads the text of a file's line (Line::text); a
    // run with no log whose receivers read none leaves those texts empty.
    virtual bool UsesLineText() const { return true; }
};
