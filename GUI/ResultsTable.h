// SPDX-License-Identifier: MIT
// ResultsTable: the table of found files on the results page (lbLocalFiles).
// A header click sorts by that column and a second click reverses; the
// "Found order" column brings the walk order back. Rows are selected whole
// and many at a time; Enter and a double click ask to open the selected files;
// the selection drags out as file addresses and paths. The columns' widths
// and order are kept in the window settings.
//
// ResultsCountText gives the line above the table (stResultsCount) for the
// state of the list and of the last run. Window thread only.
#pragma once

#include <QString>
#include <QTableView>

class ResultsModel;

class ResultsTable : public QTableView {
    Q_OBJECT
public:
    explicit ResultsTable(QWidget* parent = nullptr);
    ResultsModel* results() const { return model_; }

    // Sorts by the column as a click on its title does (the title shows it).
    void SortBy(int column, Qt::SortOrder order);
    // Writes the columns' widths, order and sort to the window settings.
    void SaveLayout() const;
    void RestoreLayout();
    // What a selection event names to assistive technology: the accessible
    // table's child number of a cell (its header row and column count), and
    // the first cell of a selection in the order QItemSelection::indexes
    // lists them.
    int AccessibleChildOf(const QModelIndex& cell) const;
    static QModelIndex FirstCell(const QItemSelection& selection);

signals:
    // Enter or a double click on a row.
    void openRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tells assistive technology of the first cell selected and deselected,
    // as the table view does, without listing every cell of the selection.
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    ResultsModel* model_;
};

struct ResultsCountState {
    unsigned shown = 0;    // rows passing the filter
    unsigned total = 0;    // rows held
    bool filtered = false; // the filter box holds text
    bool ran = false;      // a run filled the list (false before the first)
    bool running = false;  // the run still goes on
    bool stopped = false;  // the user stopped it
    double seconds = 0;    // how long it took
};

// "12,345 files found in 1.2 s", "... (stopped)", "No files found.",
// "N of M files". What could not be searched has a line of its own beside it.
QString ResultsCountText(const ResultsCountState& state);
