// SPDX-License-Identifier: MIT
#include "GUI/ResultsTable.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <utility>

#include "GUI/ResultsActions.h"
#include "GUI/ResultsModel.h"
#include "core/zstring.h"

namespace {

constexpr const char* layout_key = "results/columns";

// Counts in the locale's form of numbers; the C locale keeps the program's
// own form, with "," every three digits.
QString grouped(unsigned n) {
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QString::fromLatin1(group_digits(static_cast<uint64_t>(n)).c_str());
    return locale.toString(n);
}

QString seconds_text(double seconds) {
    const QLocale locale;
    return locale.language() == QLocale::C ? QString::number(seconds, 'f', 1)
                                           : locale.toString(seconds, 'f', 1);
}

// one and many hold "%1" for the count.
QString count_of(unsigned n, const char* one, const char* many) {
    return QCoreApplication::translate("ResultsTable", n == 1 ? one : many).arg(grouped(n));
}

} // namespace

ResultsTable::ResultsTable(QWidget* parent) : QTableView(parent), model_(new ResultsModel(this)) {
    setObjectName("lbLocalFiles");
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setTextElideMode(Qt::ElideMiddle);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // Rows of one fixed height: the table places a million of them without
    // measuring any.
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* columns = horizontalHeader();
    columns->setSectionsMovable(true);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setSortIndicator(ResultsModel::col_found, Qt::AscendingOrder);
    columns->resizeSection(ResultsModel::col_name, 220);
    columns->resizeSection(ResultsModel::col_folder, 300);
    columns->resizeSection(ResultsModel::col_size, 80);
    columns->resizeSection(ResultsModel::col_modified, 140);
    columns->resizeSection(ResultsModel::col_type, 220);
    columns->resizeSection(ResultsModel::col_found, 0);
    // The table sorts through SortBy, not the view's own sorting, so that a
    // sort of a wholly selected table need not carry a million selected rows
    // through it one by one.
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(true);
    connect(columns, &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { SortBy(column, order); });
    // Each at least as wide as its title and the sort mark, in any language.
    for (int column = 0; column < model_->columnCount(); ++column)
        columns->resizeSection(
            column, std::max(columns->sectionSize(column), columns->sectionSizeHint(column)));
    RestoreLayout();
    // The folder takes what the window gives beyond the other columns, so a
    // wide window shows long folders instead of an empty strip.
    columns->setSectionResizeMode(ResultsModel::col_folder, QHeaderView::Stretch);
    connect(this, &QTableView::doubleClicked, this, &ResultsTable::openRequested);
    connect(columns, &QHeaderView::sectionResized, this, [this] { SaveLayout(); });
    connect(columns, &QHeaderView::sectionMoved, this, [this] { SaveLayout(); });
}

void ResultsTable::SortBy(int column, Qt::SortOrder order) {
    QHeaderView* columns = horizontalHeader();
    if (columns->sortIndicatorSection() != column || columns->sortIndicatorOrder() != order)
        columns->setSortIndicator(column, order); // comes back here through its signal
    if (model_->sort_column() == column && model_->sort_order() == order)
        return;
    const QItemSelection selected = selectionModel()->selection();
    const bool all = model_->rowCount() > 0 && selected.size() == 1 &&
                     selected.first().top() == 0 &&
                     selected.first().bottom() == model_->rowCount() - 1;
    if (all)
        selectionModel()->clearSelection();
    model_->sort(column, order);
    if (all)
        selectAll();
    SaveLayout();
}

void ResultsTable::SaveLayout() const {
    WindowSettings().setValue(layout_key, horizontalHeader()->saveState());
}

void ResultsTable::RestoreLayout() {
    const QByteArray state = WindowSettings().value(layout_key).toByteArray();
    if (!state.isEmpty())
        horizontalHeader()->restoreState(state);
}

// The top left of the first range that holds a cell: every cell of the
// table can be selected.
QModelIndex ResultsTable::FirstCell(const QItemSelection& selection) {
    for (const QItemSelectionRange& range : selection)
        if (range.isValid() && !range.isEmpty())
            return range.topLeft();
    return QModelIndex();
}

int ResultsTable::AccessibleChildOf(const QModelIndex& cell) const {
    const int header_row = horizontalHeader() ? 1 : 0;
    const int header_column = verticalHeader() ? 1 : 0;
    return (cell.row() + header_row) * (model()->columnCount() + header_column) + cell.column() +
           header_column;
}

void ResultsTable::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    // QTableView's own lists every cell of both selections to name the first
    // one: with the accessibility bridge on, selecting all of a million rows,
    // or a sort or filter that changes such a selection, built six million
    // indexes on the window thread.
    if (QAccessible::isActive()) {
        for (const auto& [cell, kind] :
             {std::pair{FirstCell(selected), QAccessible::SelectionAdd},
              std::pair{FirstCell(deselected), QAccessible::SelectionRemove}}) {
            if (!cell.isValid())
                continue;
            QAccessibleEvent event(this, kind);
            event.setChild(AccessibleChildOf(cell));
            QAccessible::updateAccessibility(&event);
        }
    }
    // The table view's override does nothing but the listing above.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    QAbstractItemView::selectionChanged(selected, deselected);
}

void ResultsTable::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Ctrl+A after a run selects every row without making one current.
        if (currentIndex().isValid() || selectionModel()->hasSelection())
            emit openRequested();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QString ResultsCountText(const ResultsCountState& s) {
    QString text;
    if (s.filtered) {
        text = QCoreApplication::translate("ResultsTable", "%1 of %2")
                   .arg(grouped(s.shown),
                        count_of(s.total, QT_TRANSLATE_NOOP("ResultsTable", "%1 file"),
                                 QT_TRANSLATE_NOOP("ResultsTable", "%1 files")));
    } else if (s.running) {
        text = QCoreApplication::translate("ResultsTable", "Searching... %1 found so far")
                   .arg(count_of(s.total, QT_TRANSLATE_NOOP("ResultsTable", "%1 file"),
                                 QT_TRANSLATE_NOOP("ResultsTable", "%1 files")));
    } else if (s.ran) {
        if (s.total == 0)
            text = s.stopped
                       ? QCoreApplication::translate("ResultsTable", "No files found (stopped).")
                       : QCoreApplication::translate("ResultsTable", "No files found.");
        else
            text = (s.stopped ? QCoreApplication::translate("ResultsTable", "%1 in %2 s (stopped)")
                              : QCoreApplication::translate("ResultsTable", "%1 in %2 s"))
                       .arg(count_of(s.total, QT_TRANSLATE_NOOP("ResultsTable", "%1 file found"),
                                     QT_TRANSLATE_NOOP("ResultsTable", "%1 files found")),
                            seconds_text(s.seconds));
    } else if (s.total > 0) {
        text = count_of(s.total, QT_TRANSLATE_NOOP("ResultsTable", "%1 file"),
                        QT_TRANSLATE_NOOP("ResultsTable", "%1 files"));
    }
    return text;
}
