// SPDX-License-Identifier: MIT
// The windows' language follows the locale: the C locale and English keep the
// texts as written, German shows the German translation, a language without
// one falls back to the written texts; and in each language no window gives
// the same mnemonic letter to two of its controls.
#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

#include "GUI/FilePropertiesWindow.h"
#include "GUI/HelpWindow.h"
#include "GUI/NotSearchedWindow.h"
#include "GUI/ProgressWindow.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "GUI/RunMonitorWindow.h"
#include "GUI/ScriptWindow.h"
#include "Windows.h"

namespace {

// The titles keep their "&", so the lists the tests compare with fix the mnemonic letters along
// with the words.
QStringList menu_titles(MainWindow* w) {
    QStringList out;
    for (QAction* a : w->menuBar()->actions())
        out << a->text();
    return out;
}

QStringList page_titles(MainWindow* w) {
    QStringList out;
    for (int i = 0; i < w->Pages()->count(); ++i)
        out << w->Pages()->tabText(i);
    return out;
}

// The letter after a single "&", lower case; none for "&&" or no "&".
QChar mnemonic(const QString& text) {
    // An "&" counts when no other "&" stands before it and neither a space nor an "&" follows:
    // "Fil&ters" gives t, while "A & B" and "R&&D" give none.
    static const QRegularExpression amp(QStringLiteral("(?<!&)&([^&\\s])"));
    const QRegularExpressionMatch m = amp.match(text);
    return m.hasMatch() ? m.captured(1).at(0).toLower() : QChar();
}

// Controls of one window whose mnemonic letter another control of the same
// window also has. Pages of a tabbed window count apart, each with what lies
// outside the pages.
QStringList shared_mnemonics(QWidget* window) {
    // Maps page to letter to the controls that use it. The null page collects what lies outside
    // the pages.
    QMap<QWidget*, QMap<QChar, QStringList>> by_page;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // findChildren() also descends into dialogs that have this window as parent. They are
        // windows of their own with their own mnemonics, so they are left out.
        if (w->window() != window)
            continue;
        // Stays empty for other kinds of widgets, which then have no letter and are skipped. A
        // label counts only with a buddy, as its mnemonic has nothing to move the focus to
        // otherwise.
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            text = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        const QChar letter = mnemonic(text);
        if (letter.isNull())
            continue;
        QWidget* page = nullptr;
        // A tab widget keeps its pages as children of a QStackedWidget. The walk goes on up to the
        // window, so with nested tabs the outermost page is the one that stays.
        for (QWidget* p = w; p && p != window; p = p->parentWidget())
            if (p->parentWidget() && p->parentWidget()->inherits("QStackedWidget"))
                page = p;
        by_page[page][letter] << QStringLiteral("%1 \"%2\"").arg(w->objectName(), text);
    }
    // The menu bar's titles and the pages' tabs answer to Alt as well.
    QStringList outer;
    // menuWidget() is asked first because menuBar() would create an empty menu bar in a window
    // that has none.
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget())
        for (QAction* a : main->menuBar()->actions())
            outer << a->text();
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            outer << tabs->tabText(i);
    for (const QString& text : outer)
        if (const QChar letter = mnemonic(text); !letter.isNull())
            by_page[nullptr][letter] << QStringLiteral("\"%1\"").arg(text);
    QStringList out;
    const QMap<QChar, QStringList> outside = by_page.value(nullptr);
    for (auto page = by_page.cbegin(); page != by_page.cend(); ++page) {
        for (auto letter = page->cbegin(); letter != page->cend(); ++letter) {
            QStringList users = letter.value();
            // A page's letter also clashes with the same letter outside: "&Find" on a page and
            // "&File" in the menu bar make two users of f. The null page is left out here, or its
            // own controls would be counted twice.
            if (page.key())
                users += outside.value(letter.key());
            if (users.size() > 1)
                out << window->objectName() + ": " + users.join(", ");
        }
    }
    return out;
}

} // namespace

// Installs a translation for a locale, builds the windows anew and compares their texts with the
// expected language. The order matters in each test: the locale is set first, so that the windows
// are built with its texts. The mnemonic test goes over the windows with shared_mnemonics(), once
// as written and once in German. Translations apply to the whole application, so cleanup() goes
// back to the C locale after each test and data row.
class TranslationTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { global::install_translations(QLocale::c()); }
    void writtenTextsWithoutATranslation_data();
    void writtenTextsWithoutATranslation();
    void germanLocaleShowsGermanTexts();
    void noMnemonicTwiceInAWindow_data();
    void noMnemonicTwiceInAWindow();
};

void TranslationTest::writtenTextsWithoutATranslation_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("English") << "en_US";
    QTest::newRow("no translation") << "fi_FI";
}

void TranslationTest::writtenTextsWithoutATranslation() {
    QFETCH(QString, locale);
    // False means that no translation was installed, which is the expected outcome for English as
    // well as for a language that has none.
    QVERIFY(!global::install_translations(QLocale(locale)));
    Windows windows;
    MainWindow* w = windows.main.get();
    QCOMPARE(menu_titles(w), QStringList({"&File", "&Automation", "Search &Results", "&Help"}));
    QCOMPARE(page_titles(w),
             QStringList({"Search File Fil&ters", "Search L&ocations", "Search Res&ults"}));
    QCOMPARE(w->lbConstraintsAvailable->item(0)->text(), QString("DETECT all files"));
    QCOMPARE(windows.attributes->windowTitle(), QString("File Attributes"));
    QCOMPARE(windows.attributes->btnOk->text(), QString("&OK"));
    QCOMPARE(windows.about->VersionLabel()->text(), QString("Version " QUINDLE_VERSION));
}

void TranslationTest::germanLocaleShowsGermanTexts() {
    QVERIFY(global::install_translations(QLocale("de_DE")));
    Windows windows;
    MainWindow* w = windows.main.get();
    QCOMPARE(menu_titles(w),
             QStringList({"&Datei", "&Automatisierung", "Such&ergebnisse", "&Hilfe"}));
    QCOMPARE(page_titles(w), QStringList({"Datei&filter", "Suchor&te", "Suchergebn&isse"}));
    // QString reads the literal as UTF-8, so this file has to stay saved in that encoding for the
    // umlauts to match.
    QCOMPARE(w->btnEditAttributes->text(), QString("Filtereinstellungen ändern"));
    // Filter entries show their kind's German name and keep their stored bytes.
    QCOMPARE(w->lbConstraintsAvailable->item(0)->text(), QString("ERFASSEN: alle Dateien"));
    // The item shows German while its stored bytes still begin with the English words, so what is
    // kept doesn't depend on the language of the windows.
    QCOMPARE(QByteArray(global::line_bytes(w->lbConstraintsAvailable->item(0)).c_str())
                 .startsWith("DETECT all files"),
             true);
    // Declared after windows, so it is destroyed first and leaves its parent's list of children.
    // In the other order the parent would try to delete an object on the stack.
    RunMonitorWindow robot(windows.session, w);
    QCOMPARE(robot.windowTitle(), QString("Suchprotokoll"));
    QCOMPARE(windows.attributes->windowTitle(), QString("Dateiattribute"));
    QCOMPARE(windows.attributes->btnCancel->text(), QString("&Abbrechen"));
    QCOMPARE(windows.date_time->windowTitle(), QString("Datum / Zeit"));
    QCOMPARE(windows.about->windowTitle(), QString("Über"));
    QCOMPARE(windows.about->VersionLabel()->text(), QString("Version " QUINDLE_VERSION));
    QCOMPARE(windows.about->btnLicense->text(), QString("&Lizenz ..."));
    // windowTitle() returns the raw text, in which "[*]" marks the place where Qt shows the sign
    // for unsaved changes.
    QCOMPARE(w->windowTitle(), QString("Unbenannt [*] - Quindle"));
    // The results columns' longer German titles show uncut.
    const QHeaderView* header = w->lbLocalFiles->horizontalHeader();
    QCOMPARE(w->lbLocalFiles->model()->headerData(ResultsModel::col_found, Qt::Horizontal),
             QVariant("Fundreihenfolge"));
    // The size hint is the width a column's title needs, and a narrower section would cut it. On
    // failure the message names the title concerned.
    for (int column = 0; column < header->count(); ++column)
        QVERIFY2(
            header->sectionSize(column) >= header->sectionSizeHint(column),
            qPrintable(w->lbLocalFiles->model()->headerData(column, Qt::Horizontal).toString()));
}

void TranslationTest::noMnemonicTwiceInAWindow_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("as written") << "C";
    QTest::newRow("German") << "de_DE";
}

void TranslationTest::noMnemonicTwiceInAWindow() {
    QFETCH(QString, locale);
    // The result is ignored because it differs between the rows: the C locale installs nothing,
    // German does.
    global::install_translations(QLocale(locale));
    Windows windows;
    MainWindow* w = windows.main.get();
    // The windows created here have the main window as parent and are deleted together with it.
    const QList<QWidget*> all{w,
                              windows.about,
                              windows.word_list,
                              windows.folders,
                              windows.attributes,
                              windows.date_time,
                              windows.name_patterns,
                              windows.contents,
                              new RunMonitorWindow(windows.session, w),
                              new ScriptWindow(w),
                              new ProgressWindow(w),
                              new FilePropertiesWindow(w)};
    QStringList shared;
    for (QWidget* window : all)
        shared += shared_mnemonics(window);
    // Clashes are gathered from the whole list of windows before this check, so one run reports
    // them together, one to a line.
    QVERIFY2(shared.isEmpty(), qPrintable("\n" + shared.join("\n")));
}

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
