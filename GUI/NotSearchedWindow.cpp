// SPDX-License-Identifier: MIT
#include "GUI/NotSearchedWindow.h"
#include "GUI/WindowGeometry.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/ActivityMessage.h"
#include "engine/RunReceiver.h"
#include "engine/SearchSession.h"

namespace {

// Collects the paths a run could not search and lists them with their reasons. The session calls a
// Feed, which filters the run's lines into a pending list under a mutex. A timer on the window's
// side calls Drain, which takes that list in one swap, fills the list widget and announces the new
// count. A run start travels the same way, as a flag beside the pending entries, so no widget is
// touched from the receiver's calls.
constexpr int drain_ms = 250;
constexpr int path_role = Qt::UserRole;

// The count in the locale's form of numbers.
QString count_text(int n) {
    // Zero gets a sentence of its own, without a number; 1 takes the singular text and 2 or more
    // the plural.
    if (n == 0)
        return QCoreApplication::translate("NotSearchedWindow", "Everything was searched.");
    return (n == 1 ? QCoreApplication::translate("NotSearchedWindow",
                                                 "%1 folder or file could not be searched:")
                   : QCoreApplication::translate("NotSearchedWindow",
                                                 "%1 folders or files could not be searched:"))
        .arg(QLocale().toString(n));
}

} // namespace

class NotSearchedWindow::Feed final : public RunReceiver {
public:
    // Holds copies of the text, so an entry does not depend on the line's pointers once
    // AddMessages has returned.
    struct Entry {
        std::string path;
        std::string reason;
    };

    void AddMessage(const zstring&) override {}
    void AddResult(const NodeResult&) override {}
    // Keeps only not-searched lines that have a path; a null reason becomes an empty one. One lock
    // covers the whole batch, so take sees all of it or none.
    void AddMessages(const Line* lines, std::size_t count) override {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < count; ++i)
            if (lines[i].kind == MessageKind::not_searched && lines[i].path)
                pending_.push_back({lines[i].path, lines[i].reason ? lines[i].reason : ""});
    }
    // Drops entries of the previous run that were not drained yet. The flag is set under the same
    // lock, so entries pending beside it belong to the new run.
    void RunStarted() override {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.clear();
        restarted_ = true;
    }
    void RunEnded(bool) override {}
    void ShowRunMessage(const zstring&, const zstring&, MessageIcon) override {}
    bool ShowsMessages() const override { return false; }

    // What came since the last call, and whether a run started in between.
    bool take(std::vector<Entry>& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        out.swap(pending_);
        pending_.clear();
        // Reading the flag resets it, so each restart clears the window's list once. If two
        // entries wait, a run starts and one more arrives, take returns true with just that one.
        return std::exchange(restarted_, false);
    }

private:
    std::mutex mutex_;
    std::vector<Entry> pending_; // guarded by mutex_
    bool restarted_ = false;     // guarded by mutex_
};

NotSearchedWindow::NotSearchedWindow(SearchSession& session, QWidget* parent)
    : QDialog(parent), session_(session), feed_(std::make_unique<Feed>()) {
    setObjectName("NotSearchedForm");
    setWindowTitle(tr("Not searched"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    stNotSearchedCount = new QLabel(count_text(0), this);
    stNotSearchedCount->setObjectName("stNotSearchedCount");
    lbNotSearched = new QListWidget(this);
    lbNotSearched->setObjectName("lbNotSearched");
    lbNotSearched->setAccessibleName(tr("Not searched"));
    lbNotSearched->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbNotSearched->setUniformItemSizes(true);
    btnCopyNotSearched = new QPushButton(tr("&Copy"), this);
    btnCopyNotSearched->setObjectName("btnCopyNotSearched");
    btnCopyNotSearched->setToolTip(tr("Copy the list as text"));
    btnClose = new QPushButton(tr("Close"), this);
    btnClose->setObjectName("btnClose");
    // Keeps Enter from pressing one of these buttons, which a QDialog would otherwise allow.
    for (QPushButton* b : {btnCopyNotSearched, btnClose})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCopyNotSearched);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stNotSearchedCount);
    layout->addWidget(lbNotSearched, 1);
    layout->addLayout(buttons);
    resize(560, 300);
    RememberGeometry(this, QStringLiteral("not-searched"));

    connect(btnCopyNotSearched, &QPushButton::clicked, this,
            &NotSearchedWindow::btnCopyNotSearchedClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    timer_ = new QTimer(this);
    timer_->setInterval(drain_ms);
    connect(timer_, &QTimer::timeout, this, &NotSearchedWindow::Drain);
    timer_->start();
    // Registered last, when the widgets and the timer are in place.
    session_.add_receiver(feed_.get());
}

// The body runs before the members are destroyed, so the session lets go of the feed while it
// still exists. The session must outlive this window.
NotSearchedWindow::~NotSearchedWindow() {
    session_.remove_receiver(feed_.get());
}

int NotSearchedWindow::count() const {
    return lbNotSearched->count();
}

// A row outside the list gives an empty array.
QByteArray NotSearchedWindow::PathOfEntry(int row) const {
    const QListWidgetItem* item = lbNotSearched->item(row);
    return item ? item->data(path_role).toByteArray() : QByteArray();
}

void NotSearchedWindow::ShowList() {
    // Draining first shows what is pending now instead of at the next tick, up to 250 ms later.
    Drain();
    show();
    raise();
    activateWindow();
}

void NotSearchedWindow::Drain() {
    std::vector<Feed::Entry> entries;
    const bool restarted = feed_->take(entries);
    // A restart without entries must still go on, to clear the old run's rows and report a count
    // of 0.
    if (!restarted && entries.empty())
        return;
    if (restarted)
        lbNotSearched->clear();
    for (const Feed::Entry& e : entries) {
        const QByteArray path(e.path.data(), static_cast<int>(e.path.size()));
        // Shown decoded; the bytes stay with the entry, so a name that is not
        // valid UTF-8 is still copied as it is.
        auto* item = new QListWidgetItem(QFile::decodeName(path) + QStringLiteral(": ") +
                                         QString::fromLocal8Bit(e.reason.c_str()));
        item->setData(path_role, path);
        lbNotSearched->addItem(item);
    }
    stNotSearchedCount->setText(count_text(count()));
    emit countChanged(count());
}

// Copies every row, whatever is selected.
void NotSearchedWindow::btnCopyNotSearchedClick() {
    QStringList lines;
    for (int i = 0; i < lbNotSearched->count(); ++i)
        lines << lbNotSearched->item(i)->text();
    // join puts newlines only between rows; the extra one ends the last row. An empty list gives
    // empty text.
    QApplication::clipboard()->setText(lines.join('\n') + (lines.isEmpty() ? "" : "\n"));
}
