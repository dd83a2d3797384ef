// SPDX-License-Identifier: MIT
#include "GUI/INCLUDE/DesktopSeam.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <string>
#include <vector>

#include "core/platform/spawn.h"
#include <QDBusConnection>
#include <QDBusMessage>

namespace {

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
        return reply.type() == QDBusMessage::ReplyMessage;
    }
};

QtDesktop real_desktop;
DesktopSeam* installed = nullptr;

constexpr const char* text_editors[] = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                        "mousepad",          "xed",   "pluma"};

} // namespace

bool DesktopSeam::start_program(const QByteArray& program, const QList<QByteArray>& arguments,
                                int* error) {
    std::vector<std::string> args;
    for (const QByteArray& a : arguments)
        args.emplace_back(a.constData(), static_cast<std::size_t>(a.size()));
    return ::start_detached(
               std::string(program.constData(), static_cast<std::size_t>(program.size())), args,
               error) == 1;
}

DesktopSeam& DesktopSeam::current() {
    return installed ? *installed : real_desktop;
}

void DesktopSeam::install(DesktopSeam* seam) {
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
    const bool lossless = QFile::encodeName(name) == path;
    return desktop.start_detached(
        program, {lossless ? name : QString::fromLatin1(FileUrl(path).toEncoded())});
}

bool ShowInFileManager(const QList<QByteArray>& paths) {
    DesktopSeam& desktop = DesktopSeam::current();
    QList<QUrl> files;
    for (const QByteArray& path : paths)
        files << FileUrl(path);
    if (files.isEmpty() || desktop.show_items(files))
        return !files.isEmpty();
    QList<QByteArray> folders;
    for (const QByteArray& path : paths) {
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray folder = slash <= 0 ? QByteArray("/") : path.left(slash);
        if (!folders.contains(folder))
            folders << folder;
    }
    bool all = true;
    for (const QByteArray& folder : folders)
        all = desktop.open_url(FileUrl(folder)) && all;
    return all;
}
