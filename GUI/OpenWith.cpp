// SPDX-License-Identifier: MIT
#include "GUI/OpenWith.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "GUI/DesktopApplications.h"
#include "GUI/FileTypeLabels.h"
#include "GUI/INCLUDE/DesktopSeam.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/OpenWithDialog.h"
#include "core/platform/files.h"
#include "search/MimeGlobs.h"

namespace {

const char* const portal_service = "org.freedesktop.portal.Desktop";
const char* const portal_path = "/org/freedesktop/portal/desktop";
const char* const portal_interface = "org.freedesktop.portal.OpenURI";
const char* const request_interface = "org.freedesktop.portal.Request";
// The portal answers OpenFile at once (its chooser runs on its own); a bus
// that says nothing for this long has no working portal.
constexpr int portal_call_limit_ms = 10000;

// The portal's window handle of ours: "x11:<id>" on X11; on other systems
// none (the chooser then opens without a parent).
QString parent_handle(QWidget* owner) {
    if (owner && QGuiApplication::platformName() == QLatin1String("xcb"))
        return QStringLiteral("x11:%1").arg(owner->window()->winId(), 0, 16);
    return QString();
}

} // namespace

OpenWith::OpenWith(QWidget* owner, std::function<QByteArray()> selected)
    : QObject(owner), owner_(owner), selected_(std::move(selected)) {
    aSrOpenWith = new QAction(global::icon("document-open", QStyle::SP_DialogOpenButton),
                              tr("Open With ..."), this);
    aSrOpenWith->setObjectName("aSrOpenWith");
    aSrOpenWith->setProperty("category", QStringLiteral("SearchResults"));
    const QString hint = tr("Choose the application that opens the selected item.");
    aSrOpenWith->setToolTip(hint);
    aSrOpenWith->setStatusTip(hint);
    connect(aSrOpenWith, &QAction::triggered, this, &OpenWith::aSrOpenWithExecute);
}

QStringList OpenWith::FileTypes(const QByteArray& path, QString* description) {
    // The type by name, as the Type column has it; only a name that says
    // nothing is looked into (through the file's own bytes: its decoded
    // name may not open it).
    FileTypeLabels& labels = FileTypeLabels::shared();
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    const MimeGlobs::TypeId id = labels.type_of_name(
        std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    QStringList types;
    const MimeGlobs* globs = shared_mime_globs();
    if (id != MimeGlobs::no_type && globs) {
        types << labels.mime_name(id);
        if (description)
            *description = labels.description(id);
        // Every ancestor, nearest first.
        for (qsizetype i = 0; i < types.size(); ++i) {
            const QByteArray type = types[i].toUtf8();
            for (const std::string_view parent : globs->parents_of(
                     std::string_view(type.constData(), static_cast<std::size_t>(type.size())))) {
                const QString text =
                    QString::fromUtf8(parent.data(), static_cast<qsizetype>(parent.size()));
                if (!types.contains(text))
                    types << text;
            }
        }
    } else {
        const QMimeDatabase db;
        QMimeType type = db.mimeTypeForName(QStringLiteral("application/octet-stream"));
        UniqueFd fd = open_regular_file(AT_FDCWD, path.constData());
        QFile file;
        if (fd.valid() && file.open(fd.get(), QIODevice::ReadOnly))
            type = db.mimeTypeForData(&file);
        if (description)
            *description = type.comment();
        types << type.name() << type.allAncestors();
    }
    // Whatever else it is, a file is a stream of bytes.
    if (!types.contains(QLatin1String("application/octet-stream")))
        types << QStringLiteral("application/octet-stream");
    return types;
}

void OpenWith::aSrOpenWithExecute() {
    const QByteArray path = selected_ ? selected_() : QByteArray();
    if (path.isEmpty())
        return;
    ask_portal(path);
}

void OpenWith::ask_portal(const QByteArray& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ChooseApplication(path);
        return;
    }
    // A descriptor without read access: the portal only needs to know which
    // file it is, and a FIFO must not block the window.
    const int fd = ::open(path.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        ShowMessage(owner_,
                    tr("Unable to open this file:\n%1\n\n%2")
                        .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno))),
                    global::caption_error, QMessageBox::Critical);
        return;
    }
    const QDBusUnixFileDescriptor descriptor(fd);
    ::close(fd);
    const QString token =
        QStringLiteral("quindle%1_%2").arg(QCoreApplication::applicationPid()).arg(++next_token_);
    // The request's path is known before the call, so its answer cannot
    // arrive before we listen for it.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString handle =
        QStringLiteral("%1/request/%2/%3").arg(QLatin1String(portal_path), sender, token);
    requests_.insert(handle, path);
    bus.connect(QLatin1String(portal_service), handle, QLatin1String(request_interface),
                QStringLiteral("Response"), this,
                SLOT(portalResponse(uint, QVariantMap, QDBusMessage)));

    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(portal_service), QLatin1String(portal_path),
                                       QLatin1String(portal_interface), QStringLiteral("OpenFile"));
    call << parent_handle(owner_) << QVariant::fromValue(descriptor)
         << QVariantMap{{QStringLiteral("ask"), true}, {QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, portal_call_limit_ms), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, handle, path](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *done;
                if (reply.isError()) {
                    // No portal, or none that opens files: our own chooser.
                    forget_request(handle);
                    ChooseApplication(path);
                    return;
                }
                // An older portal may answer on a path of its own making.
                const QString given = reply.value().path();
                if (given != handle && !requests_.contains(given)) {
                    forget_request(handle);
                    requests_.insert(given, path);
                    QDBusConnection::sessionBus().connect(
                        QLatin1String(portal_service), given, QLatin1String(request_interface),
                        QStringLiteral("Response"), this,
                        SLOT(portalResponse(uint, QVariantMap, QDBusMessage)));
                }
            });
}

void OpenWith::forget_request(const QString& handle) {
    requests_.remove(handle);
    QDBusConnection::sessionBus().disconnect(
        QLatin1String(portal_service), handle, QLatin1String(request_interface),
        QStringLiteral("Response"), this, SLOT(portalResponse(uint, QVariantMap, QDBusMessage)));
}

void OpenWith::portalResponse(uint response, const QVariantMap&, const QDBusMessage& message) {
    // The request this answer belongs to is the one on the signal's path.
    const QString handle = message.path();
    if (!requests_.contains(handle))
        return;
    const QByteArray path = requests_.value(handle);
    forget_request(handle);
    emit portalAnswered(response);
    // 0: opened, 1: the user cancelled. Anything else: the portal could not
    // do it (no application of its own for the type, say); ours may.
    if (response > 1)
        ChooseApplication(path);
}

void OpenWith::ChooseApplication(const QByteArray& path) {
    emit chooserShown();
    QString description;
    const QStringList types = FileTypes(path, &description);
    const DesktopApplications applications;
    const QList<DesktopEntry> candidates = applications.for_types(types);
    const bool has_terminal = !DesktopSeam::current().find_program("x-terminal-emulator").isEmpty();
    OpenWithDialog dialog(owner_, QFile::decodeName(path.mid(path.lastIndexOf('/') + 1)),
                          description, candidates, applications.default_for(types.value(0)),
                          has_terminal);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    if (const DesktopEntry* entry = dialog.chosen())
        Launch(*entry, path);
}

bool OpenWith::Launch(const DesktopEntry& entry, const QByteArray& path) {
    DesktopSeam& desktop = DesktopSeam::current();
    QList<QByteArray> argv;
    int error = 0;
    bool started = false;
    if (ExpandExec(entry, path, argv)) {
        if (entry.terminal) {
            const QString terminal = desktop.find_program("x-terminal-emulator");
            if (terminal.isEmpty()) {
                error = ENOENT;
            } else {
                // Debian's terminals all take the program and its
                // arguments after -e.
                argv.prepend("-e");
                argv.prepend(QFile::encodeName(terminal));
            }
        }
        if (error == 0)
            started = desktop.start_program(argv.first(), argv.mid(1), &error);
    } else {
        error = ENOEXEC;
    }
    if (!started)
        ShowMessage(owner_,
                    tr("Unable to start %1 for this file:\n%2\n\n%3")
                        .arg(entry.name, QFile::decodeName(path),
                             QString::fromLocal8Bit(std::strerror(error ? error : EIO))),
                    global::caption_error, QMessageBox::Critical);
    return started;
}
