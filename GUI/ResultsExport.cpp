// SPDX-License-Identifier: MIT
#include "GUI/ResultsExport.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <string>

#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/ResultsModel.h"
#include "core/paths.h"

namespace {

// Writes the rows of the results table to a CSV or tab-separated file. The triggered action
// gathers the rows, asks for a file name through the dialog seam, settles the form from that name
// or the chosen file type, and hands all of it to a static writer that touches no widget. An empty
// list or an empty name ends the action before the writer is made.
constexpr const char* export_file_default = "1 search results.csv";

const char* const csv_filter = QT_TRANSLATE_NOOP("ResultsExport", "CSV files (*.csv)");
const char* const tsv_filter =
    QT_TRANSLATE_NOOP("ResultsExport", "Tab-separated text (*.tsv *.tab)");

// Both fills the dialog's type box and recognises the type picked there, so each side of a
// comparison must pass through here, or a translated filter would not match.
QString filter_text(const char* filter) {
    return QCoreApplication::translate("ResultsExport", filter);
}

// "2024-06-01T12:00:00+02:00": the local time with the offset in force then.
std::string iso_time(const QDateTime& local) {
    if (!local.isValid())
        return std::string();
    const int offset = local.offsetFromUtc();
    // The sign is dropped before the division: -12600 seconds become 210 minutes and print as
    // "-03:30", with no second minus on the minutes.
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString() +
           QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60)
               .toStdString();
}

// The form a chosen name asks for: its extension when it is one of the two
// forms' (a name typed with ".tsv" is meant as one, whatever the type box
// still says), else the dialog's file type.
TableForm form_for(const QString& file, const QString& selected_filter) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return TableForm::csv;
    if (suffix == QLatin1String("tsv") || suffix == QLatin1String("tab"))
        return TableForm::tsv;
    // Any other extension, such as ".txt", leaves the choice to the type box, where all but the
    // tab-separated filter means CSV.
    return selected_filter == filter_text(tsv_filter) ? TableForm::tsv : TableForm::csv;
}

} // namespace

ResultsExport::ResultsExport(QWidget* owner, QTableView* view, ResultsModel* model)
    : QObject(owner), owner_(owner), view_(view), model_(model) {
    aSrExport = new QAction(global::icon("document-export", QStyle::SP_DialogSaveButton),
                            tr("Export Results ..."), this);
    aSrExport->setObjectName("aSrExport");
    aSrExport->setProperty("category", QStringLiteral("SearchResults"));
    const QString hint = tr("Save the listed files with their details as a CSV or tab-separated "
                            "table, for a spreadsheet or a script.");
    aSrExport->setToolTip(hint);
    aSrExport->setStatusTip(hint);
    connect(aSrExport, &QAction::triggered, this, &ResultsExport::aSrExportExecute);
}

QList<int> ResultsExport::RowsToExport() const {
    QList<int> rows;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << row;
    // Ranges come in no promised order and can share rows when cells of several columns are
    // selected: 4-6 and 2-5 become 2, 3, 4, 5, 6.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // One selected row counts as no choice: with 500 rows shown and one selected, all 500 are
    // returned.
    if (rows.size() > 1)
        return rows;
    rows.clear();
    const int count = model_->rowCount();
    rows.reserve(count);
    for (int row = 0; row < count; ++row)
        rows << row;
    return rows;
}

bool ResultsExport::WriteTable(const ResultsModel& model, const QList<int>& rows, TableForm form,
                               const zstring& file, int* error) {
    TableFileWriter writer(file, form);
    for (const int row : rows) {
        const QByteArray path = model.line(row);
        // The Type column's own text, so the file says what the table shows.
        const QByteArray type =
            model.data(model.index(row, ResultsModel::col_type)).toString().toUtf8();
        const std::string modified = iso_time(model.modified_at(row));
        TableRow line;
        // The views for path and type point into the byte arrays of this pass, so the line must be
        // added before the pass ends.
        line.path = std::string_view(path.constData(), static_cast<std::size_t>(path.size()));
        line.size = model.size_at(row);
        line.modified = modified;
        line.type = std::string_view(type.constData(), static_cast<std::size_t>(type.size()));
        // The position stays with the file however the table is sorted, and keeps its gaps after
        // lines were removed.
        line.found = model.found_position(row);
        writer.add(line);
    }
    return writer.finish(error) == 1;
}

void ResultsExport::aSrExportExecute() {
    const QList<int> rows = RowsToExport();
    if (rows.isEmpty())
        return;
    QFileDialog dialog(owner_, tr("Export Results"));
    dialog.setObjectName("ExportResultsDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({filter_text(csv_filter), filter_text(tsv_filter)});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The suffix a bare name gets follows the file type chosen.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // Without this, a bare "list" saved as tab-separated text would become "list.csv", and
        // form_for, which puts the extension first, would write CSV.
        dialog.setDefaultSuffix(filter == filter_text(tsv_filter) ? QStringLiteral("tsv")
                                                                  : QStringLiteral("csv"));
    });
    dialog.selectFile(export_file_default);
    const QString chosen = DialogSeam::current().choose_file(&dialog);
    if (chosen.isEmpty())
        return;
    const TableForm form = form_for(chosen, dialog.selectedNameFilter());
    zstring name = global::to_bytes(chosen);
    // Changes the name in place, so the writer and the failure message use the same qualified
    // name.
    qualify_file_name(name);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = WriteTable(*model_, rows, form, name);
    // Pairs with the override above, since Qt stacks these cursors; it comes before the message
    // box so that box does not show the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!written)
        ShowMessage(owner_, global::to_display(name),
                    QCoreApplication::translate("FileCommands", "Unable to save file."),
                    QMessageBox::Critical);
}
