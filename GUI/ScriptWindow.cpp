// SPDX-License-Identifier: MIT
#include "GUI/ScriptWindow.h"

#include <fcntl.h>

#include <cerrno>

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/DesktopSeam.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/ProgressWindow.h"
#include "GUI/WindowGeometry.h"
#include "core/paths.h"
#include "core/platform/files.h"
#include "output/ScriptFileWriter.h"

namespace {

// Collects a command, a prefix and a suffix and turns a list of results into a shell script.
// Generate runs the whole path in one click: choose a name, qualify it, read the edit boxes, then
// hand all of it to write_script, whose result decides the code the dialog ends with. write_script
// is static and takes everything as arguments, so it also works without this dialog. The list is
// only borrowed: set_entries has to supply it before Generate is pressed, and it must still be
// alive then.
constexpr int modal_refused = -9;
constexpr const char* script_file_default = "1 script.sh";
constexpr const char* script_file_suffix = "sh";
// The macro only marks the text for the translation tools; the lookup happens when write_script
// passes it to tr().
constexpr const char* caption_unable_to_save =
    QT_TRANSLATE_NOOP("ScriptWindow", "Unable to save file.");
constexpr int help_context = 2000;

// Whether writing would replace something there. The file is opened as any
// file the program reads (no device or FIFO is ever opened); one that exists
// but is no regular file counts too, as writing replaces it all the same.
bool can_be_read(const zstring& name) {
    // An empty name cannot stand for a file, so the answer is no without trying to open anything.
    if (name.empty())
        return false;
    int error = 0;
    return open_regular_file(AT_FDCWD, name.c_str(), &error).valid() || error == EINVAL;
}

QLabel* make_label(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* make_edit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* make_button(QWidget* parent, const char* name, const QString& text,
                         QStyle::StandardPixmap icon) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    return button;
}

} // namespace

ScriptWindow::ScriptWindow(QWidget* owner) : QDialog(owner) {
    setObjectName("frmScriptCreator");
    setWindowTitle(tr("Automatic Scripting"));
    // CustomizeWindowHint drops the default title-bar buttons and only the title is asked for
    // again, so the window is left through its own buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* command_label = make_label(this, "Label1", tr("Command:"));
    ebCommand = make_edit(this, "ebCommand");
    auto* prefix_label = make_label(this, "Label2", tr("Prefix:"));
    ebPrefix = make_edit(this, "ebPrefix");
    auto* prefix_note = make_label(this, "Label5", tr("(optional)"));
    auto* file_name_label = make_label(this, "Label3", tr("File Name"));
    // Where each line puts the file's name; shown, never edited.
    auto* file_name = make_edit(this, "Edit3");
    file_name->setText(tr("[FILE NAME WILL GO HERE]"));
    file_name->setReadOnly(true);
    // Copying the box's own palette and changing just Base keeps the theme's other colours.
    QPalette grey = file_name->palette();
    grey.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    file_name->setPalette(grey);
    auto* suffix_label = make_label(this, "Label4", tr("Suffix:"));
    ebSuffix = make_edit(this, "ebSuffix");
    auto* suffix_note = make_label(this, "Label6", tr("(optional)"));
    for (QLabel* label : {command_label, prefix_label, file_name_label, suffix_label})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    global::name_by_label(command_label, ebCommand);
    global::name_by_label(prefix_label, ebPrefix);
    global::name_by_label(file_name_label, file_name);
    global::name_by_label(suffix_label, ebSuffix);

    auto* generate = make_button(this, "BitBtn1", tr("Generate"), QStyle::SP_DialogOkButton);
    // As the default button, Generate is also what Enter in an edit box presses.
    generate->setDefault(true);
    auto* cancel = make_button(this, "BitBtn2", tr("Cancel"), QStyle::SP_DialogCancelButton);
    auto* help = make_button(this, "BitBtn3", tr("Help"), QStyle::SP_DialogHelpButton);
    connect(generate, &QPushButton::clicked, this, &ScriptWindow::generateClick);
    connect(cancel, &QPushButton::clicked, this, &ScriptWindow::cancelClick);
    connect(help, &QPushButton::clicked, this, &ScriptWindow::helpClick);

    auto* grid = new QGridLayout;
    grid->addWidget(command_label, 0, 0);
    grid->addWidget(ebCommand, 0, 1);
    grid->addWidget(prefix_label, 1, 0);
    grid->addWidget(ebPrefix, 1, 1);
    grid->addWidget(prefix_note, 1, 2);
    grid->addWidget(file_name_label, 2, 0);
    grid->addWidget(file_name, 2, 1);
    grid->addWidget(suffix_label, 3, 0);
    grid->addWidget(ebSuffix, 3, 1);
    grid->addWidget(suffix_note, 3, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(generate);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Each call puts its second widget right after its first, so the pairs form one chain and must
    // stay in this order. Tab runs through the buttons first, then through the boxes from top to
    // bottom.
    setTabOrder(generate, cancel);
    setTabOrder(cancel, help);
    setTabOrder(help, ebCommand);
    setTabOrder(ebCommand, ebPrefix);
    setTabOrder(ebPrefix, file_name);
    setTabOrder(file_name, ebSuffix);

    save_dialog_ = new QFileDialog(this);
    save_dialog_->setObjectName("SaveDialog1");
    save_dialog_->setAcceptMode(QFileDialog::AcceptSave);
    save_dialog_->setNameFilter(global::script_file_filter);
    // QFileDialog adds this to a name typed without a suffix: "backup" becomes "backup.sh".
    save_dialog_->setDefaultSuffix(script_file_suffix);
    // This window asks about an existing file itself, once.
    save_dialog_->setOption(QFileDialog::DontConfirmOverwrite, true);
    // The default size has to come before RememberGeometry, which restores a stored place and size
    // at once; a later resize would override what the user left.
    resize(470, 200);
    RememberGeometry(this, QStringLiteral("script"));
}

// A null list is refused and the list set earlier stays in use. Only the pointer is kept, so a
// later change to the list shows up in the next script.
int ScriptWindow::set_entries(const ResultList* entries) {
    if (!entries)
        return 0;
    entries_ = entries;
    return 1;
}

// The texts are taken as typed, with no trimming, so spaces at either end reach the script
// strings.
void ScriptWindow::read_strings(ScriptStrings& strings) const {
    strings.command = global::to_bytes(ebCommand->text());
    strings.suffix = global::to_bytes(ebSuffix->text());
    strings.prefix = global::to_bytes(ebPrefix->text());
}

void ScriptWindow::generateClick() {
    // The default name is selected anew at each click, so a name chosen last time is not offered
    // again.
    save_dialog_->selectFile(script_file_default);
    const QString chosen = DialogSeam::current().choose_file(save_dialog_);
    // An empty choice means the file dialog was cancelled, and that ends this window too, not just
    // the file dialog.
    if (chosen.isEmpty()) {
        done(global::modal_cancel);
        return;
    }
    zstring name = global::to_bytes(chosen);
    if (!qualify_file_name(name)) {
        ShowMessage(this, tr("Bad file name"), global::caption_error, QMessageBox::Critical);
        done(modal_refused);
        return;
    }
    ScriptStrings strings;
    read_strings(strings);
    // The final 1 turns on the questions. Every 0 from write_script ends the dialog with
    // modal_refused, so a user who declines to overwrite gets that code and not modal_cancel.
    done(write_script(this, name, strings, entries_, 1) ? global::modal_ok : modal_refused);
}

void ScriptWindow::cancelClick() {
    done(global::modal_cancel);
}

void ScriptWindow::helpClick() {
    ShowHelp(help_context);
}

// Works in a fixed order: consent, writing, finish, offer to view. It returns 0 for a null list, a
// declined overwrite or a failed finish. With `ask` at 0 an existing file is replaced without a
// question and nothing is offered afterwards, but a failure to save is still reported.
int ScriptWindow::write_script(QWidget* owner, const zstring& name, const ScriptStrings& strings,
                               const ResultList* entries, int ask) {
    if (!entries)
        return 0;
    // The display form is for messages only; the writer and the editor get the name's own bytes.
    const QString shown_name = global::to_display(name);
    // `ask` is tested first, so without questions the existing file is not even opened.
    if (ask && can_be_read(name)) {
        const auto answer = ShowMessage(
            owner, tr("File %1 already exists. Okay to over-write?").arg(shown_name),
            global::caption_warning, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return 0;
    }
    // The progress window runs the writer over the entries and is then released with deleteLater,
    // so it is destroyed from the event loop and not while its events may still be waiting.
    auto* progress = new ProgressWindow(owner);
    ScriptFileWriter writer(name, strings);
    progress->run(entries, &writer, global::to_bytes(tr("Saving script. One moment, please")));
    progress->deleteLater();
    // Success is judged here alone, after the run: until finish() has returned true the script
    // does not count as written.
    if (!writer.finish()) {
        ShowMessage(owner, shown_name, tr(caption_unable_to_save), QMessageBox::Critical);
        return 0;
    }
    if (ask) {
        const auto answer = ShowMessage(owner, tr("Do you want to view this file?\n") + shown_name,
                                        tr("Automatic Scripting"), QMessageBox::Question,
                                        QMessageBox::Ok | QMessageBox::Cancel);
        // Cancel skips the editor through the short circuit. An editor that cannot start is only
        // reported; the result stays 1 because the script is already written.
        if (answer != QMessageBox::Cancel && !StartTextEditor(QByteArray(name.c_str())))
            ShowMessage(owner, tr("Unable to start a text editor for this file:\n") + shown_name,
                        global::caption_error, QMessageBox::Critical);
    }
    return 1;
}
