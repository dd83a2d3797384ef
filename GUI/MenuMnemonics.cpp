// SPDX-License-Identifier: MIT
#include "GUI/MenuMnemonics.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

// The properties that mark a mnemonic given here: the text it was given to
// and the text with it. A text that differs from the latter was set anew.
constexpr const char* plain_property = "quindle_plain_text";
constexpr const char* given_property = "quindle_mnemonic_text";

// Where the mnemonic letter of a text is (after a single "&"), or -1.
qsizetype mnemonic_at(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

// The places of a text's letters a mnemonic may go to, best first: the
// first letter of each word, then the others. The shortcut shown after a
// tab is not part of it.
QList<qsizetype> candidates(const QString& text) {
    const qsizetype end =
        text.indexOf(QLatin1Char('\t')) < 0 ? text.size() : text.indexOf(QLatin1Char('\t'));
    QList<qsizetype> starts, others;
    for (qsizetype i = 0; i < end; ++i) {
        if (!text[i].isLetterOrNumber())
            continue;
        const bool word_start = i == 0 || !text[i - 1].isLetterOrNumber();
        (word_start ? starts : others) << i;
    }
    return starts + others;
}

} // namespace

void MenuMnemonics::install() {
    static MenuMnemonics* watcher = nullptr;
    if (watcher || !qApp)
        return;
    watcher = new MenuMnemonics(qApp);
    qApp->installEventFilter(watcher);
}

bool MenuMnemonics::eventFilter(QObject* watched, QEvent* event) {
    // A menu's items, before it is laid out on the screen; a menu bar's
    // before it is first shown and whenever its items change.
    if (event->type() == QEvent::Show || event->type() == QEvent::ActionAdded ||
        event->type() == QEvent::ActionChanged) {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::Show) {
            give(menu->actions());
            // A screen reader names an open menu by its window title.
            if (menu->windowTitle().isEmpty() && !menu->title().isEmpty())
                menu->setWindowTitle(QString(menu->title()).remove(QLatin1Char('&')));
        } else if (auto* bar = qobject_cast<QMenuBar*>(watched);
                   bar && (event->type() == QEvent::Show || bar->isVisible()))
            give(bar->actions());
    }
    return QObject::eventFilter(watched, event);
}

void MenuMnemonics::give(const QList<QAction*>& items) {
    struct Item {
        QAction* action;
        QString plain;
        QChar previous; // the letter given here last time, if any
    };
    QSet<QChar> used;
    QList<Item> open;
    for (QAction* action : items) {
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty())
            continue;
        const QString text = action->text();
        if (action->property(given_property).toString() == text) {
            open.append({action, action->property(plain_property).toString(),
                         text[mnemonic_at(text)].toLower()});
            continue;
        }
        const qsizetype at = mnemonic_at(text);
        if (at >= 0)
            used.insert(text[at].toLower());
        else
            open.append({action, text, QChar()});
    }
    // Letters given before stay where they are still free.
    QList<Item> rest;
    for (const Item& item : open) {
        if (!item.previous.isNull() && !used.contains(item.previous)) {
            used.insert(item.previous);
        } else {
            rest.append(item);
        }
    }
    for (const Item& item : rest) {
        QString text = item.plain;
        for (qsizetype at : candidates(item.plain)) {
            if (used.contains(item.plain[at].toLower()))
                continue;
            used.insert(item.plain[at].toLower());
            text = item.plain.left(at) + QLatin1Char('&') + item.plain.mid(at);
            break;
        }
        // Every letter taken: the item stays without one.
        if (text == item.plain)
            continue;
        item.action->setProperty(plain_property, item.plain);
        item.action->setProperty(given_property, text);
        item.action->setText(text);
    }
}
