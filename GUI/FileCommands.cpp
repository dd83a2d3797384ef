// SPDX-License-Identifier: MIT
#include "GUI/FileCommands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include "GUI/INCLUDE/DesktopSeam.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/ProgressWindow.h"
#include "core/paths.h"
#include "core/platform/files.h"
#include "output/ResultFileWriter.h"
#include "output/ResultList.h"
#include "search/SearchDefinition.h"

namespace {

// The save dialog is kept between calls, but save_result_list selects this name afresh each time,
// so a name typed for an earlier save is not offered again.
constexpr const char* results_file_default = "1 search results.txt";
// Only marked for translation here. Both save failures look it up when they show it, and that
// lookup must use the same "FileCommands" context or the text stays untranslated.
constexpr const char* caption_unable_to_save =
    QT_TRANSLATE_NOOP("FileCommands", "Unable to save file.");

// Why a search file could not be read, asked of the file system after the
// fact: a file that opens was read and refused, so it is damaged.
QString unreadable_reason(const zstring& path) {
    // The file is opened a second time only to learn the error, so the answer describes its state
    // now, after the load has failed. If it opens, the loader must have refused its contents;
    // otherwise the error number picks the sentence, and codes not listed below fall back to the
    // system's own text.
    int error = 0;
    if (open_regular_file(AT_FDCWD, path.c_str(), &error).valid())
        return QCoreApplication::translate(
            "FileCommands", "The file is damaged, or it is not a search file of this program.");
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QCoreApplication::translate("FileCommands", "The file does not exist.");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("FileCommands",
                                           "You do not have permission to read the file.");
    case EINVAL:
        return QCoreApplication::translate("FileCommands", "This is not a regular file.");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace

namespace file_commands {

QString choose_search_file(QWidget* owner, bool for_saving, const QString& current) {
    QFileDialog dialog(owner, for_saving
                                  ? QCoreApplication::translate("FileCommands", "Save Search")
                                  : QCoreApplication::translate("FileCommands", "Open Search"));
    dialog.setObjectName(for_saving ? "SaveDialog1" : "OpenDialog1");
    dialog.setNameFilter(global::search_file_filter);
    dialog.setDefaultSuffix(global::search_file_suffix);
    dialog.setAcceptMode(for_saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, while opening insists on a file that is
    // there.
    dialog.setFileMode(for_saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name without a folder ("Default.sea" before the first save) stands in
    // the home folder, not wherever the program's last file dialog looked
    // (Test a File's folder, say).
    dialog.selectFile(QFileInfo(current).isRelative() ? QDir::home().filePath(current) : current);
    return DialogSeam::current().choose_file(&dialog);
}

bool read_search_file(QWidget* owner, const zstring& path, SearchDefinition& out) {
    // Loading goes into a local definition that is copied to `out` only after success, so a file
    // that fails partway cannot leave the caller with a half-read search.
    SearchDefinition definition;
    if (!definition.load(path)) {
        ShowMessage(
            owner,
            QStringLiteral("%1\n\n%2").arg(global::to_display(path), unreadable_reason(path)),
            QCoreApplication::translate("FileCommands", "Unable to read this file."),
            QMessageBox::Critical);
        return false;
    }
    out = definition;
    return true;
}

bool write_search_file(QWidget* owner, const zstring& path, const SearchDefinition& definition) {
    if (!definition.save(path)) {
        // The message is shown before returning, so a caller needs the false only to stop its own
        // work, not to report the failure again.
        ShowMessage(owner, global::to_display(path),
                    QCoreApplication::translate("FileCommands", caption_unable_to_save),
                    QMessageBox::Critical);
        return false;
    }
    return true;
}

void save_result_list(QWidget* owner, const ResultList& lines) {
    // The dialog is made on the first save and found again by its object name among the owner's
    // direct children. Renaming it in one place but not the other would create a new dialog on
    // each call. The owner must not be null.
    auto* dialog = owner->findChild<QFileDialog*>("SaveResultsDialog", Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new QFileDialog(owner);
        dialog->setObjectName("SaveResultsDialog");
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(global::results_file_filter);
        dialog->setDefaultSuffix(global::results_file_suffix);
    }
    dialog->selectFile(results_file_default);
    const QString chosen = DialogSeam::current().choose_file(dialog);
    // Cancelling ends here, before the writer exists.
    if (chosen.isEmpty())
        return;
    // The name starts as the qualified "default.file" and is replaced only when the chosen name
    // can be qualified. The messages below show `name`, which is the file really written, not the
    // raw choice.
    zstring name("default.file");
    qualify_file_name(name);
    zstring wanted = global::to_bytes(chosen);
    if (qualify_file_name(wanted))
        name = wanted;

    // The progress window is handed pointers to both the list and this writer, so both must
    // outlive run(). The outcome is known only from finish(), which therefore comes after it.
    ResultFileWriter writer(name);
    auto* progress = new ProgressWindow(owner);
    progress->run(&lines, &writer,
                  global::to_bytes(QCoreApplication::translate(
                      "FileCommands", "Saving results. One moment, please")));
    // Deletion waits for the event loop, so events still queued for the progress window do not
    // reach a destroyed object.
    progress->deleteLater();
    const QString shown_name = global::to_display(name);
    if (!writer.finish()) {
        ShowMessage(owner, shown_name,
                    QCoreApplication::translate("FileCommands", caption_unable_to_save),
                    QMessageBox::Critical);
        return;
    }
    const auto answer = ShowMessage(
        owner,
        QCoreApplication::translate("FileCommands",
                                    "File saved as %1. Would you like to view it now?")
            .arg(shown_name),
        global::caption_save_completed, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    // The program is given the file system's bytes from `name`; `shown_name` is converted for
    // display and is not used as a path.
    if (answer == QMessageBox::Yes)
        OpenWithAssociatedProgram(QByteArray(name.c_str()));
}

} // namespace file_commands
