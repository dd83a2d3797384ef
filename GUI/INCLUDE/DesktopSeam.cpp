// SPDX-License-Identifier: MIT
#include "GUI/INCLUDE/DesktopSeam.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <string>
#include <vector>

#include "core/platform/spawn.h"
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {

// How long the file manager may take to answer over the session bus.
constexpr int show_items_timeout_ms = 5000;

class QtDesktop final : public DesktopSeam {
public:
    bool open_url(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool start_detached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
    QString find_program(const QString& name) override {
        return QStandardPaths::findExecutable(name);
    }
    bool show_items(const QList<QUrl>& files) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return false;
        QStringList uris;
        for (const QUrl& url : files)
            uris << QString::fromLatin1(url.toEncoded());
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItems");
        call << uris << QString();
        // A short wait: without a file manager on the bus the call fails at once.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        // An error reply and a timeout both count as no answer.
        return reply.type() == QDBusMessage::ReplyMessage;
    }
    void show_items_later(const QList<QUrl>& files, QObject* context,
                          const std::function<void(bool)>& done) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            // Here `done` runs before this method returns, so a caller must be ready for it
            // already at the call.
            done(false);
            return;
        }
        QStringList uris;
        for (const QUrl& url : files)
            uris << QString::fromLatin1(url.toEncoded());
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItems");
        call << uris << QString();
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, show_items_timeout_ms));
        // Tied to `context`: Qt drops this connection when the context is destroyed, so `done` is
        // not called then. A timeout arrives as an error and gives false.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                         [done](QDBusPendingCallWatcher* w) { done(!w->isError()); });
        // Tied to the watcher itself, not to `context`, so the watcher is freed even when the
        // context is gone.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         &QObject::deleteLater);
    }
    void run_program(const QString& program, const QStringList& arguments, QObject* context,
                     const std::function<void(bool)>& done) override {
        // Without a parent: a process object that is destroyed kills its
        // program, and a file manager that xdg-open started in the
        // foreground must outlive this program.
        auto* process = new QProcess;
        QObject::connect(process, &QProcess::finished, context,
                         [done](int code, QProcess::ExitStatus status) {
                             // A program that crashed may still carry a code of 0, so the exit
                             // status is checked as well.
                             done(status == QProcess::NormalExit && code == 0);
                         });
        QObject::connect(process, &QProcess::errorOccurred, context,
                         [done](QProcess::ProcessError error) {
                             // A process that never started sends no finished signal, so this is
                             // its one report. Other errors, such as a crash, are followed by
                             // finished; reporting them here too would call `done` twice.
                             if (error == QProcess::FailedToStart)
                                 done(false);
                         });
        // The process has no parent, so it must delete itself: here after it has ended, and below
        // when it could not start. Neither depends on `context`.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart)
                                 process->deleteLater();
                         });
        // A program that reads its input sees the end at once, and its output does not pile up in
        // a pipe nobody reads.
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        // Started after the connections are made, so a failure reported during start() is not
        // missed.
        process->start(program, arguments);
    }
};

QtDesktop real_desktop;
DesktopSeam* installed = nullptr;

// In order of preference: the first one found on PATH is used.
constexpr const char* text_editors[] = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                        "mousepad",          "xed",   "pluma"};

} // namespace

bool DesktopSeam::start_program(const QByteArray& program, const QList<QByteArray>& arguments,
                                int* error) {
    std::vector<std::string> args;
    // Built with explicit sizes and no QString in between, so the bytes arrive without recoding.
    for (const QByteArray& a : arguments)
        args.emplace_back(a.constData(), static_cast<std::size_t>(a.size()));
    // The leading :: picks the free function, not the member of the same name. Just a result of 1
    // counts as started.
    return ::start_detached(
               std::string(program.constData(), static_cast<std::size_t>(program.size())), args,
               error) == 1;
}

DesktopSeam& DesktopSeam::current() {
    return installed ? *installed : real_desktop;
}

void DesktopSeam::install(DesktopSeam* seam) {
    // Keeps the pointer without owning it: the installed seam must stay alive until another one,
    // or nullptr, is installed.
    installed = seam;
}

QUrl FileUrl(const QByteArray& path) {
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

bool OpenWithAssociatedProgram(const QByteArray& path) {
    return DesktopSeam::current().open_url(FileUrl(path));
}

bool StartTextEditor(const QByteArray& path) {
    DesktopSeam& desktop = DesktopSeam::current();
    QString program;
    for (const char* name : text_editors) {
        program = desktop.find_program(name);
        if (!program.isEmpty())
            break;
    }
    if (program.isEmpty())
        program = desktop.find_program("xdg-open");
    if (program.isEmpty())
        return false;
    // A name that is not UTF-8 does not survive a QString (the program would
    // open another file's name): such a file goes as its file: address, which
    // the editors and xdg-open all take.
    const QString name = QFile::decodeName(path);
    // The round trip is the test: in a UTF-8 locale a lone byte E9 does not come back from
    // decodeName and encodeName as it was, so that file goes as an address holding "%E9".
    const bool lossless = QFile::encodeName(name) == path;
    return desktop.start_detached(
        program, {lossless ? name : QString::fromLatin1(FileUrl(path).toEncoded())});
}

void ShowInFileManager(const QList<QByteArray>& paths, QObject* context,
                       const std::function<void(bool)>& done) {
    QList<QUrl> files;
    for (const QByteArray& path : paths)
        files << FileUrl(path);
    if (files.isEmpty()) {
        // With no paths there is nothing to show; `done` gets false before this function returns.
        done(false);
        return;
    }
    QList<QByteArray> folders;
    for (const QByteArray& path : paths) {
        const qsizetype slash = path.lastIndexOf('/');
        // "/a/b.c" gives "/a". "/b.c" has its slash at 0 and gives "/", not an empty path.
        const QByteArray folder = slash <= 0 ? QByteArray("/") : path.left(slash);
        // Several files of one folder open that folder once.
        if (!folders.contains(folder))
            folders << folder;
    }
    // Captured by value, since the answer can come after this function has returned.
    DesktopSeam::current().show_items_later(files, context, [folders, context, done](bool shown) {
        if (shown) {
            done(true);
            return;
        }
        DesktopSeam& desktop = DesktopSeam::current();
        const QString opener = desktop.find_program("xdg-open");
        if (opener.isEmpty()) {
            bool all = true;
            for (const QByteArray& folder : folders)
                all = desktop.open_url(FileUrl(folder)) && all;
            done(all);
            return;
        }
        // xdg-open's exit status tells whether a file manager showed the
        // folder; that it started says nothing. The address keeps every
        // byte of a name that is not UTF-8.
        struct Tally {
            qsizetype waiting;
            bool all = true;
        };
        // Counts all folders before the first program runs, so one that fails at once cannot bring
        // the count to 0 early. With three folders, the third report calls `done`, once, with true
        // if all three succeeded. The callbacks share the tally, which lives as long as one of
        // them does.
        auto tally = std::make_shared<Tally>(Tally{folders.size()});
        for (const QByteArray& folder : folders)
            desktop.run_program(opener, {QString::fromLatin1(FileUrl(folder).toEncoded())}, context,
                                [tally, done](bool ok) {
                                    tally->all = tally->all && ok;
                                    if (--tally->waiting == 0)
                                        done(tally->all);
                                });
    });
}
