// SPDX-License-Identifier: MIT
// Every window the program makes, walked control by control: whatever the
// keyboard can reach has a name a screen reader can say (its own text, the
// label it is the buddy of, or an accessible name), and so has every button,
// label, group and bar the reader lists; Tab moves through a window's
// controls in the order they are laid out. The main window: counts are read
// with their numbers, AT-SPI's Toggle on a status radio changes the status
// as a click does, every menu item has a mnemonic of its own, Ctrl+Tab and
// Ctrl+PgUp switch pages, and the focus is never left on a hidden page.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>

#include "GUI/FilePropertiesWindow.h"
#include "GUI/HelpWindow.h"
#include "GUI/NotSearchedWindow.h"
#include "GUI/ProgressWindow.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "GUI/RunMonitorWindow.h"
#include "GUI/ScriptWindow.h"
#include "SeamRecorder.h"
#include "Windows.h"
#include "engine/NodeResult.h"

namespace {

QString accessible_name(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// The controls of a window that take focus from the keyboard. The editors
// inside combo and spin boxes belong to their box, which carries the name.
QList<QWidget*> focusable_controls(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (w->focusProxy() || (w->parentWidget() && w->parentWidget()->focusProxy() == w))
            continue;
        out << w;
    }
    return out;
}

// What Tab stops at now: shown, enabled controls that take Tab, in the order
// of the focus chain from the window itself.
QList<QWidget*> tab_stops(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled() && !w->focusProxy() && !out.contains(w))
            out << w;
    }
    return out;
}

// The controls a screen reader lists whether or not Tab reaches them.
QList<QWidget*> listed_controls(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue;
        // A text box is listed though Tab may pass it by; the editor of a
        // combo or spin box is its box's.
        const bool own_text_box = qobject_cast<QLineEdit*>(w) &&
                                  !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                                  !qobject_cast<QComboBox*>(w->parentWidget());
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) ||
            qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBar*>(w) ||
            qobject_cast<QStatusBar*>(w) || qobject_cast<QLabel*>(w) || own_text_box)
            out << w;
    }
    return out;
}

// A name fit to be said: not blank, not an identifier of the code
// ("aRoboLog"). Blanks around a caption are not read.
bool sayable(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[a-z]+[A-Z][A-Za-z0-9]*$"));
    return !name.trimmed().isEmpty() && !identifier.match(name.trimmed()).hasMatch();
}

QRect place(QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// b comes after a in reading order of a laid-out window: below it, or to its
// right (on the same line or in a later column). Before it: wholly above and
// further left, or on the same line and to the left.
bool comes_back(const QRect& a, const QRect& b) {
    const bool above = b.bottom() < a.top();
    const bool same_line = b.top() <= a.bottom() && a.top() <= b.bottom();
    return (above && b.left() < a.left()) || (same_line && b.right() < a.left());
}

QString describe(QWidget* w) {
    return QStringLiteral("%1 (%2) in %3")
        .arg(w->objectName().isEmpty() ? QStringLiteral("<no object name>") : w->objectName(),
             QString::fromLatin1(w->metaObject()->className()), w->window()->objectName());
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyFocusableControlHasAName();
    void everyListedControlHasASayableName();
    void tabVisitsTheControlsInLayoutOrder();
    void countsAreReadWithTheirNumbers();
    void scrollBarsTakeTheNameOfWhatTheyScroll();
    void aSelectionIsToldByItsFirstCell();
    void toggleChoosesAStatusAsAClickDoes();
    void everyMenuItemHasAMnemonicOfItsOwn_data();
    void everyMenuItemHasAMnemonicOfItsOwn();
    void ctrlTabAndCtrlPageKeysSwitchPages_data();
    void ctrlTabAndCtrlPageKeysSwitchPages();
    void focusIsNeverLeftOnAHiddenPage_data();
    void focusIsNeverLeftOnAHiddenPage();

private:
    QList<QWidget*> AllWindows();

    std::unique_ptr<Windows> windows;
    std::unique_ptr<SeamRecorder> seam;
    QList<QPointer<QWidget>> extra;
};

void AccessibilityTest::init() {
    global::set_web_site_url("https://quindle.test/");
    windows = std::make_unique<Windows>();
    seam = std::make_unique<SeamRecorder>();
    auto* robot = new RunMonitorWindow(windows->session, windows->main.get());
    windows->main->SetRunMonitor(robot);
    auto* script = new ScriptWindow(windows->main.get());
    auto* progress = new ProgressWindow(windows->main.get());
    auto* properties = new FilePropertiesWindow(windows->main.get());
    ShowHelp(0);
    extra.clear();
    for (QWidget* w :
         std::initializer_list<QWidget*>{robot, script, progress, properties, current_help_window(),
                                         windows->main->NotSearched()})
        extra << QPointer<QWidget>(w);
}

void AccessibilityTest::cleanup() {
    current_help_window()->hide();
    seam.reset();
    windows.reset();
    global::set_web_site_url(QString());
}

QList<QWidget*> AccessibilityTest::AllWindows() {
    QList<QWidget*> out{windows->main.get(),    windows->about,      windows->word_list,
                        windows->folders,       windows->attributes, windows->date_time,
                        windows->name_patterns, windows->contents};
    for (const QPointer<QWidget>& w : extra)
        if (w)
            out << w.data();
    return out;
}

void AccessibilityTest::everyFocusableControlHasAName() {
    QStringList unnamed;
    int controls = 0;
    for (QWidget* window : AllWindows()) {
        for (QWidget* w : focusable_controls(window)) {
            ++controls;
            if (accessible_name(w).isEmpty())
                unnamed << describe(w);
        }
    }
    QVERIFY(controls > 50);
    QVERIFY2(unnamed.isEmpty(), qPrintable("no accessible name: " + unnamed.join(", ")));
}

// Buttons (toolbar ones and the filter box's clear button too), labels,
// groups and bars: a screen reader lists them all, shown or not yet shown.
void AccessibilityTest::everyListedControlHasASayableName() {
    QStringList bad;
    for (QWidget* window : AllWindows()) {
        for (QWidget* w : listed_controls(window)) {
            const QString name = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
            if (!sayable(name))
                bad << QStringLiteral("%1: \"%2\"").arg(describe(w), name);
        }
    }
    QVERIFY2(bad.isEmpty(), qPrintable("\n" + bad.join("\n")));
    // The ones that had none, or a code name.
    MainWindow* w = windows->main.get();
    QCOMPARE(accessible_name(w->findChild<QToolButton*>("ToolButton8")),
             QString("Show Search Robot"));
    QVERIFY(!accessible_name(w->edResultsFilter->findChild<QToolButton*>()).isEmpty());
    QCOMPARE(accessible_name(w->gbCommand), QString("Status of the selected location"));
    QCOMPARE(accessible_name(windows->name_patterns->findChild<QGroupBox*>("GroupBox1")),
             QString("Status of the selected item"));
}

// Tab from the first control of each window (and each page of the main
// window): every visible control is reached, and each next one lies below,
// or on the same line to the right of, or in a column to the right of the
// one before. A control that jumps back up and left is out of order.
void AccessibilityTest::tabVisitsTheControlsInLayoutOrder() {
    QStringList wrong;
    auto check = [&wrong](QWidget* window, const QString& where) {
        const QList<QWidget*> stops = tab_stops(window);
        for (QWidget* w : focusable_controls(window))
            if (w->isVisible() && w->isEnabled() && !stops.contains(w))
                wrong << QStringLiteral("%1: Tab never reaches %2").arg(where, describe(w));
        for (int i = 1; i < stops.size(); ++i)
            if (comes_back(place(stops[i - 1]), place(stops[i])))
                wrong << QStringLiteral("%1: %2 after %3")
                             .arg(where, describe(stops[i]), describe(stops[i - 1]));
    };
    windows->show();
    MainWindow* w = windows->main.get();
    for (int page = 0; page < w->Pages()->count(); ++page) {
        w->Pages()->setCurrentIndex(page);
        check(w, w->Pages()->tabText(page));
    }
    for (QWidget* window : AllWindows()) {
        if (window == w)
            continue;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        check(window, window->objectName());
        window->hide();
    }
    QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join("\n")));
}

// The count line and the not-searched link are read with their numbers,
// and change their names as the numbers change.
void AccessibilityTest::countsAreReadWithTheirNumbers() {
    MainWindow* w = windows->main.get();
    windows->show();
    w->ShowResultsPage();
    for (const char* path : {"/d/alpha.txt", "/d/beta.txt", "/d/gamma.log"}) {
        NodeResult record;
        record.set_full_path(zstring(path));
        w->AddResult(record);
    }
    w->TakeNewResults();
    QVERIFY(w->stResultsCount->isVisible());
    QVERIFY2(accessible_name(w->stResultsCount).contains("3"),
             qPrintable(accessible_name(w->stResultsCount)));
    QTest::keyClicks(w->edResultsFilter, ".txt");
    QTRY_VERIFY2(accessible_name(w->stResultsCount).contains("2 of 3"),
                 qPrintable(accessible_name(w->stResultsCount)));
    w->aSrEmptyExecute();
    w->edResultsFilter->clear();
    w->UpdateResultsCount();
    QVERIFY(sayable(accessible_name(w->stResultsCount)));
}

// A scroll bar is read with the name of the view it scrolls, once it shows.
void AccessibilityTest::scrollBarsTakeTheNameOfWhatTheyScroll() {
    HelpWindow* help = current_help_window();
    help->show();
    help->resize(320, 200);
    QTRY_VERIFY(help->Browser()->verticalScrollBar()->isVisible());
    QCOMPARE(accessible_name(help->Browser()->verticalScrollBar()), QString("Help topic"));
    MainWindow* w = windows->main.get();
    windows->show();
    w->ShowResultsPage();
    ResultList paths;
    for (int i = 0; i < 500; ++i)
        paths.append(std::string_view("/d/file" + std::to_string(i)));
    w->lbLocalFiles->results()->append(paths);
    QScrollBar* bar = w->lbLocalFiles->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(accessible_name(bar), accessible_name(w->lbLocalFiles));
    QVERIFY(sayable(accessible_name(bar)));
}

// The results table names a selection to assistive technology by its first
// cell without listing every cell: the same cell the list of all would give
// first, and the child of the accessible table that is that cell; for one
// row, every row, a sort and scattered rows.
void AccessibilityTest::aSelectionIsToldByItsFirstCell() {
    MainWindow* w = windows->main.get();
    windows->show();
    w->ShowResultsPage();
    ResultList paths;
    for (int i = 0; i < 10; ++i)
        paths.append(std::string_view("/d/file" + std::to_string(9 - i)));
    ResultsTable* table = w->lbLocalFiles;
    table->results()->append(paths);
    QItemSelectionModel* selection = table->selectionModel();
    QStringList wrong;
    int seen = 0;
    // The accessible table keeps the cells it made across a sort, holding
    // their files; the numbering is checked on cells made before one.
    bool sorted = false;
    connect(
        selection, &QItemSelectionModel::selectionChanged, this,
        [&](const QItemSelection& added, const QItemSelection& removed) {
            for (const QItemSelection* set : {&added, &removed}) {
                const QModelIndex cell = ResultsTable::FirstCell(*set);
                if (cell != set->indexes().value(0))
                    wrong << QStringLiteral("first cell %1,%2").arg(cell.row()).arg(cell.column());
                if (!cell.isValid())
                    continue;
                ++seen;
                if (sorted)
                    continue;
                QAccessibleInterface* child = QAccessible::queryAccessibleInterface(table)->child(
                    table->AccessibleChildOf(cell));
                QAccessibleTableCellInterface* c = child ? child->tableCellInterface() : nullptr;
                if (!c || c->rowIndex() != cell.row() || c->columnIndex() != cell.column())
                    wrong << QStringLiteral("child of %1,%2: %3,%4")
                                 .arg(cell.row())
                                 .arg(cell.column())
                                 .arg(c ? c->rowIndex() : -9)
                                 .arg(c ? c->columnIndex() : -9);
            }
        });
    const QModelIndex third = table->results()->index(2, 0);
    selection->select(third, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->selectAll();
    sorted = true;
    table->SortBy(ResultsModel::col_name, Qt::AscendingOrder);
    selection->clearSelection();
    for (int row : {7, 3, 5})
        selection->select(table->results()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->clearSelection();
    disconnect(selection, nullptr, this, nullptr);
    QVERIFY(seen >= 6);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
}

// AT-SPI's Toggle (and Press) on a status radio does what a click does: the
// selected location or mask takes the status, and the search is changed.
void AccessibilityTest::toggleChoosesAStatusAsAClickDoes() {
    windows->show();
    MainWindow* w = windows->main.get();
    w->Pages()->setCurrentIndex(1);
    w->btnEmptyPathsClick();
    const QString folder = windows->config.path();
    w->AddLocation(Location(status_include, global::to_bytes(folder)));
    w->lvSearchPaths->setCurrentItem(w->lvSearchPaths->topLevelItem(0));
    w->lvSearchPathsClick();
    const auto act = [](QRadioButton* radio, const QString& action) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(radio);
        QVERIFY(iface && iface->actionInterface());
        QVERIFY(iface->actionInterface()->actionNames().contains(action) ||
                action == QAccessibleActionInterface::pressAction());
        QCOMPARE(iface->role(), QAccessible::RadioButton);
        iface->actionInterface()->doAction(action);
    };
    struct Row {
        const char* name;
        QRadioButton* radio;
        QString action;
        bool exclude;
        bool below;
    };
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const Row rows[] = {
        {"exclude", w->ckPathExclude, toggle, true, false},
        {"exclude with sub-folders", w->rbExcludeBelow, toggle, true, true},
        {"include", w->ckPathInclude, toggle, false, false},
        {"exclude by press", w->ckPathExclude, QAccessibleActionInterface::pressAction(), true,
         false},
    };
    for (const Row& row : rows) {
        qInfo("row: %s", row.name); // a failure below belongs to this row
        windows->search.set_changed(0);
        act(row.radio, row.action);
        QVERIFY(row.radio->isChecked());
        const Location& location = windows->current().locations()[0];
        QCOMPARE(location.is_exclude(), row.exclude);
        QCOMPARE(windows->current().excludes_below(location.path()), row.below);
        QCOMPARE(windows->changed(), 1);
        QCOMPARE(QAccessible::queryAccessibleInterface(row.radio)->state().checked, 1);
        // The location's line says its status to a screen reader too.
        const QString said =
            w->lvSearchPaths->topLevelItem(0)->data(0, Qt::AccessibleDescriptionRole).toString();
        QVERIFY2(said.startsWith(!row.exclude ? "Include:"
                                 : row.below  ? "Exclude with sub-folders:"
                                              : "Exclude:"),
                 qPrintable(said));
    }

    // The name-pattern dialog's radios, on its first built-in mask.
    NamePatternDialog* d = windows->name_patterns;
    d->show();
    d->lvSearchMasks->setCurrentItem(d->lvSearchMasks->topLevelItem(0));
    for (const auto& [radio, status] : {std::pair{d->ckExcludeMask, status_exclude},
                                        std::pair{d->ckIncludeMask, status_include}}) {
        windows->search.set_changed(0);
        act(radio, toggle);
        QCOMPARE(d->mask_list()[0].status(), status);
        QCOMPARE(windows->changed(), 1);
    }
    d->hide();
}

// Every item of every menu has one mnemonic, no two items of a menu share a
// letter, and a mnemonic written into a text stays where it was written; in
// English and in German. The pages have theirs.
void AccessibilityTest::everyMenuItemHasAMnemonicOfItsOwn_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("as written") << "C";
    QTest::newRow("German") << "de_DE";
}

void AccessibilityTest::everyMenuItemHasAMnemonicOfItsOwn() {
    QFETCH(QString, locale);
    const auto letter_of = [](const QString& text) {
        static const QRegularExpression amp(QStringLiteral("(?<!&)&([^&\\s])"));
        const QRegularExpressionMatch m = amp.match(text);
        return m.hasMatch() ? m.captured(1).at(0).toLower() : QChar();
    };
    // Windows made in that language, beside the test's own.
    global::install_translations(QLocale(locale));
    Windows made;
    made.show();
    MainWindow* w = made.main.get();
    QStringList bad;
    QList<QMenu*> menus{w->popSearchResults};
    for (QAction* a : w->menuBar()->actions())
        if (a->menu())
            menus << a->menu();
    for (QMenu* menu : menus) {
        // Sub-menus too, as they open.
        for (QAction* a : menu->actions())
            if (a->menu() && !menus.contains(a->menu()))
                menus << a->menu();
        menu->popup(w->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        QMap<QChar, QString> used;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QChar letter = letter_of(a->text());
            if (letter.isNull())
                bad << QStringLiteral("%1: \"%2\" has none").arg(menu->title(), a->text());
            else if (used.contains(letter))
                bad << QStringLiteral("%1: \"%2\" and \"%3\"")
                           .arg(menu->title(), used[letter], a->text());
            else
                used[letter] = a->text();
        }
        QVERIFY(!QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name).isEmpty());
        menu->hide();
    }
    for (QAction* a : w->menuBar()->actions())
        if (letter_of(a->text()).isNull())
            bad << QStringLiteral("menu bar: \"%1\" has none").arg(a->text());
    for (int page = 0; page < w->Pages()->count(); ++page)
        if (letter_of(w->Pages()->tabText(page)).isNull())
            bad << QStringLiteral("page \"%1\" has none").arg(w->Pages()->tabText(page));
    global::install_translations(QLocale::c());
    QVERIFY2(bad.isEmpty(), qPrintable("\n" + bad.join("\n")));
    if (locale == "C") {
        QCOMPARE(w->findChild<QAction*>("LoadSearch1")->text().section('\t', 0, 0),
                 QString("Ope&n Search ..."));
        QCOMPARE(w->findChild<QAction*>("PageHelp1")->text().section('\t', 0, 0),
                 QString("Pag&e Help..."));
    }
}

// Ctrl+Tab / Ctrl+PgDown forward, Ctrl+Shift+Tab / Ctrl+PgUp back, both ends
// wrapping, from a list, a line edit and the results table (which would take
// Ctrl+Tab for its cursor); the focus lands on the page shown.
void AccessibilityTest::ctrlTabAndCtrlPageKeysSwitchPages_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("to");
    QTest::newRow("Ctrl+Tab") << 0 << int(Qt::Key_Tab) << false << 1;
    QTest::newRow("Ctrl+Tab wraps") << 2 << int(Qt::Key_Tab) << false << 0;
    QTest::newRow("Ctrl+PgDown") << 1 << int(Qt::Key_PageDown) << false << 2;
    QTest::newRow("Ctrl+Shift+Tab") << 1 << int(Qt::Key_Backtab) << true << 0;
    QTest::newRow("Ctrl+Shift+Tab wraps") << 0 << int(Qt::Key_Backtab) << true << 2;
    QTest::newRow("Ctrl+PgUp") << 2 << int(Qt::Key_PageUp) << false << 1;
    QTest::newRow("Ctrl+PgUp wraps") << 0 << int(Qt::Key_PageUp) << false << 2;
}

void AccessibilityTest::ctrlTabAndCtrlPageKeysSwitchPages() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(int, to);
    windows->show();
    MainWindow* w = windows->main.get();
    QApplication::setActiveWindow(w);
    w->Pages()->setCurrentIndex(from);
    QWidget* start = from == 1   ? static_cast<QWidget*>(w->LocationEdit())
                     : from == 2 ? static_cast<QWidget*>(w->lbLocalFiles)
                                 : static_cast<QWidget*>(w->lbConstraintsUsed);
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    QTest::keyClick(start, static_cast<Qt::Key>(key),
                    shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    QCOMPARE(w->Pages()->currentIndex(), to);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->isVisible());
    QVERIFY(w->Pages()->currentWidget()->isAncestorOf(focus) || focus == w->Pages()->tabBar());
}

// Whichever way a page comes up (a search shows the results, a setup opens
// on a page, a click on a tab), the control with the focus is on it.
void AccessibilityTest::focusIsNeverLeftOnAHiddenPage_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("to");
    QTest::newRow("results shown") << 1 << "results" << 2;
    QTest::newRow("page chosen") << 2 << "index" << 0;
    QTest::newRow("tab clicked") << 0 << "click" << 1;
}

void AccessibilityTest::focusIsNeverLeftOnAHiddenPage() {
    QFETCH(int, from);
    QFETCH(QString, how);
    QFETCH(int, to);
    windows->show();
    MainWindow* w = windows->main.get();
    QApplication::setActiveWindow(w);
    w->Pages()->setCurrentIndex(from);
    QWidget* start = from == 1   ? static_cast<QWidget*>(w->LocationEdit())
                     : from == 2 ? static_cast<QWidget*>(w->edResultsFilter)
                                 : static_cast<QWidget*>(w->lbConstraintsAvailable);
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    if (how == "results")
        w->ShowResultsPage();
    else if (how == "index")
        w->Pages()->setCurrentIndex(to);
    else
        QTest::mouseClick(w->Pages()->tabBar(), Qt::LeftButton, {},
                          w->Pages()->tabBar()->tabRect(to).center());
    QCOMPARE(w->Pages()->currentIndex(), to);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->isVisible());
    QVERIFY(!w->Pages()->widget(from)->isAncestorOf(focus));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
