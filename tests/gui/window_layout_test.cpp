// SPDX-License-Identifier: MIT
// How the windows sit on the screen: the main window's first size, the
// stretching folder column, the status bars, every window's remembered place,
// the robot window's size totals and the file dialogs' columns.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "GUI/ExplainWindow.h"
#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/NotSearchedWindow.h"
#include "GUI/ResultsActions.h"
#include "GUI/ResultsFeed.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "GUI/RunMonitorWindow.h"
#include "GUI/WindowGeometry.h"
#include "engine/NodeResult.h"
#include "tests/gui/SeamRecorder.h"
#include "tests/gui/Windows.h"

namespace {

// The widths of the shown columns but the folder's.
int other_columns(const QHeaderView* header) {
    int width = 0;
    for (int i = 0; i < header->count(); ++i)
        if (i != ResultsModel::col_folder && !header->isSectionHidden(i))
            width += header->sectionSize(i);
    return width;
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Every results column shows at a first start, at 960 x 600 or more and
    // within the screen; a wider window gives its width to the folder.
    void firstStartShowsEveryColumnAndTheFolderStretches() {
        Windows w(QString(), Windows::Start::first);
        w.show();
        MainWindow& main = *w.main;
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(main.width() >= std::min(960, available.width()) &&
                     main.height() >= std::min(600, available.height()),
                 qPrintable(QString("%1 x %2").arg(main.width()).arg(main.height())));
        QVERIFY(main.frameGeometry().width() <= available.width());
        QVERIFY(main.frameGeometry().height() <= available.height());
        main.ShowResultsPage();
        QHeaderView* header = main.lbLocalFiles->horizontalHeader();
        QTRY_VERIFY(header->length() <= main.lbLocalFiles->viewport()->width());
        QVERIFY(header->sectionSize(ResultsModel::col_folder) >= 200);

        const int others = other_columns(header);
        const int folder = header->sectionSize(ResultsModel::col_folder);
        main.resize(main.width() + 400, main.height());
        QTRY_COMPARE(header->sectionSize(ResultsModel::col_folder), folder + 400);
        QCOMPARE(other_columns(header), others);
        QCOMPARE(header->length(), main.lbLocalFiles->viewport()->width());
    }

    // The main window's and the robot window's status bars show the hints
    // of what the pointer is over, and the run's state beside them.
    void statusBarsShowHintsAndTheRunState() {
        Windows w;
        w.show();
        MainWindow& main = *w.main;
        QVERIFY(main.statusBar()->isVisible());
        QCOMPARE(main.stRunState->text(), QString("Ready"));
        main.aFileOpen->showStatusText(&main);
        QCOMPARE(main.statusBar()->currentMessage(), QString("Open a saved search."));

        main.ResultsTimer()->stop();
        main.ClearResults();
        main.Feed().RunStarted();
        w.session.pretend_running = true;
        NodeResult record;
        record.set_full_path("/d/a");
        main.AddResult(record);
        main.TakeNewResults();
        QCOMPARE(main.stRunState->text(), QString("Searching... 1 file found so far"));
        // The filter box narrows the table, not what the run found.
        main.edResultsFilter->setText("nothing like it");
        QCOMPARE(main.stRunState->text(), QString("Searching... 1 file found so far"));
        main.Feed().RunEnded(true);
        w.session.pretend_running = false;
        main.TakeNewResults();
        QVERIFY2(main.stRunState->text().startsWith("1 file found in ") &&
                     main.stRunState->text().endsWith(" s (stopped)"),
                 qPrintable(main.stRunState->text()));

        RunMonitorWindow robot(w.session);
        robot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&robot));
        QVERIFY(robot.statusBar->isVisible());
        QCOMPARE(robot.stRunState->text(), QString("Ready"));
        const struct {
            const char* name;
            QAbstractButton* button;
            QString hint;
        } buttons[] = {
            {"search", robot.btnSearchNow,
             "Start a search with the definition on the main window."},
            {"hide", robot.btnHideRobot, "Hide this window; a running search goes on."},
            {"help", robot.btnHelp, "Show the help for this window."},
        };
        for (const auto& b : buttons) {
            // As the pointer's entering the button sends it.
            QStatusTipEvent tip(b.button->statusTip());
            QApplication::sendEvent(b.button, &tip);
            QVERIFY2(robot.statusBar->currentMessage() == b.hint,
                     qPrintable(QString(b.name) + ": " + robot.statusBar->currentMessage()));
        }
        robot.RunStarted();
        QCOMPARE(robot.stRunState->text(), QString("Searching..."));
        robot.RunEnded(true);
        QTRY_COMPARE(robot.stRunState->text(), QString("Search stopped"));
    }

    // Each window opens where and as large as it was last; the robot window
    // and the main window outlive the program's end with their places.
    void everyWindowRemembersItsPlace() {
        QTemporaryDir config;
        {
            Windows w(config.path());
            w.show();
            RunMonitorWindow robot(w.session, w.main.get());
            robot.show();
            QVERIFY(QTest::qWaitForWindowExposed(&robot));
            robot.resize(811, 377);
            QTRY_COMPARE(robot.size(), QSize(811, 377));
            w.main->resize(1011, 633);
            QTRY_COMPARE(w.main->size(), QSize(1011, 633));
            // The robot window is still open when the program ends.
        }
        Windows again(config.path());
        QCOMPARE(again.main->size(), QSize(1011, 633));
        RunMonitorWindow robot(again.session, again.main.get());
        QCOMPARE(robot.size(), QSize(811, 377));

        // The other windows, each under its own name.
        const struct {
            const char* key;
            QWidget* window;
        } windows[] = {
            {"contents", again.contents},
            {"attributes", again.attributes},
            {"date-time", again.date_time},
            {"name-patterns", again.name_patterns},
            {"folders", again.folders},
            {"about", again.about},
            {"not-searched", again.main->NotSearched()},
        };
        for (const auto& entry : windows) {
            const QString key = GeometryKey(entry.key);
            QVERIFY2(!WindowSettings().contains(key), entry.key);
            entry.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(entry.window));
            entry.window->resize(entry.window->minimumSizeHint().expandedTo(QSize(500, 420)));
            entry.window->hide();
            QVERIFY2(WindowSettings().contains(key), entry.key);
            QWidget copy;
            copy.setWindowFlags(Qt::Window);
            RememberGeometry(&copy, entry.key);
            QVERIFY2(copy.size() == entry.window->size(), entry.key);
        }
        ExplainWindow explain(again.main.get());
        explain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&explain));
        explain.resize(640, 321);
        QTRY_COMPARE(explain.size(), QSize(640, 321));
        explain.hide();
        ExplainWindow next(again.main.get());
        QCOMPARE(next.size(), QSize(640, 321));
    }

    // The largest size total that is not an overflow shows uncut.
    void robotSizeBoxesHoldTwentyDigits() {
        PretendSession session;
        RunMonitorWindow robot(session);
        robot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&robot));
        const QString widest = FormatByteCount(~uint64_t(0) - 1);
        QCOMPARE(widest, QString("18,446,744,073,709,551,614 bytes"));
        for (QLineEdit* box : {robot.ebQualifiedTally, robot.ebRejectedTally}) {
            box->setText(widest);
            const QRect text_room = box->contentsRect().marginsRemoved(box->textMargins());
            QVERIFY2(box->fontMetrics().horizontalAdvance(widest) <= text_room.width(),
                     qPrintable(box->objectName()));
        }
    }

    // Qt's own file dialog shows its detail columns uncut beside the names.
    void fileDialogColumnsShowUncut() {
        QTemporaryDir folder;
        QFile file(folder.filePath("a rather long file name for a search definition.sea"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFileDialog dialog(nullptr, "Open Search", folder.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        ShowFileDialogColumns(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* view = dialog.findChild<QTreeView*>("treeView");
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
        QHeaderView* header = view->header();
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            QTRY_VERIFY2(
                header->sectionSize(column) >= header->sectionSizeHint(column) &&
                    header->sectionSize(column) >=
                        static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column),
                qPrintable(
                    QString("column %1: %2 < %3")
                        .arg(column)
                        .arg(header->sectionSize(column))
                        .arg(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column))));
        }
        QVERIFY2(header->sectionSize(0) >= 250,
                 qPrintable(QString::number(header->sectionSize(0))));
        QVERIFY(header->length() <= view->viewport()->width());
        // The places beside the view show their names whole.
        auto* places = dialog.findChild<QListView*>("sidebar");
        QVERIFY(places && places->isVisible());
        QTRY_VERIFY2(places->viewport()->width() >= places->sizeHintForColumn(0),
                     qPrintable(QString("%1 < %2")
                                    .arg(places->viewport()->width())
                                    .arg(places->sizeHintForColumn(0))));
    }

    // A message box with a short text, or a small dialog with a long title,
    // is still wide enough for its title: a caption often says what went wrong.
    void windowsShowTheirWholeTitle() {
        const QString caption = "Unable to read this file.";
        QMessageBox box(QMessageBox::Critical, caption, "/tmp", QMessageBox::Ok);
        const QString title = "Dateinamen und -typen einbeziehen / ausschließen";
        QDialog dialog;
        dialog.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QCheckBox(
            "A check box whose text is a good deal longer than the dialog's title, so it is the "
            "check box that decides how narrow the dialog may be"));
        const struct {
            const char* name;
            QWidget* window;
            QString title;
        } rows[] = {{"message box", &box, caption}, {"dialog", &dialog, title}};
        for (const auto& row : rows) {
            QWidget& window = *row.window;
            FitTitle(&window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QFont bold = window.font();
            bold.setBold(true);
            const int needed = QFontMetrics(bold).horizontalAdvance(row.title) + 100;
            QVERIFY2(
                window.width() >= needed,
                qPrintable(QString("%1: %2 < %3").arg(row.name).arg(window.width()).arg(needed)));
        }
        // The layout still keeps the controls whole when the dialog is made narrow.
        dialog.resize(1, dialog.height());
        QVERIFY2(
            dialog.width() >= layout->minimumSize().width(),
            qPrintable(QString("%1 < %2").arg(dialog.width()).arg(layout->minimumSize().width())));
    }
};

// A screen larger than the offscreen platform's own 800 x 600, so the first
// size is not cut to the screen.
int main(int argc, char** argv) {
    QTemporaryDir folder;
    const QString config = folder.filePath("screens.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1000,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    WindowLayoutTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "window_layout_test.moc"
