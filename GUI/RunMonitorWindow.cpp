// SPDX-License-Identifier: MIT
#include "GUI/RunMonitorWindow.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/MainWindow.h"
#include "GUI/ResultsActions.h"
#include "GUI/WindowGeometry.h"
#include "engine/ActivityMessage.h"
#include "engine/DefinitionFilter.h"
#include "engine/NodeResult.h"
#include "engine/SearchSession.h"
#include "engine/ThreadFlags.h"

namespace {

// How often refreshDisplay runs. At four times a second, the elapsed time, which shows whole
// seconds, changes close to when the second does.
constexpr int tick_ms = 250;
constexpr int help_context = 1204;
// Caps both newLines_, the lines waiting to be shown, and the rows of lbRobotMessages. A line
// beyond this many newer ones could not stay in the list, so it is dropped before it reaches a
// widget.
constexpr int shown_lines = 150;
// Time one slice of line handling may take before the window thread goes
// back to its event loop.
constexpr qint64 slice_budget_ms = 25;
// Reading the clock for every line would cost time in a long batch, so it is read after each 256.
// A slice can therefore run past slice_budget_ms by as long as up to 255 further lines take.
constexpr unsigned lines_between_clock_checks = 256;
// Marks a byte total that no longer fits in 64 bits. add_size never leaves this value again, and
// flush_display shows words in its place instead of a number.
constexpr uint64_t size_overflow = ~uint64_t(0);
// Stands in a shown... counter for "the label holds something else", so that the comparison in
// flush_display finds a difference and writes the label.
constexpr uint32_t never_shown = ~uint32_t(0);
// The line edit's frame and margins around a size total.
constexpr int tally_padding = 16;

// Neutral text for the status and folder read-outs. It also serves as the value of shownFolder_
// when no folder is on display, so the next file line differs from it and its folder is counted.
const zstring& ruler() {
    static const zstring text(std::string(78, ':').c_str());
    return text;
}

// Lines and folders carry file names as raw bytes, so they are decoded the way Qt decodes names
// from the file system. The length is passed along, so the bytes need not be scanned for their
// end.
QString shown(const zstring& bytes) {
    return QFile::decodeName(QByteArray(bytes.c_str(), bytes.length()));
}

// Both name and style may be null: a caption that nothing looks up gets no object name, and a
// label without a style keeps the look of the application.
QLabel* make_label(QWidget* parent, const char* name, const QString& text,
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
    // Keeps the read-outs out of the Tab order and stops a click from giving them the focus; only
    // the buttons and the log take it.
    edit->setFocusPolicy(Qt::NoFocus);
    if (style)
        edit->setStyleSheet(style);
    return edit;
}

QToolButton* make_speed_button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    // Framed like the push buttons beside them, so they read as buttons.
    button->setAutoRaise(false);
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

// The session is held by reference and is used again in the destructor, so it must outlive this
// window. The session's calls may come from other threads: those that add lines only fill the
// pending lists under messagesLock_, and those that touch widgets are queued to the window thread.
RunMonitorWindow::RunMonitorWindow(SearchSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), startTime_(std::time(nullptr)) {
    session_.add_receiver(this);
    setObjectName("RobotLog");
    setWindowTitle(tr("Search Activity Log"));
    // CustomizeWindowHint turns off the default title bar hints, so each wanted one has to be
    // listed. Maximize is not among them.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    ebpwStatus = make_readout(this, "ebpwStatus", "Initializing...", yellow_on_black);
    ebpwGroup = make_readout(this, "ebpwGroup", "..............................", yellow_on_black);
    stQualified = make_label(this, "stQualified", "099999", lime_on_black);
    stRejected = make_label(this, "stRejected", "099999", aqua_on_black);
    ebQualifiedTally = make_readout(this, "ebQualifiedTally", "0 Kb");
    ebRejectedTally = make_readout(this, "ebRejectedTally", "0 Kb");
    stGroupsSearched = make_label(this, "stGroupsSearched", "099999", lime_on_black);
    stElapsedTime = make_label(this, "stElapsedTime", "00:00:00", blue_on_yellow);
    // A fixed policy holds each counter to the size its text needs, so the extra width of the
    // boxes goes to the size totals and buttons beside it.
    for (QLabel* counter : {stQualified, stRejected, stGroupsSearched, stElapsedTime})
        counter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Read-outs without a label of their own would take their box's title.
    ebpwStatus->setAccessibleName(tr("Search status"));
    ebpwGroup->setAccessibleName(tr("Folder being searched"));
    ebQualifiedTally->setAccessibleName(tr("Size of the qualified files"));
    ebRejectedTally->setAccessibleName(tr("Size of the rejected files"));

    btnSearchNow = new QPushButton(tr("Search"), this);
    btnSearchNow->setObjectName("btnSearchNow");
    btnSearchNow->setToolTip(tr("Start a search with the definition on the main window."));
    btnSearchNow->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    btnStop = new QPushButton(tr("   Stop   "), this);
    btnStop->setObjectName("btnStop");
    btnStop->setToolTip(tr("Stop the running search."));
    btnStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    btnStop->setEnabled(false);
    btnHideRobot = make_speed_button(this, "btnHideRobot", tr("Hide"));
    btnResetTimer = make_speed_button(this, "btnResetTimer", tr("Timer Reset"));
    btnResetCounters = make_speed_button(this, "btnResetCounters", "");
    btnResetCounters->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnResetCounters->setToolTip(tr("Reset the folder counter."));
    // This button has an icon and no text, so its tooltip has to serve as the name a screen reader
    // speaks.
    btnResetCounters->setAccessibleName(btnResetCounters->toolTip());
    btnResetResults = make_speed_button(this, "btnResetResults", tr("Reset Results"));
    btnHelp = new QPushButton(tr("Help"), this);
    btnHelp->setObjectName("btnHelp");
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

    btnHideRobot->setToolTip(tr("Hide this window; a running search goes on."));
    btnResetTimer->setToolTip(tr("Set the elapsed time back to zero."));
    btnResetResults->setToolTip(tr("Set the counters and size totals back to zero."));
    btnHelp->setToolTip(tr("Show the help for this window."));
    // Their hints show in the status bar too, as the main window's do.
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{btnSearchNow, btnStop, btnHelp, btnHideRobot,
                                                 btnResetTimer, btnResetCounters, btnResetResults})
        button->setStatusTip(button->toolTip());
    // A total of 20 digits, grouped, and its unit fit in the box uncut.
    for (QLineEdit* tally : {ebQualifiedTally, ebRejectedTally})
        tally->setMinimumWidth(
            tally->fontMetrics().horizontalAdvance(FormatByteCount(size_overflow - 1)) +
            tally_padding);

    lbRobotMessages = new QListWidget(this);
    lbRobotMessages->setObjectName("lbRobotMessages");
    lbRobotMessages->setAccessibleName(tr("Search activity"));
    // Lets the list take one row's size for all of them instead of measuring each item. This holds
    // because every row is one line of text in the same font.
    lbRobotMessages->setUniformItemSizes(true);
    QFont mono("monospace");
    // If no family called "monospace" is found, the hint asks for another fixed-pitch font, so the
    // stamps and kind words still line up in columns.
    mono.setStyleHint(QFont::TypeWriter);
    lbRobotMessages->setFont(mono);

    connect(btnSearchNow, &QPushButton::clicked, this, &RunMonitorWindow::btnSearchNowClick);
    connect(btnStop, &QPushButton::clicked, this, &RunMonitorWindow::btnStopClick);
    connect(btnHideRobot, &QToolButton::clicked, this, &RunMonitorWindow::btnHideRobotClick);
    connect(btnResetTimer, &QToolButton::clicked, this, &RunMonitorWindow::btnResetTimerClick);
    connect(btnResetCounters, &QToolButton::clicked, this,
            &RunMonitorWindow::btnResetCountersClick);
    connect(btnResetResults, &QToolButton::clicked, this, &RunMonitorWindow::btnResetResultsClick);
    connect(btnHelp, &QPushButton::clicked, this, &RunMonitorWindow::btnHelpClick);

    // The read-outs and buttons were made as children of the window. Adding them to a layout
    // installed on a group box makes them children of that box, and Qt deletes them with it.
    auto* results = new QGroupBox(tr("Results"), this);
    auto* left = new QGridLayout(results);
    left->addWidget(make_label(results, nullptr, tr("Qualified:")), 0, 0);
    left->addWidget(stQualified, 0, 1);
    left->addWidget(ebQualifiedTally, 0, 2);
    left->addWidget(make_label(results, nullptr, tr("Rejected:")), 1, 0);
    left->addWidget(stRejected, 1, 1);
    left->addWidget(ebRejectedTally, 1, 2);
    left->setColumnStretch(2, 1);

    auto* folders = new QGroupBox(tr("Folders"), this);
    auto* right = new QGridLayout(folders);
    right->addWidget(ebpwStatus, 0, 0, 1, 4);
    right->addWidget(make_label(folders, nullptr, tr("Folders")), 1, 0);
    right->addWidget(stGroupsSearched, 1, 1);
    right->addWidget(btnResetCounters, 1, 2);
    right->addWidget(ebpwGroup, 2, 0, 1, 4);
    right->addWidget(make_label(folders, nullptr, tr("Elapsed Time")), 3, 0);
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
    statusBar = new QStatusBar(this);
    statusBar->setObjectName("StatusBar1");
    statusBar->setAccessibleName(tr("Status bar"));
    statusBar->setSizeGripEnabled(false);
    stRunState = new QLabel(tr("Ready"), statusBar);
    stRunState->setObjectName("stRunState");
    // A permanent widget stays visible at the right while showMessage puts a hint in the bar, so
    // the run state is not covered by the hints of the buttons.
    statusBar->addPermanentWidget(stRunState);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addLayout(bar);
    layout->addWidget(lbRobotMessages, 1);
    layout->addWidget(statusBar);
    resize(720, 420);
    RememberGeometry(this, QStringLiteral("robot"));
    // Tab in reading order: the folder group's buttons row by row, the bar, the log.
    setTabOrder(btnResetCounters, btnHideRobot);
    setTabOrder(btnHideRobot, btnResetTimer);
    setTabOrder(btnResetTimer, btnResetResults);

    display_timer_ = new QTimer(this);
    display_timer_->setObjectName("RoboLogTimer");
    display_timer_->setInterval(tick_ms);
    connect(display_timer_, &QTimer::timeout, this, &RunMonitorWindow::refreshDisplay);
    // The timer starts with the window and is not tied to its being visible. Lines are thus taken
    // over while the window is hidden too, and the pending lists do not grow for the length of a
    // run.
    display_timer_->start();

    // Comes last because it writes to the labels and read-outs made above; it replaces their
    // starting texts with zeros and rulers.
    ResetDisplay();
}

// Leaves the session in the destructor's body, while messagesLock_ and the pending lists that the
// receiver calls use still exist.
RunMonitorWindow::~RunMonitorWindow() {
    session_.remove_receiver(this);
}

// What a line shows in the list: its stamp (the text before the separator)
// and a word for its kind; a file line adds the file's name. A plain line of
// a run (the count line) is not shown, unless it tells of something that
// could not be searched or of a run log that could not be written; a line
// read back from text is shown whole.
bool RunMonitorWindow::shown_text(MessageKind kind, std::string_view text, const Node* node,
                                  bool typed, std::string& out) {
    // A text without a separator counts as all stamp. Otherwise only the part before the first
    // separator is kept, and the kind's word and file name are added behind it.
    const std::size_t cut = text.find(message_separator);
    const std::string_view tag = cut == std::string_view::npos ? text : text.substr(0, cut);
    out.assign(tag);
    switch (kind) {
    case MessageKind::qualified:
        out += " + Qualified ";
        out += node ? node->name().c_str() : "";
        return true;
    case MessageKind::rejected:
        out += " ! Rejected  ";
        out += node ? node->name().c_str() : "";
        return true;
    case MessageKind::activated:
        out += " = START RUN ";
        return true;
    case MessageKind::deactivated:
        out += " = STOP RUN ";
        return true;
    case MessageKind::aborted:
        out += " = ABORTED  ";
        return true;
    case MessageKind::terminated:
        out += " = USER ABORT ";
        return true;
    case MessageKind::not_searched:
    case MessageKind::log_failed:
        return true;
    // Other kinds depend on where the line came from: AddMessages passes typed as true and the
    // line is left out, while AddMessage and HandleMessage pass false and it is kept.
    default:
        return !typed;
    }
}

// Called with messagesLock_ held.
void RunMonitorWindow::post_event(MessageKind kind, std::string_view text, const Node* node,
                                  bool typed) {
    if (!shown_text(kind, text, node, typed, scratch_))
        return;
    // Starts with size 0 and no folder, which is what remains for a line that is not about a file
    // or has no node. handle_event then gets a null folder.
    Event event{kind, 0, no_folder};
    // Size and folder are stored now because the node belongs to the caller, while the event is
    // handled later on the window thread.
    if (node && (kind == MessageKind::qualified || kind == MessageKind::rejected)) {
        event.size = node->size();
        // A folder is kept once for the run of lines found in it.
        if (pendingFolders_.empty() || node->path() != lastPostedFolder_) {
            // The empty test matters after the window thread has taken the lists:
            // lastPostedFolder_ may still match, but the new batch has no entry for it yet. Only
            // neighbouring lines share an entry: folders A, A, B, A are stored as A, B, A and the
            // events get 0, 0, 1, 2.
            lastPostedFolder_ = node->path();
            pendingFolders_.append(
                std::string_view(lastPostedFolder_.c_str(), lastPostedFolder_.length()));
        }
        event.folder = static_cast<uint32_t>(pendingFolders_.count() - 1);
    }
    // Exactly one text goes in for each event, so both have the same position in their lists;
    // handle_waiting_lines relies on that to pair them. scratch_ is reused for the next line.
    pendingTexts_.append(std::string_view(scratch_));
    pendingEvents_.push_back(event);
}

void RunMonitorWindow::AddMessage(const zstring& line) {
    // A line that comes as text alone is read back once, here.
    ActivityMessage message;
    // Parsing is done before the lock is taken, so other threads and the window are not held up by
    // it. A line that cannot be read is dropped.
    const bool read = from_text(message, line) != 0;
    std::lock_guard<std::mutex> hold(messagesLock_);
    if (read)
        post_event(message.kind(), std::string_view(line.c_str(), line.length()), &message.node(),
                   false);
}

void RunMonitorWindow::AddResult(const NodeResult&) {
    // Found files are the results page's; this window counts them from the
    // lines.
}

// One lock covers the whole batch, so its lines stay together in the order given, with none from
// another thread in between. The lines are marked as typed, which keeps plain ones out of the log.
void RunMonitorWindow::AddMessages(const Line* lines, std::size_t count) {
    std::lock_guard<std::mutex> hold(messagesLock_);
    for (std::size_t i = 0; i < count; ++i)
        post_event(lines[i].kind, std::string_view(lines[i].text, lines[i].length), lines[i].record,
                   true);
}

// May be called from any thread. Widgets belong to the window thread, so from elsewhere the change
// is queued to it; with this as the context object, Qt drops the call if the window is gone by
// then.
void RunMonitorWindow::RunStarted() {
    auto running = [this] {
        btnStop->setEnabled(true);
        btnSearchNow->setEnabled(false);
        stRunState->setText(tr("Searching..."));
    };
    if (QThread::currentThread() == thread())
        running();
    else
        QMetaObject::invokeMethod(this, running, Qt::QueuedConnection);
}

void RunMonitorWindow::RunEnded(bool stopped_by_user) {
    // A run the user stopped ends as one that finished does; its own line
    // after the end tells them apart in the status and the log.
    if (stopped_by_user) {
        char stamp[64];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // The reentrant form writes to a local struct, where plain localtime would share one
        // static buffer with other threads.
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%m/%d/%y  %H:%M:%S    ", &local);
        std::lock_guard<std::mutex> hold(messagesLock_);
        // Posted before the lambda is queued, so the line is already waiting when
        // handle_waiting_lines runs there. It takes the same path as the run's own lines and so
        // comes after those posted earlier.
        post_event(MessageKind::terminated, stamp, nullptr, true);
    }
    QMetaObject::invokeMethod(
        this,
        [this, stopped_by_user] {
            // The run's last lines and counts now, not at the next tick.
            handle_waiting_lines();
            stRunState->setText(stopped_by_user ? tr("Search stopped") : tr("Search finished"));
            if (!stopped_by_user) {
                hide();
                return;
            }
            btnStop->setEnabled(false);
            btnSearchNow->setEnabled(true);
        },
        Qt::QueuedConnection);
}

void RunMonitorWindow::ShowRunMessage(const zstring& text, const zstring& caption,
                                      MessageIcon icon) {
    // Converted before the lambda is made: a queued call runs after this method has returned, when
    // the caller's strings may no longer exist. The lambda holds its own copies.
    const QString message = shown(text);
    const QString title = shown(caption);
    const QMessageBox::Icon box_icon =
        icon == MessageIcon::error ? QMessageBox::Critical : QMessageBox::Information;
    auto show = [message, title, box_icon, this] {
        // The dialog belongs to the parent window if there is one, since this window may be hidden
        // when the message comes.
        ShowMessage(parentWidget() ? parentWidget() : this, message, title, box_icon);
    };
    if (QThread::currentThread() == thread())
        show();
    else
        QMetaObject::invokeMethod(this, show, Qt::QueuedConnection);
}

// Counts lines not yet posted to the window thread's batch plus those of the batch still to be
// handled: 40 pending and 1000 taken with takenPos_ at 256 give 784 + 40 = 824. Call it on the
// window thread, which alone changes the taken lists, and without messagesLock_ held, as the mutex
// cannot be locked twice by one thread.
std::size_t RunMonitorWindow::pendingCount() {
    std::lock_guard<std::mutex> hold(messagesLock_);
    return pendingEvents_.size() + (takenEvents_.size() - takenPos_);
}

void RunMonitorWindow::btnSearchNowClick() {
    // The session is asked rather than the button's state, because the button is only brought in
    // line by queued calls and the timer and may lag behind the run.
    if (session_.is_running()) {
        ShowMessage(this, tr("Please wait for present search operation to terminate."),
                    global::app_title, QMessageBox::NoIcon);
        return;
    }
    // The main window owns the definition: it builds the filter and starts
    // the run in the session, which tells this window through RunStarted.
    emit searchRequested();
}

void RunMonitorWindow::btnStopClick() {
    session_.stop();
    // The clock is stopped at the click, without waiting for the run to wind down. The run's
    // closing line calls StopClock once more when it is handled.
    StopClock();
}

void RunMonitorWindow::btnHideRobotClick() {
    hide();
}

void RunMonitorWindow::btnResetTimerClick() {
    // Only the starting point moves, so a clock that is running counts on from zero. The rulers
    // are left in the pending texts and appear at the next flush_display.
    startTime_ = std::time(nullptr);
    stElapsedTime->setText(tr("00:00:00"));
    pendingStatus_ = ruler();
    pendingFolder_ = ruler();
}

void RunMonitorWindow::btnResetCountersClick() {
    // shownFolder_ is left alone, so the folder now on display is not counted again; the count
    // goes up with the next line from a different one.
    folderCount_ = 0;
    stGroupsSearched->setText(tr("000000"));
    forget_shown(shownFolders_);
}

void RunMonitorWindow::btnResetResultsClick() {
    ResetDisplay();
}

void RunMonitorWindow::btnHelpClick() {
    ShowHelp(help_context);
}

// Sets the counters, totals and their labels together, so that neither shows a value the other has
// lost. The log's rows and the lines still waiting are not touched; waiting lines are counted from
// zero when they are handled.
void RunMonitorWindow::ResetDisplay() {
    stQualified->setText(tr("000000"));
    stRejected->setText(tr("000000"));
    stGroupsSearched->setText(tr("000000"));
    ebpwGroup->setText(shown(ruler()));
    // Kept in step with the label. With the ruler here, the first file line after the reset has a
    // different folder and raises the count to 1.
    shownFolder_ = ruler();
    ebpwStatus->setText(shown(ruler()));
    stElapsedTime->setText(tr("00:00:00"));
    rejectedCount_ = 0;
    qualifiedCount_ = 0;
    folderCount_ = 0;
    rejectedBytes_ = 0;
    qualifiedBytes_ = 0;
    ebQualifiedTally->setText(tr("0"));
    ebRejectedTally->setText(tr("0"));
    forget_shown(shownRejected_);
    forget_shown(shownQualified_);
    forget_shown(shownFolders_);
}

// After a reset the labels no longer show the value last written to them. A
// value that was not 0 is forgotten, so the next tick writes the counter
// again even when it climbs back to that same value (which would otherwise
// leave "000000" under a count that is not 0); a 0 stays, as the label
// already shows it.
void RunMonitorWindow::forget_shown(uint32_t& shown) {
    if (shown != 0)
        shown = never_shown;
}

bool RunMonitorWindow::event(QEvent* event) {
    // A window that is not a main window shows its hints itself.
    if (event->type() == QEvent::StatusTip) {
        // The cast holds because the type was tested above. An empty tip, sent when the pointer
        // leaves a button, clears the bar, and returning true keeps the event from going on to the
        // parent window.
        statusBar->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QWidget::event(event);
}

void RunMonitorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Brings the time, buttons and log up to date as the window appears, instead of up to one tick
    // later.
    refreshDisplay();
}

// The timer's tick, also run when the window is shown. It asks the session for the run's state, so
// the buttons come right even if no start or end call has reached them yet, and they are only
// touched when the state differs.
void RunMonitorWindow::refreshDisplay() {
    const bool running = session_.is_running();
    if (btnStop->isEnabled() && !running) {
        btnStop->setEnabled(false);
        btnSearchNow->setEnabled(true);
    } else if (!btnStop->isEnabled() && running) {
        btnStop->setEnabled(true);
        btnSearchNow->setEnabled(false);
    }
    if (!clockStopped_) {
        const long long s = static_cast<long long>(std::time(nullptr) - startTime_);
        // For 3725 seconds this gives 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5, so
        // "01:02:05". The hours are not wrapped at a day; from 100 on they simply take a third
        // digit.
        stElapsedTime->setText(
            QString::asprintf("%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60));
    }
    handle_waiting_lines();
}

// One slice: lines in arrival order until the budget is spent; what is left
// waits for the next slice, which is queued at once.
void RunMonitorWindow::handle_waiting_lines() {
    QElapsedTimer clock;
    clock.start();
    bool more = false;
    for (;;) {
        // A new batch is taken only when the last one is used up, which keeps the order of
        // arrival. The taken lists are emptied first, so the swap hands an empty vector back to
        // the posting threads.
        if (takenPos_ == takenEvents_.size()) {
            takenEvents_.clear();
            takenTexts_.clear();
            takenFolders_.clear();
            takenPos_ = 0;
            // Events, texts and folders must change hands under one lock, because the events refer
            // to the other two by position. The lock ends with this block, so posting threads are
            // not blocked while lines are handled.
            std::lock_guard<std::mutex> hold(messagesLock_);
            takenEvents_.swap(pendingEvents_);
            takenTexts_.take_all(pendingTexts_);
            takenFolders_.take_all(pendingFolders_);
        }
        if (takenEvents_.empty())
            break;
        unsigned handled = 0;
        while (takenPos_ < takenEvents_.size()) {
            // The position moves on before the line is handled, so a later slice starts with the
            // next line and none is counted twice.
            const std::size_t i = takenPos_++;
            const Event& event = takenEvents_[i];
            handle_event(event.kind, takenTexts_.c_str(static_cast<unsigned>(i)), event.size,
                         event.folder == no_folder ? nullptr : takenFolders_.c_str(event.folder));
            if (++handled % lines_between_clock_checks == 0 && clock.elapsed() >= slice_budget_ms)
                break;
        }
        if (takenPos_ < takenEvents_.size() || clock.elapsed() >= slice_budget_ms) {
            // When the batch is done but the time is used up, only lines posted meanwhile call for
            // another slice. Reading the count takes the lock, which is free again here.
            more = takenPos_ < takenEvents_.size() || pendingCount() > 0;
            break;
        }
    }
    flush_display();
    // The timer's tick can also come here between two slices. The flag keeps at most one catch-up
    // call queued; it is cleared before that call handles lines, so the call can queue the next.
    if (more && !catchUpQueued_) {
        catchUpQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            catchUpQueued_ = false;
            handle_waiting_lines();
        });
    }
}

// Handles one line at once, past the pending lists and therefore ahead of lines waiting there. It
// writes to widgets, so it belongs on the window thread. A line that cannot be read, or that
// shown_text leaves out, changes nothing.
void RunMonitorWindow::HandleMessage(const zstring& line) {
    ActivityMessage message;
    std::string text;
    if (from_text(message, line) &&
        shown_text(message.kind(), std::string_view(line.c_str(), line.length()), &message.node(),
                   false, text))
        handle_event(message.kind(), text.c_str(), message.node().size(),
                     message.node().path().c_str());
    flush_display();
}

// Adds without wrapping round. Once a sum does not fit, the total becomes size_overflow and stays
// so: 2^64 - 10 plus 20 would wrap to 10, but gives the marker, and later sizes leave it there
// until a reset.
void RunMonitorWindow::add_size(uint64_t& total, uint64_t size) {
    uint64_t sum = 0;
    if (total == size_overflow || __builtin_add_overflow(total, size, &sum))
        total = size_overflow;
    else
        total = sum;
}

// Counts changes of folder, not different folders: files from A, B and A again make 3. A null
// folder, from a line without one, is passed over. The label waits for flush_display, so many
// folders in one slice cost one update.
void RunMonitorWindow::folder_check(const char* folder) {
    if (!folder || shownFolder_ == folder)
        return;
    ++folderCount_;
    shownFolder_ = folder;
    folderShownChanged_ = true;
}

// Changes only counters and pending texts, and leaves the read-outs and the list to flush_display.
// A slice of many lines thus redraws once, and of several status words the last one wins.
void RunMonitorWindow::handle_event(MessageKind kind, const char* text, uint64_t size,
                                    const char* folder) {
    switch (kind) {
    case MessageKind::qualified:
        pendingStatus_ = QT_TR_NOOP("Matching...");
        ++qualifiedCount_;
        add_size(qualifiedBytes_, size);
        folder_check(folder);
        break;
    case MessageKind::rejected:
        pendingStatus_ = QT_TR_NOOP("Rejecting...");
        ++rejectedCount_;
        add_size(rejectedBytes_, size);
        folder_check(folder);
        break;
    case MessageKind::activated:
        pendingStatus_ = QT_TR_NOOP("Activated...");
        // A new run sets only the folder count and the starting time anew. The qualified and
        // rejected counts and sizes go on adding up over runs until ResetDisplay.
        folderCount_ = 0;
        startTime_ = std::time(nullptr);
        pendingFolder_ = ruler();
        StartClock();
        break;
    case MessageKind::deactivated:
        pendingStatus_ = QT_TR_NOOP("[ DONE ]");
        pendingFolder_ = ruler();
        StopClock();
        break;
    case MessageKind::aborted:
        pendingStatus_ = QT_TR_NOOP(">> ABORTED <<");
        pendingFolder_ = ruler();
        StopClock();
        break;
    case MessageKind::terminated:
        pendingStatus_ = QT_TR_NOOP(">> HALTED <<");
        pendingFolder_ = ruler();
        StopClock();
        break;
    default:
        break;
    }
    newLines_.push_back(zstring(text));
    // With 400 lines in one slice, only the last 150 are still here at the end. All 400 have been
    // counted above, so dropping the older texts loses nothing from the totals.
    if (newLines_.size() > static_cast<std::size_t>(shown_lines))
        newLines_.pop_front();
}

// Puts what the handled lines changed on screen: the folder, the newest lines
// on top (the list keeps 150), then the pending texts and the counters.
void RunMonitorWindow::flush_display() {
    // Done before the pending folder text below, so a ruler set in the same slice, as at the end
    // of a run, replaces the last folder.
    if (folderShownChanged_) {
        ebpwGroup->setText(shown(shownFolder_));
        folderShownChanged_ = false;
    }
    if (!newLines_.empty()) {
        QStringList top;
        top.reserve(static_cast<int>(newLines_.size()));
        // Walked from the newest back, because the block goes in at the top of the list: lines a,
        // b, c arrive in that order and appear as c, b, a above the older rows.
        for (auto it = newLines_.rbegin(); it != newLines_.rend(); ++it)
            top << shown(*it);
        newLines_.clear();
        // Painting is held off while rows are added and removed, so the list is drawn once with
        // the final rows.
        lbRobotMessages->setUpdatesEnabled(false);
        lbRobotMessages->insertItems(0, top);
        // Rows count from 0, so row 150 is the first one too many. With 150 rows and 3 new ones,
        // it is removed three times. takeItem hands the item over to the caller, so it has to be
        // deleted here.
        while (lbRobotMessages->count() > shown_lines)
            delete lbRobotMessages->takeItem(shown_lines);
        lbRobotMessages->setUpdatesEnabled(true);
    }
    if (!pendingFolder_.empty()) {
        ebpwGroup->setText(shown(pendingFolder_));
        // The ruler is now what the label shows, so the next file line counts its folder even if
        // it is the one shown before.
        shownFolder_ = pendingFolder_;
        pendingFolder_ = "";
    }
    if (!pendingStatus_.empty()) {
        // The run's status words are marked where they are set; the ruler has
        // no translation and keeps its bytes.
        const QString translated = tr(pendingStatus_.c_str());
        ebpwStatus->setText(translated == QString::fromUtf8(pendingStatus_.c_str())
                                ? shown(pendingStatus_)
                                : translated);
        pendingStatus_ = "";
    }
    auto tally = [](uint64_t total) {
        return total == size_overflow ? QString("(size overflow)") : FormatByteCount(total);
    };
    // The size is written along with the count, which is enough because handle_event never changes
    // one without the other; even an empty file raises the count.
    if (rejectedCount_ != shownRejected_) {
        shownRejected_ = rejectedCount_;
        // Pads to six digits, so 42 shows as "000042"; a count of a million or more is not cut but
        // takes more digits.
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
