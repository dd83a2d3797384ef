// SPDX-License-Identifier: MIT
// Windows: the main window and the filter dialogs as start-up makes them,
// fresh for each test, with a current search of their own and the per-user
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

#include "GUI/AboutWindow.h"
#include "GUI/AttributesDialog.h"
#include "GUI/ContentsDialog.h"
#include "GUI/DateTimeDialog.h"
#include "GUI/FileTypeDialog.h"
#include "GUI/FolderChooser.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/MainWindow.h"
#include "GUI/NameExpressionDialog.h"
#include "GUI/NamePatternDialog.h"
#include "GUI/SizeDialog.h"
#include "GUI/WordListDialog.h"
#include "search/CurrentSearch.h"
#include "search/NarrowingFilters.h"
#include "search/ProgramSetup.h"
#include "tests/gui/PretendSession.h"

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
            ProgramSetup setup(global::setup_label, 1.0);
            if (!setup.load_setup())
                setup.save_setup();
        }
        global::init_resources();
        main = std::make_unique<MainWindow>(session, search);
        about = new AboutWindow(main->aProgramWebSite, main.get());
        word_list = new WordListDialog(main.get());
        folders = new FolderChooser(search, main.get());
        attributes = new AttributesDialog(main.get());
        date_time = new DateTimeDialog(main.get());
        name_patterns = new NamePatternDialog(search, main.get());
        contents = new ContentsDialog(search, *word_list, main.get());
        size = new SizeDialog(main.get());
        file_type = new FileTypeDialog(main.get());
        name_expression = new NameExpressionDialog(main.get());
        MainWindowDialogs dialogs;
        dialogs.about = about;
        dialogs.folders = folders;
        dialogs.attributes = attributes;
        dialogs.date_time = date_time;
        dialogs.name_patterns = name_patterns;
        dialogs.contents = contents;
        dialogs.narrowing.insert(extension_size, size);
        dialogs.narrowing.insert(extension_file_type, file_type);
        dialogs.narrowing.insert(extension_name_regex, name_expression);
        main->SetDialogs(dialogs);
    }
    ~Windows() {
        // Nothing left to ask about when the window goes.
        search.set_changed(0);
        main.reset();
    }

    // Shows the window and lets it read the setup, as at start-up.
    void show() {
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QTRY_VERIFY(main->lbConstraintsAvailable->count() ==
                        filter_kind_count + static_cast<int>(narrowing_lines().size()) &&
                    painted());
    }
    bool painted() const { return name_patterns->lvSearchMasks->topLevelItemCount() > 0; }

    int changed() const { return search.changed(); }
    SearchDefinition& current() { return search.current(); }

    QTemporaryDir config;
    QTemporaryDir state;
    // Made before the windows, so they outlive them.
    CurrentSearch search;
    PretendSession session;
    std::unique_ptr<MainWindow> main;
    // Children of the main window.
    AboutWindow* about = nullptr;
    WordListDialog* word_list = nullptr;
    FolderChooser* folders = nullptr;
    AttributesDialog* attributes = nullptr;
    DateTimeDialog* date_time = nullptr;
    NamePatternDialog* name_patterns = nullptr;
    ContentsDialog* contents = nullptr;
    SizeDialog* size = nullptr;
    FileTypeDialog* file_type = nullptr;
    NameExpressionDialog* name_expression = nullptr;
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
