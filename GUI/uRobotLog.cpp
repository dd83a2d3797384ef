// SPDX-License-Identifier: MIT
#include "GUI/uRobotLog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/uHelp.h"
#include "GUI/uKVM.h"
#include "engine/FoundMessageString.h"
#include "engine/NodeResult.h"
#include "engine/RoboThread.h"
#include "engine/SearchSession.h"
#include "engine/ThreadFlags.h"
#include "engine/VovirUdir.h"

// Shows the progress of a search in a window: counters, byte totals, the current folder, the
// elapsed time and the newest log lines. AddMessage and AddMessages only queue text under
// messagesLock_. The window's timer takes that queue over in handle_waiting_lines, handle_line
// turns a line into changed counts and pending texts, and flush_display then writes those to the
// widgets. Queued lines are therefore parsed and drawn in slices on the window's thread, however
// fast they arrive. The buttons start and stop the search, and the timer keeps them in step with
// is_running().
TRobotLog* RobotLog = nullptr;

namespace {

constexpr int tick_ms = 250;
constexpr int help_context = 1204;
// Bounds both the list on screen and the lines collected between two flushes, as an older line
// would be cut from the list anyway.
constexpr int shown_lines = 150;
// Time one slice of line handling may take before the window thread goes
// back to its event loop.
constexpr qint64 slice_budget_ms = 25;
// Reading the clock after each line would add a cost to every line, so the budget is tested once
// per 256 lines; a slice can overrun it by the time those lines take.
constexpr unsigned lines_between_clock_checks = 256;
// Marks a byte total that no longer fits in 64 bits; add_size keeps it and flush_display prints
// words in its place.
constexpr uint64_t size_overflow = ~uint64_t(0);
// A "last written" value that makes the next flush write the label, since a real count differs
// from it.
constexpr uint32_t never_shown = ~uint32_t(0);

// Fills the folder and status boxes while there is nothing to show. The text is built once, on the
// first call.
const zstring& ruler() {
    static const zstring text(std::string(78, ':').c_str());
    return text;
}

// Log text and paths are held as bytes; they are decoded the way Qt decodes file names, so that a
// folder reads here as it does in Qt's own file functions.
QString shown(const zstring& bytes) {
    return QFile::decodeName(QByteArray(bytes.c_str(), bytes.length()));
}

// The name and the style may be null: the plain captions need neither. The parent owns the label.
QLabel* make_label(QWidget* parent, const char* name, const char* text,
                   const char* style = nullptr) {
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(name);
    if (style)
        label->setStyleSheet(style);
    return label;
}

QLineEdit* make_readout(QWidget* parent, const char* name, const char* text,
                        const char* style = nullptr) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // Without focus the box stays out of the tab order, so the keyboard goes from button to
    // button.
    edit->setFocusPolicy(Qt::NoFocus);
    if (style)
        edit->setStyleSheet(style);
    return edit;
}

QToolButton* make_speed_button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

constexpr const char* yellow_on_black =
    "QLineEdit { color: yellow; background: black; font-family: monospace; }";
constexpr const char* lime_on_black =
    "QLabel { color: lime; background: black; font-family: monospace; padding: 2px; }";
constexpr const char* aqua_on_black =
    "QLabel { color: aqua; background: black; font-family: monospace; padding: 2px; }";
constexpr const char* blue_on_yellow =
    "QLabel { color: blue; background: yellow; font-family: monospace; padding: 2px; }";

} // namespace

TRobotLog::TRobotLog(QWidget* parent)
    : QWidget(parent, Qt::Window), startTime_(std::time(nullptr)) {
    // The first window takes the global pointer; one made while it is set leaves it alone, and the
    // destructor clears it only for the window that holds it.
    if (!RobotLog)
        RobotLog = this;
    setObjectName("RobotLog");
    setWindowTitle("Search Activity Log");
    // With CustomizeWindowHint the title bar gets just the parts listed, so there is no maximize
    // button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The texts given to the counters and readouts here are placeholders; ResetDisplay replaces
    // them at the end of the constructor.
    ebpwStatus = make_readout(this, "ebpwStatus", "Initializing...", yellow_on_black);
    ebpwGroup = make_readout(this, "ebpwGroup", "..............................", yellow_on_black);
    stQualified = make_label(this, "stQualified", "099999", lime_on_black);
    stRejected = make_label(this, "stRejected", "099999", aqua_on_black);
    ebQualifiedTally = make_readout(this, "ebQualifiedTally", "0 Kb");
    ebRejectedTally = make_readout(this, "ebRejectedTally", "0 Kb");
    stGroupsSearched = make_label(this, "stGroupsSearched", "099999", lime_on_black);
    stElapsedTime = make_label(this, "stElapsedTime", "00:00:00", blue_on_yellow);
    for (QLabel* counter : {stQualified, stRejected, stGroupsSearched, stElapsedTime})
        counter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    btnSearchNow = new QPushButton("Search", this);
    btnSearchNow->setObjectName("btnSearchNow");
    btnSearchNow->setToolTip("Start The Varn Robot.");
    btnSearchNow->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    btnStop = new QPushButton("   Stop   ", this);
    btnStop->setObjectName("btnStop");
    btnStop->setToolTip("Stop The Varn Robot.");
    btnStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    // No run is known yet. If one is going on already, the first timer tick enables this button
    // and disables Search.
    btnStop->setEnabled(false);
    btnHideRobot = make_speed_button(this, "btnHideRobot", "Hide");
    btnResetTimer = make_speed_button(this, "btnResetTimer", "Timer Reset");
    btnResetCounters = make_speed_button(this, "btnResetCounters", "");
    btnResetCounters->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnResetCounters->setToolTip("Reset the folder counter.");
    btnResetResults = make_speed_button(this, "btnResetResults", "Reset Results");
    btnHelp = new QPushButton(tr("Help"), this);
    btnHelp->setObjectName("btnHelp");
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

    lbRobotMessages = new QListWidget(this);
    lbRobotMessages->setObjectName("lbRobotMessages");
    // With rows of one height the list need not measure each item, which matters when up to 150 of
    // them are inserted at once.
    lbRobotMessages->setUniformItemSizes(true);
    QFont mono("monospace");
    mono.setStyleHint(QFont::TypeWriter);
    lbRobotMessages->setFont(mono);

    connect(btnSearchNow, &QPushButton::clicked, this, &TRobotLog::btnSearchNowClick);
    connect(btnStop, &QPushButton::clicked, this, &TRobotLog::btnStopClick);
    connect(btnHideRobot, &QToolButton::clicked, this, &TRobotLog::btnHideRobotClick);
    connect(btnResetTimer, &QToolButton::clicked, this, &TRobotLog::btnResetTimerClick);
    connect(btnResetCounters, &QToolButton::clicked, this, &TRobotLog::btnResetCountersClick);
    connect(btnResetResults, &QToolButton::clicked, this, &TRobotLog::btnResetResultsClick);
    connect(btnHelp, &QPushButton::clicked, this, &TRobotLog::btnHelpClick);

    // The widgets were created as children of the window; adding them to a layout of a group box
    // hands them over to that box, which then owns them.
    auto* results = new QGroupBox("Results", this);
    auto* left = new QGridLayout(results);
    left->addWidget(make_label(results, nullptr, "Qualified:"), 0, 0);
    left->addWidget(stQualified, 0, 1);
    left->addWidget(ebQualifiedTally, 0, 2);
    left->addWidget(make_label(results, nullptr, "Rejected:"), 1, 0);
    left->addWidget(stRejected, 1, 1);
    left->addWidget(ebRejectedTally, 1, 2);
    left->setColumnStretch(2, 1);

    auto* folders = new QGroupBox("Folders", this);
    auto* right = new QGridLayout(folders);
    right->addWidget(ebpwStatus, 0, 0, 1, 4);
    right->addWidget(make_label(folders, nullptr, "Folders"), 1, 0);
    right->addWidget(stGroupsSearched, 1, 1);
    right->addWidget(btnResetCounters, 1, 2);
    right->addWidget(ebpwGroup, 2, 0, 1, 4);
    right->addWidget(make_label(folders, nullptr, "Elapsed Time"), 3, 0);
    right->addWidget(stElapsedTime, 3, 1);
    right->addWidget(btnHideRobot, 3, 2);
    right->addWidget(btnResetTimer, 3, 3);
    right->setColumnStretch(3, 1);

    auto* upper = new QHBoxLayout;
    upper->addWidget(results, 1);
    upper->addWidget(folders, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(btnResetResults);
    bar->addStretch();
    bar->addWidget(btnSearchNow);
    bar->addWidget(btnStop);
    bar->addWidget(btnHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addLayout(bar);
    layout->addWidget(lbRobotMessages, 1);
    resize(720, 420);

    RoboLogTimer = new QTimer(this);
    RoboLogTimer->setObjectName("RoboLogTimer");
    RoboLogTimer->setInterval(tick_ms);
    connect(RoboLogTimer, &QTimer::timeout, this, &TRobotLog::RoboLogTimerTimer);
    // The timer also runs while the window is hidden, so the queue keeps being emptied.
    RoboLogTimer->start();

    // Must stay behind the creation of the widgets, as it writes to nearly all the readouts.
    ResetDisplay();
}

TRobotLog::~TRobotLog() {
    if (RobotLog == this)
        RobotLog = nullptr;
}

// Touches no widget and holds the lock for one append, so a search thread can call it without
// waiting for drawing.
void TRobotLog::AddMessage(const zstring& line) {
    std::lock_guard<std::mutex> hold(messagesLock_);
    pendingMessages_.append(line);
}

void TRobotLog::AddResult(const NodeResult& record) {
    if (KVM01)
        KVM01->AddResult(record);
}

// Queues the whole batch under one lock, so its lines stay together and in order. KVM01 gets the
// same lines after the lock is released, so its work does not hold up other callers of the queue.
void TRobotLog::AddMessages(const Line* lines, std::size_t count) {
    {
        std::lock_guard<std::mutex> hold(messagesLock_);
        for (std::size_t i = 0; i < count; ++i)
            pendingMessages_.append(std::string_view(lines[i].text, lines[i].length));
    }
    if (KVM01)
        KVM01->AddResults(lines, count);
}

// Queued to the window's thread, because KVM01 and the buttons are touched here; Qt drops the call
// if this window is destroyed first.
void TRobotLog::RunEnded(bool stopped_by_user) {
    QMetaObject::invokeMethod(
        this,
        [this, stopped_by_user] {
            if (KVM01)
                KVM01->RunFinished(stopped_by_user);
            // A run that ended by itself hides the window and leaves the buttons to the next timer
            // tick. After a stop by the user the window stays, so the buttons are set right away.
            if (!stopped_by_user) {
                hide();
                return;
            }
            btnStop->setEnabled(false);
            btnSearchNow->setEnabled(true);
        },
        Qt::QueuedConnection);
}

void TRobotLog::ShowRunMessage(const zstring& text, const zstring& caption, MessageIcon icon) {
    const QString message = shown(text);
    const QString title = shown(caption);
    const QMessageBox::Icon box_icon =
        icon == MessageIcon::error ? QMessageBox::Critical : QMessageBox::Information;
    // Captures the converted texts by value: the queued form runs after this method has returned,
    // when the caller's strings may be gone.
    auto show = [message, title, box_icon, this] {
        ShowMessage(KVM01 ? static_cast<QWidget*>(KVM01) : this, message, title, box_icon);
    };
    // A caller on the window's thread waits until the message is dealt with; from another thread
    // the message is queued and the caller goes on.
    if (QThread::currentThread() == thread())
        show();
    else
        QMetaObject::invokeMethod(this, show, Qt::QueuedConnection);
}

// Counts the lines still queued plus those taken over but not yet handled: 10 queued and 500 taken
// with takenPos_ at 256 give 254. The window thread changes taken_ and takenPos_ outside the lock,
// so call this on that thread only.
std::size_t TRobotLog::pendingCount() {
    std::lock_guard<std::mutex> hold(messagesLock_);
    return pendingMessages_.count() + (taken_.count() - takenPos_);
}

// Clears the old results before the filter is built, so a failed start also leaves the results
// empty. The buttons change only when start_search answers 1.
void TRobotLog::btnSearchNowClick() {
    if (is_running()) {
        ShowMessage(this, "Please wait for present search operation to terminate.",
                    global::app_title, QMessageBox::NoIcon);
        return;
    }
    if (!KVM01)
        return;
    KVM01->ClearResults();
    KVM01->ShowResultsPage();
    zstring message;
    VovirUdir* filter = KVM01->MakeSearchFilter(message);
    // A message means the filter is unusable even if an object came back, so it is deleted here;
    // deleting null does nothing.
    if (!message.empty()) {
        delete filter;
        ShowMessage(KVM01, shown(message), global::caption_error, QMessageBox::Critical);
        return;
    }
    if (!filter) {
        ShowMessage(KVM01, "Unable to extract search filter.", global::caption_error,
                    QMessageBox::Critical);
        return;
    }
    if (start_search(operation_search, filter, &search_flags, this) == 1) {
        btnStop->setEnabled(true);
        btnSearchNow->setEnabled(false);
    }
}

// Asks the search to stop and freezes the clock at once. The buttons wait for RunEnded or for a
// tick that finds the run over.
void TRobotLog::btnStopClick() {
    stop_search();
    StopClock();
}

void TRobotLog::btnHideRobotClick() {
    hide();
}

void TRobotLog::btnResetTimerClick() {
    startTime_ = std::time(nullptr);
    stElapsedTime->setText("00:00:00");
    // The ruler is only left pending here; the next flush writes it to both boxes.
    pendingStatus_ = ruler();
    pendingFolder_ = ruler();
}

// shownFolder_ stays as it is, so more files from the folder now shown do not count it again; the
// count resumes with the next change of folder.
void TRobotLog::btnResetCountersClick() {
    folderCount_ = 0;
    stGroupsSearched->setText("000000");
    forget_shown(shownFolders_);
}

void TRobotLog::btnResetResultsClick() {
    ResetDisplay();
}

void TRobotLog::btnHelpClick() {
    ShowHelp(help_context);
}

// Clears the counts, the totals and the texts, but not the list, nor the lines still waiting:
// those are counted from 0 when their turn comes.
void TRobotLog::ResetDisplay() {
    stQualified->setText("000000");
    stRejected->setText("000000");
    stGroupsSearched->setText("000000");
    ebpwGroup->setText(shown(ruler()));
    shownFolder_ = ruler();
    ebpwStatus->setText(shown(ruler()));
    stElapsedTime->setText("00:00:00");
    rejectedCount_ = 0;
    qualifiedCount_ = 0;
    folderCount_ = 0;
    rejectedBytes_ = 0;
    qualifiedBytes_ = 0;
    ebQualifiedTally->setText("0");
    ebRejectedTally->setText("0");
    forget_shown(shownRejected_);
    forget_shown(shownQualified_);
    forget_shown(shownFolders_);
}

// After a reset the labels no longer show the value last written to them. A
// value that was not 0 is forgotten, so the next tick writes the counter
// again even when it climbs back to that same value (which would otherwise
// leave "000000" under a count that is not 0); a 0 stays, as the label
// already shows it.
void TRobotLog::forget_shown(uint32_t& shown) {
    // With 12 on the label before a reset, the remembered value becomes never_shown, so a count
    // that is back at 12 by the next flush is still written.
    if (shown != 0)
        shown = never_shown;
}

// Brings the display up to date at once, where the timer could take up to 250 ms.
void TRobotLog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RoboLogTimerTimer();
}

void TRobotLog::RoboLogTimerTimer() {
    const bool running = is_running();
    // The buttons follow is_running() rather than the clicks, so a run that started or ended
    // elsewhere is picked up here too.
    if (btnStop->isEnabled() && !running) {
        btnStop->setEnabled(false);
        btnSearchNow->setEnabled(true);
    } else if (!btnStop->isEnabled() && running) {
        btnStop->setEnabled(true);
        btnSearchNow->setEnabled(false);
    }
    if (!clockStopped_) {
        // 3725 seconds give 01:02:05. Hours are not wrapped into days, so 100 hours read
        // 100:00:00.
        const long long s = static_cast<long long>(std::time(nullptr) - startTime_);
        stElapsedTime->setText(
            QString::asprintf("%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60));
    }
    handle_waiting_lines();
}

// One slice: lines in arrival order until the budget is spent; what is left
// waits for the next slice, which is queued at once.
void TRobotLog::handle_waiting_lines() {
    QElapsedTimer clock;
    clock.start();
    bool more = false;
    for (;;) {
        // A new batch is taken only when the last one is used up, which keeps the order of
        // arrival. The lock covers just the hand-over, so writers are not held up while lines are
        // parsed.
        if (takenPos_ == taken_.count()) {
            taken_.clear();
            takenPos_ = 0;
            std::lock_guard<std::mutex> hold(messagesLock_);
            taken_.take_all(pendingMessages_);
        }
        if (taken_.empty())
            break;
        unsigned handled = 0;
        while (takenPos_ < taken_.count()) {
            // takenPos_ moves on before the line is handled, so a line is handled once even if the
            // slice ends right after it.
            handle_line(zstring(taken_.c_str(takenPos_++)));
            if (++handled % lines_between_clock_checks == 0 && clock.elapsed() >= slice_budget_ms)
                break;
        }
        // Reached with the batch used up or the time spent. If the batch is done and time is left,
        // the outer loop looks for lines that came in meanwhile.
        if (takenPos_ < taken_.count() || clock.elapsed() >= slice_budget_ms) {
            more = takenPos_ < taken_.count() || pendingCount() > 0;
            break;
        }
    }
    // One flush per slice: thousands of lines cost a single update of each label.
    flush_display();
    // The timer can call this method while a catch-up call is queued; the flag keeps a second one
    // from being added.
    if (more && !catchUpQueued_) {
        catchUpQueued_ = true;
        // A timer of 0 ms fires from the event loop, so clicks and repaints get their turn between
        // slices.
        QTimer::singleShot(0, this, [this] {
            catchUpQueued_ = false;
            handle_waiting_lines();
        });
    }
}

// Handles a line at once, past the queue, so it is shown ahead of lines that are still waiting.
void TRobotLog::HandleMessage(const zstring& line) {
    handle_line(line);
    flush_display();
}

// Once a total has overflowed it stays so until ResetDisplay, because adding to the marker would
// wrap to a small, believable number.
void TRobotLog::add_size(uint64_t& total, uint64_t size) {
    uint64_t sum = 0;
    if (total == size_overflow || __builtin_add_overflow(total, size, &sum))
        total = size_overflow;
    else
        total = sum;
}

// Counts changes of folder, not different folders: files from /a, /a, /b, /a count 3. The text box
// is written later, by flush_display.
void TRobotLog::folder_check(const Node& node) {
    if (node.path() == shownFolder_)
        return;
    ++folderCount_;
    shownFolder_ = node.path();
    folderShownChanged_ = true;
}

void TRobotLog::handle_line(const zstring& line) {
    // A line that cannot be parsed changes no count and is not listed.
    if (!from_text(message_, line))
        return;
    // Refers into message_, which the next line overwrites, so nothing may keep it beyond this
    // call.
    const Node& node = message_.node();
    zstring text(message_.tag());
    switch (message_.kind()) {
    case message_qualified:
        pendingStatus_ = "Matching...";
        ++qualifiedCount_;
        add_size(qualifiedBytes_, node.size());
        folder_check(node);
        text += " + Qualified ";
        text += node.name();
        break;
    case message_rejected:
        pendingStatus_ = "Rejecting...";
        ++rejectedCount_;
        add_size(rejectedBytes_, node.size());
        folder_check(node);
        text += " ! Rejected  ";
        text += node.name();
        break;
    case message_activated:
        pendingStatus_ = "Activated...";
        // A new run restarts the folder count and the clock; the qualified and rejected counts go
        // on until the results are reset.
        folderCount_ = 0;
        startTime_ = std::time(nullptr);
        pendingFolder_ = ruler();
        StartClock();
        text += " = START RUN ";
        break;
    case message_deactivated:
        pendingStatus_ = "[ DONE ]";
        pendingFolder_ = ruler();
        StopClock();
        text += " = STOP RUN ";
        break;
    case message_aborted:
        pendingStatus_ = ">> ABORTED <<";
        pendingFolder_ = ruler();
        StopClock();
        text += " = ABORTED  ";
        break;
    case message_terminated:
        pendingStatus_ = ">> HALTED <<";
        pendingFolder_ = ruler();
        StopClock();
        text += " = USER ABORT ";
        break;
    default:
        break;
    }
    newLines_.push_back(text);
    if (newLines_.size() > static_cast<std::size_t>(shown_lines))
        newLines_.pop_front();
}

// Puts what the handled lines changed on screen: the folder, the newest lines
// on top (the list keeps 150), then the pending texts and the counters.
void TRobotLog::flush_display() {
    if (folderShownChanged_) {
        ebpwGroup->setText(shown(shownFolder_));
        folderShownChanged_ = false;
    }
    if (!newLines_.empty()) {
        QStringList top;
        top.reserve(static_cast<int>(newLines_.size()));
        // Walks from newest to oldest, so that the newest line ends up in row 0.
        for (auto it = newLines_.rbegin(); it != newLines_.rend(); ++it)
            top << shown(*it);
        newLines_.clear();
        // Painting is held back until the rows are inserted and the surplus is gone.
        lbRobotMessages->setUpdatesEnabled(false);
        lbRobotMessages->insertItems(0, top);
        // takeItem gives the item to the caller, so it has to be deleted here.
        while (lbRobotMessages->count() > shown_lines)
            delete lbRobotMessages->takeItem(shown_lines);
        lbRobotMessages->setUpdatesEnabled(true);
    }
    // Comes after the folder text above, so a ruler left by a start, an end or a timer reset wins
    // within this flush. shownFolder_ follows, so that folder_check compares with what the box
    // shows.
    if (!pendingFolder_.empty()) {
        ebpwGroup->setText(shown(pendingFolder_));
        shownFolder_ = pendingFolder_;
        pendingFolder_ = "";
    }
    if (!pendingStatus_.empty()) {
        ebpwStatus->setText(shown(pendingStatus_));
        pendingStatus_ = "";
    }
    auto tally = [](uint64_t total) {
        return total == size_overflow ? QString("(size overflow)")
                                      : shown(group_digits(total)) + " bytes";
    };
    // A total changes only together with its count, so comparing the count is enough for both. The
    // label has at least six digits: 42 reads 000042, and 1234567 is shown in full.
    if (rejectedCount_ != shownRejected_) {
        shownRejected_ = rejectedCount_;
        stRejected->setText(QString::asprintf("%06u", rejectedCount_));
        ebRejectedTally->setText(tally(rejectedBytes_));
    }
    if (qualifiedCount_ != shownQualified_) {
        shownQualified_ = qualifiedCount_;
        stQualified->setText(QString::asprintf("%06u", qualifiedCount_));
        ebQualifiedTally->setText(tally(qualifiedBytes_));
    }
    if (folderCount_ != shownFolders_) {
        shownFolders_ = folderCount_;
        stGroupsSearched->setText(QString::asprintf("%06u", folderCount_));
    }
}
