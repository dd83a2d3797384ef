// SPDX-License-Identifier: MIT
#include "GUI/ResultsActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMimeData>
#include <QSettings>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <string_view>

#include "GUI/INCLUDE/DesktopSeam.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/ResultsModel.h"
#include "core/paths.h"
#include "core/platform/trash.h"
#include "core/zstring.h"

namespace {

// A list of failures longer than this is cut, with the number left out.
constexpr int failures_shown = 20;
// The trash question names this many of the files.
constexpr int trash_names_shown = 5;

QAction* make_action(QObject* owner, const char* name, const char* caption, const char* hint,
                     const QIcon& icon, const QKeySequence& keys) {
    // Caption and hint are marked for translation where they are written.
    auto* action = new QAction(icon, QCoreApplication::translate("ResultsActions", caption), owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", QStringLiteral("SearchResults"));
    action->setToolTip(QCoreApplication::translate("ResultsActions", hint));
    action->setStatusTip(QCoreApplication::translate("ResultsActions", hint));
    action->setShortcut(keys);
    // The keys act while the results table has the focus, so Ctrl+C and
    // Delete keep their meaning in every text box.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}

// one and many hold "%1" for the count, in the program's own form.
QString plural(qsizetype n, const char* one, const char* many) {
    return QCoreApplication::translate("ResultsActions", n == 1 ? one : many)
        .arg(QString::fromLatin1(group_digits(static_cast<uint64_t>(n)).c_str()));
}

// QSettings writes its file on the window thread soon after every change,
// and waits there until the disk has it: after every sort and every move or
// resize of a window, several hundred milliseconds on a busy disk. The
// windows' settings are written when the program ends (MainWindow::Shutdown)
// or the object goes, and wherever a caller syncs.
class WindowSettingsFile final : public QSettings {
public:
    using QSettings::QSettings;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest)
            return true;
        return QSettings::event(event);
    }
};

} // namespace

QString FormatByteCount(uint64_t bytes) {
    const zstring grouped = group_digits(bytes);
    return QString::fromLatin1(grouped.c_str()) +
           (bytes == 1 ? QCoreApplication::translate("ResultsActions", " byte")
                       : QCoreApplication::translate("ResultsActions", " bytes"));
}

QString FormatSize(uint64_t bytes) {
    if (bytes < 1024)
        return FormatByteCount(bytes);
    static constexpr const char* units[] = {"KiB", "MiB", "GiB", "TiB", "PiB"};
    double value = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    while (value >= 1024.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    const QLocale locale;
    const QString number = locale.language() == QLocale::C ? QString::number(value, 'f', 1)
                                                           : locale.toString(value, 'f', 1);
    return number + QLatin1Char(' ') + QString::fromLatin1(units[unit]);
}

QMimeData* PathsMimeData(const QList<QByteArray>& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QByteArray& path : paths)
        urls << FileUrl(path);
    data->setUrls(urls);
    // GNOME's and Xfce's file managers paste files from this form only.
    QByteArray copied("copy");
    for (const QUrl& url : urls)
        copied += '\n' + url.toEncoded();
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    // The text is the paths' own bytes: decoded, a name that is not UTF-8
    // would paste as another file's name.
    data->setData(QStringLiteral("text/plain"), paths.join('\n'));
    return data;
}

QSettings& WindowSettings() {
    // Made afresh when the setup folder changes (each test has its own).
    static std::unique_ptr<QSettings> settings;
    zstring name("quindle-windows.conf");
    beside_program(name);
    const QString file = QFile::decodeName(QByteArray(name.c_str()));
    if (!settings || settings->fileName() != file)
        settings = std::make_unique<WindowSettingsFile>(file, QSettings::IniFormat);
    return *settings;
}

ResultsActions::ResultsActions(QWidget* owner, QTableView* view, ResultsModel* model)
    : QObject(owner), owner_(owner), view_(view), model_(model) {
    using global::icon;
    aSrOpenFolder = make_action(
        this, "aSrOpenFolder", QT_TRANSLATE_NOOP("ResultsActions", "Open Containing Folder"),
        QT_TRANSLATE_NOOP("ResultsActions", "Show the selected items in the file manager."),
        icon("folder-open", QStyle::SP_DirOpenIcon), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    aSrCopyPath =
        make_action(this, "aSrCopyPath", QT_TRANSLATE_NOOP("ResultsActions", "Copy Path"),
                    QT_TRANSLATE_NOOP("ResultsActions", "Copy the paths of the selected items."),
                    icon("edit-copy", QStyle::SP_FileLinkIcon), QKeySequence::Copy);
    aSrCopyName = make_action(
        this, "aSrCopyName", QT_TRANSLATE_NOOP("ResultsActions", "Copy Name"),
        QT_TRANSLATE_NOOP("ResultsActions", "Copy the names of the selected items."),
        icon("edit-copy", QStyle::SP_FileIcon), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    aSrTrash =
        make_action(this, "aSrTrash", QT_TRANSLATE_NOOP("ResultsActions", "Move to Trash"),
                    QT_TRANSLATE_NOOP("ResultsActions", "Move the selected files to the trash."),
                    icon("user-trash", QStyle::SP_TrashIcon), QKeySequence::Delete);
    aSrExplain = make_action(
        this, "aSrExplain", QT_TRANSLATE_NOOP("ResultsActions", "Why Was This Found?"),
        QT_TRANSLATE_NOOP("ResultsActions", "Show what each filter decided for the selected file."),
        icon("dialog-information", QStyle::SP_FileDialogInfoView),
        QKeySequence(Qt::CTRL | Qt::Key_I));
    aSrUndoOmit = make_action(
        this, "aSrUndoOmit", QT_TRANSLATE_NOOP("ResultsActions", "Undo Omit"),
        QT_TRANSLATE_NOOP("ResultsActions", "Put the lines last omitted back on the list."),
        icon("edit-undo", QStyle::SP_ArrowBack), QKeySequence::Undo);
    aSrUndoOmit->setEnabled(false);
    view_->addActions({aSrOpenFolder, aSrCopyPath, aSrCopyName, aSrTrash, aSrExplain, aSrUndoOmit});
    connect(aSrOpenFolder, &QAction::triggered, this, &ResultsActions::aSrOpenFolderExecute);
    connect(aSrCopyPath, &QAction::triggered, this, &ResultsActions::aSrCopyPathExecute);
    connect(aSrCopyName, &QAction::triggered, this, &ResultsActions::aSrCopyNameExecute);
    connect(aSrTrash, &QAction::triggered, this, &ResultsActions::aSrTrashExecute);
    connect(aSrExplain, &QAction::triggered, this, &ResultsActions::aSrExplainExecute);
    connect(aSrUndoOmit, &QAction::triggered, this, &ResultsActions::aSrUndoOmitExecute);
}

// Read from the selection's ranges: the table selects whole rows, and
// asking the selection model row by row costs a pass over every range for
// each row.
QList<int> ResultsActions::SelectedRows() const {
    QList<int> rows;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << row;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QList<QByteArray> ResultsActions::SelectedPaths() const {
    QList<QByteArray> paths;
    for (int row : SelectedRows())
        paths << model_->line(row);
    return paths;
}

void ResultsActions::aSrOpenFolderExecute() {
    const QList<QByteArray> paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    // The answer comes later: the window goes on meanwhile.
    ShowInFileManager(paths, this, [this, first = paths.first()](bool shown) {
        if (!shown)
            ShowMessage(owner_,
                        tr("Unable to show the selected items in a file manager:\n") +
                            QFile::decodeName(first),
                        global::caption_error, QMessageBox::Critical);
    });
}

void ResultsActions::aSrCopyPathExecute() {
    const QList<QByteArray> paths = SelectedPaths();
    if (!paths.isEmpty())
        QApplication::clipboard()->setMimeData(PathsMimeData(paths));
}

void ResultsActions::aSrCopyNameExecute() {
    QList<QByteArray> names;
    for (const QByteArray& path : SelectedPaths())
        names << path.mid(path.lastIndexOf('/') + 1);
    if (names.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), names.join('\n'));
    QApplication::clipboard()->setMimeData(data);
}

void ResultsActions::aSrOmitExecute() {
    RemoveSelected(true);
}

void ResultsActions::RemoveSelected(bool undoable) {
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    ResultsModel::Removed removed = model_->remove_rows(rows);
    if (undoable) {
        omitted_.push_back(std::move(removed));
        aSrUndoOmit->setEnabled(true);
    }
    // The line that took the place of the first one removed becomes current.
    const int next = std::min(rows.first(), model_->rowCount() - 1);
    if (next >= 0)
        view_->selectionModel()->setCurrentIndex(model_->index(next, 0),
                                                 QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    if (removed_)
        removed_();
}

void ResultsActions::aSrTrashExecute() {
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    const auto name_of = [this](int row) {
        const QByteArray path = model_->line(row);
        return QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
    };
    QString question;
    if (rows.size() == 1) {
        question = tr("Move \"%1\" to the trash?").arg(name_of(rows.first()));
    } else {
        // The count, and the first names so the user sees what goes.
        question = tr("Move %1 to the trash?")
                       .arg(plural(rows.size(), QT_TR_NOOP("%1 file"), QT_TR_NOOP("%1 files")));
        question += QLatin1Char('\n');
        for (qsizetype i = 0; i < rows.size() && i < trash_names_shown; ++i)
            question += QLatin1Char('\n') + name_of(rows[i]);
        if (rows.size() > trash_names_shown)
            question +=
                QLatin1Char('\n') + tr("... and %1")
                                        .arg(plural(rows.size() - trash_names_shown,
                                                    QT_TR_NOOP("%1 more"), QT_TR_NOOP("%1 more")));
    }
    if (ShowMessage(owner_, question, tr("Move to Trash"), QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QList<int> trashed;
    QStringList failures;
    // The file's own bytes go to the system: a name that is not UTF-8 would
    // come back from a QString as another file's name.
    for (int row : rows) {
        const QByteArray path = model_->line(row);
        zstring reason;
        if (move_to_trash(zstring(std::string_view(path.constData(), path.size())), reason))
            trashed << row;
        else
            failures << QFile::decodeName(path) + ": " + QString::fromLocal8Bit(reason.c_str());
    }
    if (!trashed.isEmpty()) {
        view_->selectionModel()->clearSelection();
        for (int row : trashed)
            view_->selectionModel()->select(model_->index(row, 0), QItemSelectionModel::Select |
                                                                       QItemSelectionModel::Rows);
        // A file in the trash does not come back to the list by Undo Omit.
        RemoveSelected(false);
    }
    if (failures.isEmpty())
        return;
    const qsizetype more = failures.size() - failures_shown;
    if (more > 0) {
        failures = failures.mid(0, failures_shown);
        failures
            << tr("... and %1").arg(plural(more, QT_TR_NOOP("%1 more"), QT_TR_NOOP("%1 more")));
    }
    ShowMessage(owner_, tr("These files could not be moved to the trash:\n") + failures.join('\n'),
                global::caption_error, QMessageBox::Critical);
}

void ResultsActions::aSrExplainExecute() {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid() || !explain_)
        return;
    explain_(model_->line(current.row()));
}

void ResultsActions::aSrUndoOmitExecute() {
    if (omitted_.empty())
        return;
    ResultsModel::Removed removed = std::move(omitted_.back());
    omitted_.pop_back();
    aSrUndoOmit->setEnabled(!omitted_.empty());
    std::vector<uint32_t> back = removed.found;
    model_->restore(removed);
    // The lines put back are the selection, as they were when omitted.
    QItemSelection selection;
    const int last_column = model_->columnCount() - 1;
    int first = -1;
    for (int row = 0; row <= model_->rowCount(); ++row) {
        const bool put_back =
            row < model_->rowCount() &&
            std::binary_search(back.begin(), back.end(), model_->found_position(row));
        if (put_back && first < 0)
            first = row;
        if (!put_back && first >= 0) {
            selection.select(model_->index(first, 0), model_->index(row - 1, last_column));
            first = -1;
        }
    }
    // The current line first: the details follow the selection's current line.
    if (!selection.isEmpty())
        view_->selectionModel()->setCurrentIndex(selection.first().topLeft(),
                                                 QItemSelectionModel::NoUpdate);
    view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (removed_)
        removed_();
}

void ResultsActions::ForgetOmitted() {
    omitted_.clear();
    aSrUndoOmit->setEnabled(false);
}
