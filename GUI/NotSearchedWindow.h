// SPDX-License-Identifier: MIT
// NotSearchedWindow: the list of what the last run could not search (roots
// that do not exist or are no folder, folders that could not be listed, files
// that could not be opened or read), each with the system's reason, in the
// order the walk met them. The results page shows its count with a link that
// opens it (ShowList); it is not modal. It takes the run's lines itself: a
// receiver of its own, registered with the session, keeps the not-searched
// lines in a guarded pending list that a timer of this window drains; a new
// run empties the list.
//
// Thread rules: the receiver is called on the run's consumer thread; the
// window and its list are the window thread's.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class SearchSession;

class NotSearchedWindow : public QDialog {
    Q_OBJECT
public:
    explicit NotSearchedWindow(SearchSession& session, QWidget* parent = nullptr);
    ~NotSearchedWindow() override;

    QLabel* stNotSearchedCount;
    QListWidget* lbNotSearched;
    QPushButton* btnCopyNotSearched;
    QPushButton* btnClose;

    // Entries of the last run so far.
    int count() const;
    // The entry's path as the file system's bytes.
    QByteArray PathOfEntry(int row) const;

public slots:
    // Shows the list (not modal) and brings it to the front.
    void ShowList();
    // Takes what the run has delivered since the last tick.
    void Drain();
    // Copies the list as text, one "PATH: REASON" per line.
    void btnCopyNotSearchedClick();

signals:
    // The number of entries changed (a run started, or more came).
    void countChanged(int count);

private:
    class Feed;
    SearchSession& session_;
    std::unique_ptr<Feed> feed_;
    QTimer* timer_;
};
