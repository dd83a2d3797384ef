// SPDX-License-Identifier: MIT
// RunMonitorWindow: the "Search Activity Log" window, where a search is started,
// watched and stopped. It is registered with the session as a receiver of
// its runs: the run's consumer thread posts each line's event (its kind, the
// file's size and folder, the text to show) into guarded pending lists, and
// the 250 ms timer drains them on the window thread and updates the status,
// counters, size totals, clock and the list of the newest lines. The end of
// a run and the run's messages are queued to the window thread. Search asks
// the main window for a run (searchRequested); the window starts it in the
// session.
//
// A tick handles the waiting lines in slices of bounded time: when a fast run
// leaves more than one slice's worth, the rest is handled in further slices
// right after, with the event loop running between them, so the window stays
// responsive while it catches up.
#pragma once

#include <QWidget>

#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <vector>

#include <string>
#include <string_view>

#include "core/zstring.h"
#include "engine/ActivityMessage.h"
#include "engine/RunReceiver.h"
#include "engine/SearchSession.h"
#include "output/ResultList.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;

class RunMonitorWindow : public QWidget, public RunReceiver {
    Q_OBJECT
public:
    explicit RunMonitorWindow(SearchSession& session, QWidget* parent = nullptr);
    ~RunMonitorWindow() override;

    // Receiver of a run. AddMessage(s) and AddResult: consumer thread.
    void AddMessage(const zstring& line) override;
    void AddResult(const NodeResult& record) override;
    void AddMessages(const Line* lines, std::size_t count) override;
    void RunStarted() override;
    void RunEnded(bool stopped_by_user) override;
    void ShowRunMessage(const zstring& text, const zstring& caption, MessageIcon icon) override;

    // Window thread.
    void HandleMessage(const zstring& line);
    void ResetDisplay();
    void StopClock() { clockStopped_ = 1; }
    void StartClock() { clockStopped_ = 0; }

    uint32_t qualifiedCount() const { return qualifiedCount_; }
    uint32_t rejectedCount() const { return rejectedCount_; }
    uint32_t folderCount() const { return folderCount_; }
    uint64_t qualifiedBytes() const { return qualifiedBytes_; }
    uint64_t rejectedBytes() const { return rejectedBytes_; }
    // Lines posted and not yet handled.
    std::size_t pendingCount();

    QListWidget* lbRobotMessages;
    QLineEdit* ebpwStatus;
    QLineEdit* ebpwGroup;
    QLabel* stQualified;
    QLabel* stRejected;
    QLineEdit* ebQualifiedTally;
    QLineEdit* ebRejectedTally;
    QLabel* stGroupsSearched;
    QLabel* stElapsedTime;
    QPushButton* btnSearchNow;
    QPushButton* btnStop;
    QToolButton* btnHideRobot;
    QToolButton* btnResetTimer;
    QToolButton* btnResetCounters;
    QToolButton* btnResetResults;
    QPushButton* btnHelp;
    // The buttons' hints, and the run's state beside them.
    QStatusBar* statusBar;
    QLabel* stRunState;

signals:
    // Search was pressed while no search runs.
    void searchRequested();

public slots:
    void btnSearchNowClick();
    void btnStopClick();
    void btnHideRobotClick();
    void btnResetTimerClick();
    void btnResetCountersClick();
    void btnResetResultsClick();
    void btnHelpClick();
    // The buttons follow whether a run goes on, the clock shows the time
    // since the start, and a slice of the waiting lines is shown.
    void refreshDisplay();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void handle_waiting_lines();
    QTimer* display_timer_;
    struct Event {
        MessageKind kind;
        uint64_t size;   // a file line's file size
        uint32_t folder; // a file line's folder in the folder list, else no_folder
    };
    static constexpr uint32_t no_folder = ~uint32_t(0);
    static bool shown_text(MessageKind kind, std::string_view text, const Node* node, bool typed,
                           std::string& out);
    void post_event(MessageKind kind, std::string_view text, const Node* node, bool typed);
    void handle_event(MessageKind kind, const char* text, uint64_t size, const char* folder);
    void folder_check(const char* folder);
    void flush_display();
    static void add_size(uint64_t& total, uint64_t size);
    static void forget_shown(uint32_t& shown);

    SearchSession& session_;
    zstring pendingStatus_;
    zstring pendingFolder_;
    std::time_t startTime_;
    uint32_t rejectedCount_ = 0;
    uint32_t qualifiedCount_ = 0;
    uint32_t folderCount_ = 0;
    uint64_t rejectedBytes_ = 0;
    uint64_t qualifiedBytes_ = 0;
    uint32_t shownRejected_ = 0;
    uint32_t shownQualified_ = 0;
    uint32_t shownFolders_ = 0;
    std::mutex messagesLock_;
    // The lines' texts and folders in one buffer each: posting a line copies
    // its bytes once and never moves the lines already waiting, so the lock
    // is held only for that copy. Event i is shown as text i.
    std::vector<Event> pendingEvents_; // guarded by messagesLock_
    ResultList pendingTexts_;          // guarded by messagesLock_
    ResultList pendingFolders_;        // guarded by messagesLock_
    zstring lastPostedFolder_;         // guarded by messagesLock_
    std::string scratch_;              // guarded by messagesLock_
    int clockStopped_ = 1;

    // Everything below: window thread only.
    // Events taken from the pending lists; those from takenPos_ on are not handled yet.
    std::vector<Event> takenEvents_;
    ResultList takenTexts_;
    ResultList takenFolders_;
    std::size_t takenPos_ = 0;
    // The folder ebpwGroup shows, as bytes, so the folder check compares bytes.
    zstring shownFolder_;
    bool folderShownChanged_ = false;
    // Display lines handled since the last flush, newest last; at most 150 kept.
    std::deque<zstring> newLines_;
    bool catchUpQueued_ = false;
};
