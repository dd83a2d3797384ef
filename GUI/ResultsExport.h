// SPDX-License-Identifier: MIT
// ResultsExport: "Export Results ..." (aSrExport) writes the found files the
// results page shows as a table, for spreadsheets and scripts: CSV or
// tab-separated text, as the save dialog's file type (or the name's
// extension) says, with the columns Path, Name, Folder, Size, Modified, Type
// and Found order (output/ResultTable.h). It takes the rows as the page shows
// them, after its filter box and in its sort order; when several rows are
// selected, only those. Unlike "Save Results ..." it needs no selected line.
// The file is replaced in one step; a failure is reported as a failed
// search-file save is. Window thread only.
#pragma once

#include <QList>
#include <QObject>

#include "output/ResultTable.h"

class QAction;
class QTableView;
class QWidget;
class ResultsModel;

class ResultsExport : public QObject {
    Q_OBJECT
public:
    // `owner` owns the dialogs; the view shows the model.
    ResultsExport(QWidget* owner, QTableView* view, ResultsModel* model);

    QAction* aSrExport = nullptr;

    // The rows an export takes: the selected ones when there are several,
    // else every row shown; in the order shown.
    QList<int> RowsToExport() const;
    // Writes the rows of the model to the file; false with the errno value
    // in `error` when it could not be written (the old file then stays).
    static bool WriteTable(const ResultsModel& model, const QList<int>& rows, TableForm form,
                           const zstring& file, int* error = nullptr);

public slots:
    void aSrExportExecute();

private:
    QWidget* owner_;
    QTableView* view_;
    ResultsModel* model_;
};
