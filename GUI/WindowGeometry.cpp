// SPDX-License-Identifier: MIT
#include "GUI/WindowGeometry.h"

#include <QEvent>
#include <QSettings>
#include <QWidget>

#include "GUI/ResultsActions.h"

namespace {

// Watches one window; a child of it, so it goes with it.
class GeometryWatcher final : public QObject {
public:
    GeometryWatcher(QWidget* window, const QString& key)
        : QObject(window), window_(window), key_(GeometryKey(key)) {
        const QByteArray stored = WindowSettings().value(key_).toByteArray();
        if (!stored.isEmpty())
            window_->restoreGeometry(stored);
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                // Events before the first show carry the constructor's size,
                // not a place the user chose.
                if (window_->isVisible())
                    store();
                break;
            case QEvent::Hide:
                store();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void store() { WindowSettings().setValue(key_, window_->saveGeometry()); }

    QWidget* window_;
    QString key_;
};

} // namespace

QString GeometryKey(const QString& key) {
    return key + QStringLiteral("/geometry");
}

void RememberGeometry(QWidget* window, const QString& key) {
    new GeometryWatcher(window, key);
}
