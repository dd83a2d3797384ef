// SPDX-License-Identifier: MIT
#include "GUI/ScriptWindow.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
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
#include "core/paths.h"
#include "output/ScriptText.h"

namespace {

constexpr int modal_refused = -9;
constexpr const char* script_file_default = "1 script.sh";
constexpr const char* script_file_suffix = "sh";
constexpr const char* caption_unable_to_save =
    QT_TRANSLATE_NOOP("ScriptWindow", "Unable to save file.");
constexpr int help_context = 2000;

bool can_be_read(const zstring& name) {
    if (name.empty())
        return false;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = make_label(this, "Label1", tr("Command:"));
    ebCommand = make_edit(this, "ebCommand");
    Label2 = make_label(this, "Label2", tr("Prefix:"));
    ebPrefix = make_edit(this, "ebPrefix");
    Label5 = make_label(this, "Label5", tr("(optional)"));
    Label3 = make_label(this, "Label3", tr("File Name"));
    Edit3 = make_edit(this, "Edit3");
    Edit3->setText(tr("[FILE NAME WILL GO HERE]"));
    Edit3->setReadOnly(true);
    QPalette grey = Edit3->palette();
    grey.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    Edit3->setPalette(grey);
    Label4 = make_label(this, "Label4", tr("Suffix:"));
    ebSuffix = make_edit(this, "ebSuffix");
    Label6 = make_label(this, "Label6", tr("(optional)"));
    for (QLabel* label : {Label1, Label2, Label3, Label4})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    global::name_by_label(Label1, ebCommand);
    global::name_by_label(Label2, ebPrefix);
    global::name_by_label(Label3, Edit3);
    global::name_by_label(Label4, ebSuffix);

    BitBtn1 = make_button(this, "BitBtn1", tr("Generate"), QStyle::SP_DialogOkButton);
    BitBtn1->setDefault(true);
    BitBtn2 = make_button(this, "BitBtn2", tr("Cancel"), QStyle::SP_DialogCancelButton);
    BitBtn3 = make_button(this, "BitBtn3", tr("Help"), QStyle::SP_DialogHelpButton);
    connect(BitBtn1, &QPushButton::clicked, this, &ScriptWindow::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ScriptWindow::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &ScriptWindow::BitBtn3Click);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ebCommand, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ebPrefix, 1, 1);
    grid->addWidget(Label5, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(ebSuffix, 3, 1);
    grid->addWidget(Label6, 3, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, ebCommand);
    setTabOrder(ebCommand, ebPrefix);
    setTabOrder(ebPrefix, Edit3);
    setTabOrder(Edit3, ebSuffix);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName("SaveDialog1");
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setNameFilter(global::script_file_filter);
    SaveDialog1->setDefaultSuffix(script_file_suffix);
    // This window asks about an existing file itself, once.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, true);
    resize(470, 200);
}

int ScriptWindow::set_entries(const ResultList* entries) {
    if (!entries)
        return 0;
    entries_ = entries;
    return 1;
}

void ScriptWindow::read_strings(ScriptStrings& strings) const {
    strings.command = global::to_bytes(ebCommand->text());
    strings.suffix = global::to_bytes(ebSuffix->text());
    strings.prefix = global::to_bytes(ebPrefix->text());
}

void ScriptWindow::BitBtn1Click() {
    SaveDialog1->selectFile(script_file_default);
    const QString chosen = DialogSeam::current().choose_file(SaveDialog1);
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
    done(write_script(this, name, strings, entries_, 1) ? global::modal_ok : modal_refused);
}

void ScriptWindow::BitBtn2Click() {
    done(global::modal_cancel);
}

void ScriptWindow::BitBtn3Click() {
    ShowHelp(help_context);
}

int ScriptWindow::write_script(QWidget* owner, const zstring& name, const ScriptStrings& strings,
                               const ResultList* entries, int ask) {
    if (!entries)
        return 0;
    const QString shown_name = global::to_display(name);
    if (ask && can_be_read(name)) {
        const auto answer = ShowMessage(
            owner, tr("File %1 already exists. Okay to over-write?").arg(shown_name),
            global::caption_warning, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return 0;
    }
    auto* progress = new ProgressWindow(owner);
    SaveBatchResults writer(name, strings);
    progress->run(entries, &writer, global::to_bytes(tr("Saving script. One moment, please")));
    progress->deleteLater();
    if (!writer.finish()) {
        ShowMessage(owner, shown_name, tr(caption_unable_to_save), QMessageBox::Critical);
        return 0;
    }
    if (ask) {
        const auto answer = ShowMessage(owner, tr("Do you want to view this file?\n") + shown_name,
                                        tr("Automatic Scripting"), QMessageBox::Question,
                                        QMessageBox::Ok | QMessageBox::Cancel);
        if (answer != QMessageBox::Cancel && !StartTextEditor(QByteArray(name.c_str())))
            ShowMessage(owner, tr("Unable to start a text editor for this file:\n") + shown_name,
                        global::caption_error, QMessageBox::Critical);
    }
    return 1;
}
