// SPDX-License-Identifier: MIT
// Windows: the main window and the filter dialogs as start-up makes them,
// fresh for each test, with the shared search state reset and the per-user
// setup folder in a temporary folder of the test's own. The program has run
// before (a setup file is there) unless the test asks for a first start.
#pragma once

#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/Udatetime.h"
#include "GUI/Udirselect.h"
#include "GUI/Uspecialitems.h"
#include "GUI/uAbout.h"
#include "GUI/uExtendedSearch.h"
#include "GUI/uFileAttributes.h"
#include "GUI/uFileContentsForm.h"
#include "GUI/uKVM.h"
#include "search/ProgramSetupInfo.h"
#include "search/Share.h"

struct Windows {
    // A setup folder of its own, or the one given (to see what an earlier
    // run left there).
    enum class Start { again, first };
    explicit Windows(const QString& config_folder = QString(), Start start = Start::again) {
        qputenv("XDG_CONFIG_HOME",
                (config_folder.isEmpty() ? config.path() : config_folder).toLocal8Bit());
        // The run log goes to the state folder: never the real one.
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        if (start == Start::again) {
            ProgramSetupInfo setup(global::setup_label, 1.0);
            if (!setup.load_setup())
                setup.save_setup();
        }
        global::init_resources();
        shared_transient_data().current() = SavedSearchFile();
        shared_transient_data().set_changed(0);
        main = std::make_unique<TKVM01>();
        AboutForm = new TAboutForm(main.get());
        uEnhancedSearch = new TuEnhancedSearch(main.get());
        DirSelect = new TDirSelect(main.get());
        FileAttributesForm = new TFileAttributesForm(main.get());
        DateTimeForm = new TDateTimeForm(main.get());
        SpecialItemsForm = new TSpecialItemsForm(main.get());
        FileContentsForm = new TFileContentsForm(main.get());
    }
    ~Windows() {
        // Nothing left to ask about when the window goes.
        shared_transient_data().set_changed(0);
        main.reset();
    }

    // Shows the window and lets it read the setup, as at start-up.
    void show() {
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QTRY_VERIFY(main->lbConstraintsAvailable->count() == 6 && painted());
    }
    bool painted() const { return SpecialItemsForm->lvSearchMasks->topLevelItemCount() > 0; }

    static int changed() { return shared_transient_data().changed(); }
    static SavedSearchFile& current() { return shared_transient_data().current(); }

    QTemporaryDir config;
    QTemporaryDir state;
    std::unique_ptr<TKVM01> main;
};

// The visible lines of a list box.
inline QStringList lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The captions of a list view's rows.
inline QStringList rows(const QTreeWidget* view) {
    QStringList out;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        out << view->topLevelItem(i)->text(0);
    return out;
}

// Selects the row of a list box as a click would.
inline void click_row(QListWidget* list, int row) {
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

inline void click_row(QTreeWidget* view, int row) {
    const QRect r = view->visualItemRect(view->topLevelItem(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

inline void double_click_row(QTreeWidget* view, int row) {
    const QRect r = view->visualItemRect(view->topLevelItem(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

inline void double_click_row(QListWidget* list, int row) {
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}
