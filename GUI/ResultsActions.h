// SPDX-License-Identifier: MIT
// ResultsActions: what the user does with the selected found files beyond
// opening them: show them in the file manager, copy their paths or names,
// drag them out, take them off the list, move them to the trash, ask why one
// was found. The actions carry their object names and standard shortcuts;
// the results page puts them in its menus. Every message goes through the
// dialog seam and every hand-over to the desktop through the desktop seam.
// Window thread only.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "GUI/ResultsModel.h"

class QAction;
class QMimeData;
class QSettings;
class QTableView;
class QWidget;

// "1 byte", "12,345 bytes".
QString FormatByteCount(uint64_t bytes);
// A size as a file manager shows it: bytes below 1 KiB, else one decimal of
// KiB, MiB, GiB or TiB.
QString FormatSize(uint64_t bytes);
// The paths as text/uri-list, as x-special/gnome-copied-files (so a file
// manager pastes the files) and as text/plain, one path a line.
QMimeData* PathsMimeData(const QList<QByteArray>& paths);
// The settings of the windows, in the program's setup folder beside its
// setup file.
QSettings& WindowSettings();

class ResultsActions : public QObject {
    Q_OBJECT
public:
    // `owner` owns the message boxes; the view shows the model.
    ResultsActions(QWidget* owner, QTableView* view, ResultsModel* model);

    QAction* aSrOpenFolder = nullptr;
    QAction* aSrCopyPath = nullptr;
    QAction* aSrCopyName = nullptr;
    QAction* aSrTrash = nullptr;
    QAction* aSrExplain = nullptr;
    // Puts the lines last omitted back (Ctrl+Z); enabled while there are any.
    QAction* aSrUndoOmit = nullptr;

    // The selected rows in the order shown, and their paths.
    QList<int> SelectedRows() const;
    QList<QByteArray> SelectedPaths() const;

    // Called after lines have left the list, so the page can update its count.
    void setOnRemoved(std::function<void()> removed) { removed_ = std::move(removed); }
    // Called with the path of the file to explain.
    void setOnExplain(std::function<void(const QByteArray&)> explain) {
        explain_ = std::move(explain);
    }

public slots:
    void aSrOpenFolderExecute();
    void aSrCopyPathExecute();
    void aSrCopyNameExecute();
    void aSrOmitExecute();
    void aSrTrashExecute();
    void aSrExplainExecute();
    void aSrUndoOmitExecute();
    // The list was emptied or filled anew: no omission can be undone.
    void ForgetOmitted();

private:
    // Takes the selected lines off the list; those omitted by the user can
    // be put back, those trashed not.
    void RemoveSelected(bool undoable);

    QWidget* owner_;
    QTableView* view_;
    ResultsModel* model_;
    std::function<void()> removed_;
    std::function<void(const QByteArray&)> explain_;
    // Each Omit's lines, the newest last.
    std::vector<ResultsModel::Removed> omitted_;
};
