// SPDX-License-Identifier: MIT
// Every window the program makes, walked control by control: whatever the
// keyboard can reach has a name a screen reader can say (its own text, the
// label it is the buddy of, or an accessible name), and Tab moves through a
// window's controls in the order they are laid out.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>

#include "GUI/FilePropertiesWindow.h"
#include "GUI/HelpWindow.h"
#include "GUI/NotSearchedWindow.h"
#include "GUI/ProgressWindow.h"
#include "GUI/RunMonitorWindow.h"
#include "GUI/ScriptWindow.h"
#include "SeamRecorder.h"
#include "Windows.h"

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
    void tabVisitsTheControlsInLayoutOrder();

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

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
