// SPDX-License-Identifier: MIT
// The small windows: directory selection, properties, About, and the help
// window with a topic for every context the windows open.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "GUI/FilePropertiesWindow.h"
#include "GUI/HelpWindow.h"
#include "SeamRecorder.h"
#include "Windows.h"
#include "search/NarrowingFilters.h"
#include "search/TermOptions.h"

// Checks the small windows by clicking their buttons, pressing keys and triggering menu actions,
// then reading back texts, result codes and the changed mark. Qt Test calls init() and cleanup()
// around each test function and data row, so each one gets its own set of windows and its own
// SeamRecorder, which notes opened addresses and modal dialogs. The web site address is global
// rather than part of that set: tests that need another one set it first and then build the
// windows again, and cleanup() clears it.
class SmallWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void directoryOkTakesTheShownFolderAndMarksChanged();
    void directoryCancelKeepsTheText();
    void propertiesOfAFile_data();
    void propertiesOfAFile();
    void propertiesRefuseWhatIsNoFile();
    void aboutShowsTheBuildDateWhileTheButtonIsHeld();
    void aboutOpensTheWebSite();
    void aboutNamesTheCopyrightAndShowsTheLicense();
    void noWebSiteHidesEveryWayToIt();
    void everyContextHasItsTopic();

private:
    std::unique_ptr<Windows> windows;
    std::unique_ptr<SeamRecorder> seam;
};

void SmallWindowsTest::init() {
    windows = std::make_unique<Windows>();
    seam = std::make_unique<SeamRecorder>();
}

// Runs after a failed test as well, so an address set by a test that stopped halfway doesn't reach
// the next one. The recorder goes before the windows, the reverse of init().
void SmallWindowsTest::cleanup() {
    global::set_web_site_url(QString());
    seam.reset();
    windows.reset();
}

void SmallWindowsTest::directoryOkTakesTheShownFolderAndMarksChanged() {
    const QString folder = windows->config.path();
    windows->folders->SetCurrentFolder(folder);
    // Emptied so that finding the folder here afterwards proves that OK wrote it.
    windows->folders->ebDirDisplay->clear();
    QCOMPARE(windows->changed(), 0);
    windows->folders->show();
    windows->folders->btnOk->click();
    QCOMPARE(windows->folders->result(), 1);
    QCOMPARE(windows->folders->ebDirDisplay->text(), folder);
    QCOMPARE(windows->changed(), 1);
    // The next use starts where this one ended.
    QCOMPARE(windows->folders->CurrentFolder(), folder);
}

void SmallWindowsTest::directoryCancelKeepsTheText() {
    windows->folders->show();
    windows->folders->ebDirDisplay->setText("kept");
    // Escape goes through the dialog's own key handling and ends with 9, while OK ends with 1. The
    // typed text stays and nothing is marked changed.
    QTest::keyClick(windows->folders, Qt::Key_Escape);
    QCOMPARE(windows->folders->result(), 9);
    QCOMPARE(windows->folders->ebDirDisplay->text(), QString("kept"));
    QCOMPARE(windows->changed(), 0);
}

void SmallWindowsTest::propertiesOfAFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checked");
    // A leading dot gives Hidden, and the mode decides between Read and Write: 0444 has no write
    // bit, 0644 has the owner's. The words follow the order of the box list in
    // propertiesOfAFile(), so a change there changes these strings.
    QTest::newRow("read-only hidden") << ".notes" << 0444 << "Archive Read Hidden";
    QTest::newRow("ordinary") << "A.TXT" << 0644 << "Archive Write";
}

void SmallWindowsTest::propertiesOfAFile() {
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, checked);
    const QString folder = windows->config.filePath("DATA");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/" + name;
    // The temporary stream closes at the end of this statement, so the file exists with its one
    // byte before QFile opens it.
    std::ofstream(path.toStdString()) << "x";
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // QFile can set a time only while the file is open. Hour, minute and second have one digit
    // each, so the window's text also shows the zero padding: 09:05:07.
    QVERIFY(file.setFileTime(QDateTime(QDate(2001, 4, 21), QTime(9, 5, 7)),
                             QFileDevice::FileModificationTime));
    file.close();
    // Comes last because a file of mode 0444 could not be opened for writing by an ordinary user,
    // and setting the time needs that open file.
    QCOMPARE(::chmod(path.toLocal8Bit().constData(), static_cast<mode_t>(mode)), 0);

    // On the heap because closing the window destroys it, as the end of the test checks. If a
    // check fails before that, the parent still deletes it.
    auto* window = new FilePropertiesWindow(windows->main.get());
    QCOMPARE(window->Fill(global::to_bytes(path)), 1);
    QCOMPARE(window->windowTitle(), QString("Properties"));
    QCOMPARE(window->ebName->text(), name);
    QCOMPARE(window->ebPath->text(), folder);
    // As the results page shows dates.
    QCOMPARE(window->ebDate->text(), QString("2001-04-21"));
    QCOMPARE(window->ebTime->text(), QString("09:05:07"));
    QStringList shown;
    for (QCheckBox* box :
         {window->ckArchive, window->ckRead, window->ckSystem, window->ckWrite, window->ckHidden}) {
        QVERIFY(!box->isEnabled());
        if (box->isChecked())
            shown << box->text();
    }
    QCOMPARE(shown.join(' '), checked);
    window->show();
    // Turns null when the window is destroyed. QTRY_VERIFY keeps the event loop running meanwhile,
    // which a deferred deletion needs.
    QPointer<FilePropertiesWindow> alive(window);
    window->CloseButton()->click();
    QTRY_VERIFY(alive.isNull());
}

void SmallWindowsTest::propertiesRefuseWhatIsNoFile() {
    FilePropertiesWindow window(windows->main.get());
    // Fill() reports an empty name and a missing file alike with 0, and 1 is success. This window
    // is not shown or closed, so it can live on the stack.
    QCOMPARE(window.Fill(zstring()), 0);
    QCOMPARE(window.Fill(global::to_bytes(windows->config.filePath("missing"))), 0);
}

void SmallWindowsTest::aboutShowsTheBuildDateWhileTheButtonIsHeld() {
    windows->main->aProgramAbout->trigger();
    QVERIFY(windows->about->isVisible());
    QCOMPARE(windows->about->windowTitle(), QString("About"));
    QTest::mousePress(windows->about->lblProgramName, Qt::LeftButton);
    // The library may have been built on another day than this test.
    QCOMPARE(windows->about->windowTitle(), AboutWindow::BuildDate());
    // Accepts a day padded with a space as well as one of two digits, for example "Apr  5 2026"
    // and "Apr 15 2026".
    QVERIFY(QRegularExpression("^[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}$")
                .match(windows->about->windowTitle())
                .hasMatch());
    QTest::mouseRelease(windows->about->lblProgramName, Qt::LeftButton);
    QCOMPARE(windows->about->windowTitle(), QString("About"));
    QCOMPARE(windows->about->VersionLabel()->text(), QString("Version " QUINDLE_VERSION));
    windows->about->btnOk->click();
    QVERIFY(!windows->about->isVisible());
    QVERIFY(windows->about);
}

void SmallWindowsTest::aboutOpensTheWebSite() {
    const QString address = "https://quindle.test/";
    global::set_web_site_url(address);
    // The windows from init() were built before the address was set, so they are replaced. The new
    // set is built before the old one is destroyed, and both exist for a moment.
    windows = std::make_unique<Windows>();
    QVERIFY(windows->main->aProgramWebSite->isVisible());
    windows->main->aProgramWebSite->trigger();
    // value(0) yields an empty address when nothing was opened, so the comparison fails cleanly
    // instead of reading past the end of the list.
    QCOMPARE(seam->opened.value(0).toString(), address);
    // Cleared so that the count below covers just the link and the button of the About window.
    seam->opened.clear();
    windows->about->show();
    QTest::mouseClick(windows->about->lblWebSiteURL, Qt::LeftButton);
    windows->about->WebSiteButton()->click();
    QCOMPARE(seam->opened.size(), 2);
    QCOMPARE(seam->opened[0].toString(), windows->about->lblWebSiteURL->text());
    QCOMPARE(seam->opened[1], seam->opened[0]);
    QCOMPARE(windows->about->WebSiteButton()->text(), QString("Web Site ..."));
}

// The copyright line and the licence text are those of LICENSE, which the
// package installs as its copyright file.
void SmallWindowsTest::aboutNamesTheCopyrightAndShowsTheLicense() {
    QFile license(QStringLiteral(QUINDLE_SOURCE_DIR "/LICENSE"));
    QVERIFY(license.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(license.readAll());
    QVERIFY(text.startsWith("MIT License\n"));
    windows->about->show();
    QVERIFY(windows->about->lblCopyright->isVisible());
    QCOMPARE(windows->about->lblCopyright->text(),
             QString("Copyright \u00a9 2026 The Quindle developers"));
    QVERIFY(text.contains("Copyright (c) 2026 The Quindle developers\n"));
    QVERIFY(windows->about->lblLicense->text().contains("MIT License"));
    QString shown;
    QString title;
    // Runs in place of the modal loop, while the licence dialog still exists, and its 0 is the
    // dialog's result. It refers to this test's locals, so it must not be called once the test has
    // returned; cleanup() drops the recorder that holds it.
    seam->on_exec = [&](QDialog* dialog) {
        title = dialog->objectName() + ": " + dialog->windowTitle();
        auto* view = dialog->findChild<QPlainTextEdit*>("memLicense");
        // The text is taken just from a view that is found and read-only, so the one comparison of
        // shown below covers both conditions as well as the content.
        if (view && view->isReadOnly())
            shown = view->toPlainText();
        return 0;
    };
    windows->about->btnLicense->click();
    QCOMPARE(seam->modal_runs.size(), 1);
    QCOMPARE(title, QString("LicenseDialog: License"));
    QCOMPARE(shown, text);
    QCOMPARE(AboutWindow::LicenseText(), text);
}

// No address built in: no menu item, button, link or About button for it,
// and the action (reachable only by code) opens nothing.
void SmallWindowsTest::noWebSiteHidesEveryWayToIt() {
    global::set_web_site_url(QString());
    windows = std::make_unique<Windows>();
    // Needed for the checks below to mean something: a widget in a window that isn't shown reports
    // itself as not visible whatever its own setting. The OK button further down is the
    // counterpart that must be visible.
    windows->show();
    MainWindow* w = windows->main.get();
    QVERIFY(!w->aProgramWebSite->isVisible());
    QVERIFY(!w->findChild<QAction*>("Website1")->isVisible());
    QVERIFY(!w->findChild<QToolButton*>("ToolButton18")->isVisible());
    windows->about->show();
    QVERIFY(!windows->about->lblWebSiteURL->isVisible());
    QVERIFY(!windows->about->WebSiteButton()->isVisible());
    QVERIFY(windows->about->btnOk->isVisible());
    w->aProgramWebSiteExecute();
    QVERIFY(seam->opened.isEmpty());
}

void SmallWindowsTest::everyContextHasItsTopic() {
    const int contexts[] = {0,    1200, 1204, 1206, 1208, 1211, 1212,
                            1213, 1216, 1217, 1219, 1230, 1231, 2000};
    // Two contexts that lead to the same page would add one title instead of two, so the size
    // check at the end proves that the 14 contexts have 14 different titles.
    QSet<QString> titles;
    for (int context : contexts) {
        ShowHelp(context);
        QVERIFY(current_help_window()->isVisible());
        QCOMPARE(current_help_window()->CurrentContext(), context);
        const QString text = current_help_window()->Browser()->toPlainText();
        QVERIFY2(text.size() > 200, qPrintable(QString::number(context)));
        titles << current_help_window()->Browser()->documentTitle();
    }
    QCOMPARE(titles.size(), int(std::size(contexts)));
    // Every narrowing filter's key names a topic that is there, and the topic
    // gives quindle-run's option of the same name (a term's options have
    // names of their own).
    for (const NarrowingKey& row : narrowing_keys()) {
        ShowHelp(row.help_topic);
        QCOMPARE(current_help_window()->CurrentContext(), row.help_topic);
        // The keys are C strings, so they are compared by content. The option name is looked for
        // in the topic unless the key is extension_term.
        if (std::strcmp(row.key, extension_term) != 0)
            QVERIFY2(current_help_window()->Browser()->toPlainText().contains(
                         QStringLiteral("--") + QLatin1String(row.key)),
                     row.key);
    }
    // An unknown context shows the contents.
    ShowHelp(4242);
    QCOMPARE(current_help_window()->CurrentContext(), 0);
    // The directory dialog's help button opens its topic.
    windows->folders->btnHelp->click();
    // The unknown context above left the window at 0, so 1211 can come only from this click.
    QCOMPARE(current_help_window()->CurrentContext(), 1211);
    current_help_window()->hide();
}

QTEST_MAIN(SmallWindowsTest)
#include "small_windows_test.moc"
