// SPDX-License-Identifier: MIT
// OpenWith: "Open With ..." (aSrOpenWith) for the selected found file. It
// asks the desktop's own application chooser through the OpenURI portal
// (org.freedesktop.portal.OpenURI.OpenFile with "ask", over the session
// bus, as Flatpak applications and KDE and GNOME programs do), handing it
// the file as a descriptor, so every byte of its name is kept. Where no
// portal answers (no session bus, no portal, a portal without OpenFile, or
// one that fails), our own OpenWithDialog lists the applications of the
// file's type and the chosen one is started with its Exec line expanded,
// never through a shell, through the desktop seam. A launch that fails is
// reported. Window thread only; the portal is asked without blocking.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include "GUI/DesktopEntry.h"

class QAction;
class QDBusMessage;
class QWidget;

class OpenWith : public QObject {
    Q_OBJECT
public:
    // `selected` gives the bytes of the file to open, empty when none is
    // selected.
    OpenWith(QWidget* owner, std::function<QByteArray()> selected);

    QAction* aSrOpenWith = nullptr;

    // Our own chooser for the file, then the launch.
    void ChooseApplication(const QByteArray& path);
    // Starts the application on the file; reports a failure. false when it
    // did not start.
    bool Launch(const DesktopEntry& entry, const QByteArray& path);

    // The file's MIME type, then the types it is a subclass of, nearest first.
    static QStringList FileTypes(const QByteArray& path, QString* description = nullptr);

public slots:
    void aSrOpenWithExecute();

signals:
    // The portal's answer to a request (0 opened, 1 cancelled, 2 failed),
    // or that our own chooser was used instead (for tests and the log).
    void portalAnswered(uint response);
    void chooserShown();

private slots:
    void portalResponse(uint response, const QVariantMap& results, const QDBusMessage& message);

private:
    void ask_portal(const QByteArray& path);
    void forget_request(const QString& handle);

    QWidget* owner_;
    std::function<QByteArray()> selected_;
    QHash<QString, QByteArray> requests_; // the portal's request handle -> the file
    unsigned next_token_ = 0;
};
