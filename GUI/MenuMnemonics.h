// SPDX-License-Identifier: MIT
// MenuMnemonics: every item of every menu and menu bar of the program gets a
// mnemonic (an underlined letter that Alt or the open menu answers to), in
// whatever language the texts are, as KDE's accelerator manager does. A text
// that brings its own mnemonic keeps it; the others get, when their menu is
// about to show, the first letter of one of their words that no other item of
// that menu uses, else any free letter. The letter an item got is kept while
// it stays free, so the keys do not move between showings. A menu that opens
// without a window title takes its title as its name for screen readers.
//
// install() watches the whole application (menus made later too);
// global::init_resources calls it. Window thread only.
#pragma once

#include <QList>
#include <QObject>

class QAction;

class MenuMnemonics : public QObject {
    Q_OBJECT
public:
    static void install();
    // Gives the items that have none a mnemonic of their own; the items are
    // one menu's, in order.
    static void give(const QList<QAction*>& items);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
