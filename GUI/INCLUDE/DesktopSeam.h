// SPDX-License-Identifier: MIT
// DesktopSeam: the one way the windows hand a file to the desktop (open it
// with its associated program) or start another program. The program uses the
// real Qt implementation; tests install their own to record what would be
// started. Programs are always started detached with an argument list, never
// through a shell. Window thread only.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QObject;

class DesktopSeam {
public:
    virtual ~DesktopSeam() = default;
    // Opens the address with the desktop's associated program; false when
    // the desktop reports failure.
    virtual bool open_url(const QUrl& url) = 0;
    // Starts the program detached with these arguments; false when it could
    // not be started.
    virtual bool start_detached(const QString& program, const QStringList& arguments) = 0;
    // Starts the program detached with an argument list of bytes, which no
    // shell reads and which reaches it exactly (a file name that is not
    // UTF-8 too); false with the errno value in `error` when it could not
    // be started.
    virtual bool start_program(const QByteArray& program, const QList<QByteArray>& arguments,
                               int* error);
    // The full path of an executable found on PATH, or an empty text.
    virtual QString find_program(const QString& name) = 0;
    // Asks the file manager to show these files selected in their folders;
    // false when no file manager answered (the caller opens the folders).
    virtual bool show_items(const QList<QUrl>& files) {
        (void)files;
        return false;
    }
    // As show_items, without waiting: `done` is called on the window thread
    // with whether a file manager answered, unless `context` is gone by then.
    virtual void show_items_later(const QList<QUrl>& files, QObject* context,
                                  const std::function<void(bool)>& done) {
        (void)context;
        done(show_items(files));
    }
    // Runs the program with these arguments without waiting for it: `done`
    // is called on the window thread with whether it ended with exit status
    // 0 (false when it could not be started), unless `context` is gone by
    // then. A program still running when the window program ends goes on.
    virtual void run_program(const QString& program, const QStringList& arguments, QObject* context,
                             const std::function<void(bool)>& done) = 0;

    // The seam in force; never null.
    static DesktopSeam& current();
    // Installs a replacement (tests); nullptr restores the real one.
    static void install(DesktopSeam* seam);
};

// The file: address of a byte path; every byte survives, also those that are
// not UTF-8.
QUrl FileUrl(const QByteArray& path);
// Opens the file with the program associated with its type; false on failure.
bool OpenWithAssociatedProgram(const QByteArray& path);
// Shows the files selected in the file manager, else opens their folders
// with xdg-open (or, without it, the desktop's opener), and then calls
// `done` with whether that worked: the file manager answered, or every
// xdg-open ended with success. Never waits; `done` is not called once
// `context` is gone.
void ShowInFileManager(const QList<QByteArray>& paths, QObject* context,
                       const std::function<void(bool)>& done);
// Opens the file in the desktop's text editor: the first found on PATH of a
// short list, else xdg-open. False when nothing could be started.
bool StartTextEditor(const QByteArray& path);
