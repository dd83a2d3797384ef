// SPDX-License-Identifier: MIT
// SeamRecorder: stands in for the dialog and desktop seams in window tests.
// It records every message box, file dialog, modal run and started program,
// and answers them from queues the test fills (a message box without a queued
// answer gets its first button of OK, Yes; a file dialog without one is
// cancelled). Installed for its lifetime.
#pragma once

#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <functional>

#include "GUI/INCLUDE/DesktopSeam.h"
#include "GUI/INCLUDE/DialogSeam.h"

struct ShownMessage {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

struct StartedProgram {
    QString program;
    QStringList arguments;
};

struct LaunchedProgram {
    QByteArray program;
    QList<QByteArray> arguments;
};

class SeamRecorder final : public DialogSeam, public DesktopSeam {
public:
    SeamRecorder() {
        DialogSeam::install(this);
        DesktopSeam::install(this);
    }
    ~SeamRecorder() override {
        DialogSeam::install(nullptr);
        DesktopSeam::install(nullptr);
    }

    QMessageBox::StandardButton message(QWidget*, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override {
        messages.append({text, caption, icon, buttons});
        if (!answers.isEmpty())
            return answers.takeFirst();
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes})
            if (buttons & b)
                return b;
        return QMessageBox::NoButton;
    }
    int exec(QDialog* dialog) override {
        modal_runs.append(dialog);
        return on_exec ? on_exec(dialog) : 9;
    }
    QString choose_file(QFileDialog* dialog) override {
        file_dialogs.append(dialog);
        file_dialog_names.append(dialog->objectName());
        file_dialog_folders.append(dialog->directory().path());
        if (on_choose_file)
            on_choose_file(dialog);
        return files.isEmpty() ? QString() : files.takeFirst();
    }

    bool open_url(const QUrl& url) override {
        opened.append(url);
        return open_succeeds;
    }
    bool start_detached(const QString& program, const QStringList& arguments) override {
        started.append({program, arguments});
        return true;
    }
    bool start_program(const QByteArray& program, const QList<QByteArray>& arguments,
                       int* error) override {
        launched.append({program, arguments});
        if (!launch_succeeds && error)
            *error = ENOENT;
        return launch_succeeds;
    }
    QString find_program(const QString& name) override {
        return programs_on_path.contains(name) ? "/usr/bin/" + name : QString();
    }
    void run_program(const QString& program, const QStringList& arguments, QObject*,
                     const std::function<void(bool)>& done) override {
        ran.append({program, arguments});
        done(run_succeeds);
    }
    bool show_items(const QList<QUrl>& files) override {
        shown_items.append(files);
        return show_items_succeeds;
    }

    QList<ShownMessage> messages;
    QList<QMessageBox::StandardButton> answers;
    QStringList files;
    QList<QFileDialog*> file_dialogs;
    // The object names of the file dialogs, which may be gone by the time a
    // test looks.
    QStringList file_dialog_names;
    // The folder each file dialog started in.
    QStringList file_dialog_folders;
    QList<QDialog*> modal_runs;
    std::function<int(QDialog*)> on_exec;
    // Acts on a file dialog before its answer is given (picks a file type).
    std::function<void(QFileDialog*)> on_choose_file;
    QList<QUrl> opened;
    bool open_succeeds = true;
    QList<StartedProgram> started;
    QList<LaunchedProgram> launched;
    bool launch_succeeds = true;
    QList<QList<QUrl>> shown_items;
    bool show_items_succeeds = true;
    // Programs run to their end, and how each ends.
    QList<StartedProgram> ran;
    bool run_succeeds = true;
    QStringList programs_on_path{"gedit", "xdg-open"};
};
