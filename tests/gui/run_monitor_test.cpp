// SPDX-License-Identifier: MIT
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <string>
#include <thread>
#include <vector>

#include "GUI/RunMonitorWindow.h"
#include "engine/ActivityMessage.h"
#include "engine/NodeResult.h"
#include "engine/ThreadFlags.h"
#include "tests/gui/PretendSession.h"
#include "tests/gui/SeamRecorder.h"

namespace {

const char* const stamp = "12/20/26  22:30:00    ";
// The 78 colons stand in the status and folder fields whenever there is nothing to show there.
const QString ruler(78, ':');

// An activity line as the run posts it: the stamp, then the message's text form.
zstring line_of(MessageKind kind, const char* path = "", uint64_t size = 0) {
    ActivityMessage message;
    message.set_kind(kind);
    // With the default empty path the node is left without one, as suits the kinds that concern
    // the run and not a file.
    if (*path)
        message.node().set_full_path(zstring(path));
    message.node().set_size(size);
    zstring text;
    to_text(message, text);
    return zstring(stamp) + text;
}

QStringList shown_lines(const RunMonitorWindow& robot) {
    // The order is the widget's own, so index 0 is the newest line.
    QStringList lines;
    for (int i = 0; i < robot.lbRobotMessages->count(); ++i)
        lines << robot.lbRobotMessages->item(i)->text();
    return lines;
}

} // namespace

// These tests drive the robot window without a real run. A PretendSession says whether a run is
// active, lines are fed in through AddMessage(), AddMessages() or HandleMessage(), and
// refreshDisplay() brings the widgets up to date before they are compared.
class RunMonitorTest : public QObject {
    Q_OBJECT
    PretendSession session_;

private slots:
    // All tests share the one session, so a flag left set by a test that failed early must not
    // reach the next.
    void init() { session_.pretend_running = false; }

    void startsResetAndIdle() {
        RunMonitorWindow robot(session_);
        QCOMPARE(robot.windowTitle(), QString("Search Activity Log"));
        QCOMPARE(robot.stQualified->text(), QString("000000"));
        QCOMPARE(robot.ebQualifiedTally->text(), QString("0"));
        QCOMPARE(robot.ebpwStatus->text(), ruler);
        QCOMPARE(robot.stElapsedTime->text(), QString("00:00:00"));
        QVERIFY(robot.btnSearchNow->isEnabled());
        QVERIFY(!robot.btnStop->isEnabled());
        // The lookup goes by object name, so renaming a widget's object breaks it. The name is
        // also the failure message, which shows the one that is missing.
        for (const char* name :
             {"RoboLogTimer", "lbRobotMessages", "ebpwStatus", "ebpwGroup", "stQualified",
              "stRejected", "ebQualifiedTally", "ebRejectedTally", "stGroupsSearched",
              "stElapsedTime", "btnSearchNow", "btnStop", "btnHideRobot", "btnResetTimer",
              "btnResetCounters", "btnResetResults", "btnHelp"})
            QVERIFY2(robot.findChild<QObject*>(name), name);
    }

    // Two qualified files of 1000 and 2500 bytes and a rejected one of 10,
    // posted line by line, and as the run posts them: in batches.
    void runShowsCountersTotalsAndLines_data() {
        // Zero selects AddMessage() for each line. With 4, the six lines go as four and then two.
        // With 100, no batch ever fills, and the call after the loop sends all six.
        QTest::addColumn<int>("batch");
        QTest::newRow("one line at a time") << 0;
        QTest::newRow("batches of 4") << 4;
        QTest::newRow("one batch") << 100;
    }
    void runShowsCountersTotalsAndLines() {
        QFETCH(int, batch);
        RunMonitorWindow robot(session_);
        // As a run hands them on: the text with the line's kind and record.
        struct Sent {
            zstring text;
            MessageKind kind;
            const char* path;
            uint64_t size;
        };
        // The deactivated line's text repeats the path and size of c.bin, yet the rejected count
        // must stay at 1 and its total at 10 bytes. The last line is plain text and must not show
        // up in the log.
        const std::vector<Sent> sent{
            {line_of(MessageKind::activated), MessageKind::activated, "", 0},
            {line_of(MessageKind::qualified, "/t/a.txt", 1000), MessageKind::qualified, "/t/a.txt",
             1000},
            {line_of(MessageKind::qualified, "/t/b.txt", 2500), MessageKind::qualified, "/t/b.txt",
             2500},
            {line_of(MessageKind::rejected, "/t/c.bin", 10), MessageKind::rejected, "/t/c.bin", 10},
            {line_of(MessageKind::deactivated, "/t/c.bin", 10), MessageKind::deactivated, "", 0},
            {zstring("Found 3 files."), MessageKind::other, "", 0}};
        // Sized in full before the loop because the lines keep pointers to its elements. A vector
        // that grew would move them and leave those pointers dangling.
        std::vector<NodeResult> records(sent.size());
        std::vector<RunReceiver::Line> batched;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const Sent& s = sent[i];
            if (batch == 0) {
                robot.AddMessage(s.text);
                continue;
            }
            RunReceiver::Line line;
            // Only a pointer is stored. The text belongs to sent, which outlives every
            // AddMessages() call below.
            line.text = s.text.c_str();
            line.length = s.text.length();
            line.kind = s.kind;
            // Lines without a path keep the default record pointer, so the window has to take
            // their meaning from the kind alone.
            if (*s.path) {
                records[i].set_full_path(zstring(s.path));
                records[i].set_size(s.size);
                line.record = &records[i];
                // A rejected file has a record for the counters but no result, since only
                // qualified files are results.
                if (s.kind == MessageKind::qualified)
                    line.result = &records[i];
            }
            batched.push_back(line);
            if (batched.size() == static_cast<std::size_t>(batch)) {
                robot.AddMessages(batched.data(), batched.size());
                batched.clear();
            }
        }
        // Sends what the loop left over. With batch 0 the count is zero, and such a call must
        // change nothing.
        robot.AddMessages(batched.data(), batched.size());
        robot.refreshDisplay();
        QCOMPARE(robot.stQualified->text(), QString("000002"));
        QCOMPARE(robot.ebQualifiedTally->text(), QString("3,500 bytes"));
        QCOMPARE(robot.stRejected->text(), QString("000001"));
        QCOMPARE(robot.ebRejectedTally->text(), QString("10 bytes"));
        // All three files lie in /t, so the shown folder changes only once.
        QCOMPARE(robot.stGroupsSearched->text(), QString("000001"));
        QCOMPARE(robot.ebpwStatus->text(), QString("[ DONE ]"));
        QCOMPARE(robot.ebpwGroup->text(), ruler);
        const QString t(stamp);
        // Newest first, with the file's name in place of its full path. Six lines were sent and
        // five are listed.
        QCOMPARE(shown_lines(robot), (QStringList{t + " = STOP RUN ", t + " ! Rejected  c.bin",
                                                  t + " + Qualified b.txt",
                                                  t + " + Qualified a.txt", t + " = START RUN "}));
        QCOMPARE(robot.pendingCount(), std::size_t(0));
    }

    void eachKindShowsItsStatusAndLine_data() {
        // Lines are held as QByteArray, a type the test table can store, and turned into a zstring
        // only when they are handed to the window.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        const QString t(stamp);
        QTest::newRow("aborted") << QByteArray(line_of(MessageKind::aborted).c_str())
                                 << ">> ABORTED <<" << t + " = ABORTED  ";
        QTest::newRow("halted") << QByteArray(line_of(MessageKind::terminated).c_str())
                                << ">> HALTED <<" << t + " = USER ABORT ";
        QTest::newRow("other kind shows the tag")
            << QByteArray(line_of(MessageKind::other).c_str()) << ruler << t;
        // This line has no stamp and does not come from to_text(), yet it must be shown whole and
        // leave the status alone.
        QTest::newRow("keyword form")
            << QByteArray("x ! ERROR in y") << ruler << QString("x ! ERROR in y");
        QTest::newRow("plain line is ignored")
            << QByteArray("Found 3 files.") << ruler << QString();
    }
    void eachKindShowsItsStatusAndLine() {
        QFETCH(QByteArray, line);
        QFETCH(QString, status);
        QFETCH(QString, shown);
        RunMonitorWindow robot(session_);
        robot.HandleMessage(zstring(line.constData()));
        robot.refreshDisplay();
        QCOMPARE(robot.ebpwStatus->text(), status);
        // An empty expected text means that no line is listed at all, not that one empty line is.
        QCOMPARE(shown_lines(robot), shown.isEmpty() ? QStringList() : QStringList{shown});
    }

    // A folder counts each time the shown folder changes.
    void foldersCountChangesOfTheShownFolder() {
        RunMonitorWindow robot(session_);
        // /t/a counts 1, the second file there adds nothing, /t/a/b makes 2, and going back to
        // /t/a makes 3. A folder seen before counts again.
        for (const char* path : {"/t/a/1", "/t/a/2", "/t/a/b/3", "/t/a/4"})
            robot.AddMessage(line_of(MessageKind::qualified, path, 1));
        robot.refreshDisplay();
        QCOMPARE(robot.stGroupsSearched->text(), QString("000003"));
        QCOMPARE(robot.ebpwGroup->text(), QString("/t/a"));
        robot.btnResetCountersClick();
        QCOMPARE(robot.stGroupsSearched->text(), QString("000000"));
        QCOMPARE(robot.folderCount(), 0u);
        // Ends on 3 as before the reset, so the label must be written again although its text
        // matches the one last shown by a refresh.
        for (const char* path : {"/t/x/1", "/t/y/2", "/t/z/3"})
            robot.AddMessage(line_of(MessageKind::qualified, path, 1));
        robot.refreshDisplay();
        QCOMPARE(robot.stGroupsSearched->text(), QString("000003"));
    }

    void keepsTheNewest150NewestFirst() {
        RunMonitorWindow robot(session_);
        // Each call adds its lines and refreshes once. The three calls cover a list still below
        // the limit, a burst of 300 that is twice the limit, and 20 more lines on a full list.
        auto post = [&](int from, int to) {
            for (int i = from; i < to; ++i)
                robot.AddMessage(
                    line_of(MessageKind::qualified, ("/t/f" + std::to_string(i)).c_str(), 1));
            robot.refreshDisplay();
        };
        post(0, 100);
        post(100, 400);
        post(400, 420);
        QCOMPARE(robot.lbRobotMessages->count(), 150);
        QCOMPARE(robot.lbRobotMessages->item(0)->text(), QString(stamp) + " + Qualified f419");
        // Lines f0 to f419 were posted. Of the newest 150, the oldest is 419 - 149 = 270.
        QCOMPARE(robot.lbRobotMessages->item(149)->text(), QString(stamp) + " + Qualified f270");
        // The counter covers lines that have already dropped out of the list.
        QCOMPARE(robot.stQualified->text(), QString("000420"));
    }

    // Totals are 64-bit; only a total past 2^64 - 1 shows the overflow, and
    // it stays until the display is reset.
    void sizeTotalsAndReset() {
        RunMonitorWindow robot(session_);
        // 5 * 2^30 is 5,368,709,120, which would not fit in 32 bits.
        robot.AddMessage(line_of(MessageKind::qualified, "/t/big", 5ull << 30));
        robot.refreshDisplay();
        QCOMPARE(robot.ebQualifiedTally->text(), QString("5,368,709,120 bytes"));
        // This size is 2^64 - 1001, so adding it to the total above passes the 64-bit limit. The 1
        // byte that follows would not overflow a wrapped total, which shows that the overflow mark
        // stays.
        robot.AddMessage(line_of(MessageKind::qualified, "/t/huge", ~0ull - 1000));
        robot.AddMessage(line_of(MessageKind::qualified, "/t/small", 1));
        robot.refreshDisplay();
        QCOMPARE(robot.ebQualifiedTally->text(), QString("(size overflow)"));
        QCOMPARE(robot.stQualified->text(), QString("000003"));

        // The reset must change the labels at once, since no refresh comes before the next three
        // checks.
        robot.btnResetResultsClick();
        QCOMPARE(robot.stQualified->text(), QString("000000"));
        QCOMPARE(robot.ebQualifiedTally->text(), QString("0"));
        QCOMPARE(robot.ebpwGroup->text(), ruler);
        robot.refreshDisplay();
        // After a refresh the qualified total reads "0 bytes", while the rejected one, to which
        // nothing was ever added, keeps its plain "0".
        QCOMPARE(robot.ebQualifiedTally->text(), QString("0 bytes"));
        QCOMPARE(robot.ebRejectedTally->text(), QString("0"));

        // Counting back up to the values shown before the reset shows them again.
        for (int i = 0; i < 3; ++i)
            robot.AddMessage(line_of(MessageKind::qualified, "/t/again", 1));
        robot.refreshDisplay();
        QCOMPARE(robot.stQualified->text(), QString("000003"));
        QCOMPARE(robot.ebQualifiedTally->text(), QString("3 bytes"));
    }

    // A burst far larger than one slice is handled over several slices, in
    // order, with nothing lost.
    void burstIsHandledInSlices() {
        RunMonitorWindow robot(session_);
        constexpr int burst = 200000;
        // Even numbers qualify and odd ones are rejected, 100,000 of each at 2 bytes, giving
        // 200,000 bytes a side. i / 1000 gives 200 folders one after the other, so the folder
        // count is 200. The last number, 199999, is odd, hence the rejected line on top.
        for (int i = 0; i < burst; ++i)
            robot.AddMessage(
                line_of(i % 2 ? MessageKind::rejected : MessageKind::qualified,
                        ("/t/" + std::to_string(i / 1000) + "/f" + std::to_string(i)).c_str(), 2));
        robot.refreshDisplay();
        // The lines that refreshDisplay() did not get to are handled as the event loop turns,
        // which this macro keeps going for up to a minute.
        QTRY_COMPARE_WITH_TIMEOUT(robot.pendingCount(), std::size_t(0), 60000);
        QCOMPARE(robot.qualifiedCount(), uint32_t(burst / 2));
        QCOMPARE(robot.rejectedCount(), uint32_t(burst / 2));
        QCOMPARE(robot.ebRejectedTally->text(), QString("200,000 bytes"));
        QCOMPARE(robot.stGroupsSearched->text(), QString("000200"));
        QCOMPARE(robot.lbRobotMessages->item(0)->text(), QString(stamp) + " ! Rejected  f199999");
    }

    void buttonsFollowTheRunAndItsEnd() {
        RunMonitorWindow robot(session_);
        robot.show();
        session_.pretend_running = true;
        robot.refreshDisplay();
        QVERIFY(robot.btnStop->isEnabled());
        QVERIFY(!robot.btnSearchNow->isEnabled());

        // Stopped by the user: the window stays, Search comes back.
        robot.RunEnded(true);
        // The session still claims to be running here, so Search must come back because of
        // RunEnded() and not because of the flag.
        QTRY_VERIFY(robot.btnSearchNow->isEnabled());
        QVERIFY(!robot.btnStop->isEnabled());
        QVERIFY(robot.isVisible());

        // Ended by itself: the window hides.
        session_.pretend_running = false;
        robot.RunEnded(false);
        QTRY_VERIFY(!robot.isVisible());
    }

    void searchIsRefusedWhileARunIsActive() {
        SeamRecorder seam;
        RunMonitorWindow robot(session_);
        session_.pretend_running = true;
        robot.btnSearchNowClick();
        // Cleared before the checks, so a failing one cannot leave the shared session marked as
        // running.
        session_.pretend_running = false;
        QCOMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text,
                 QString("Please wait for present search operation to terminate."));
        QCOMPARE(seam.messages[0].caption, QString("Quindle"));
    }

    void runMessagesReachTheWindowThread() {
        SeamRecorder seam;
        RunMonitorWindow robot(session_);
        // The call is made from a second thread, as a message from a run's own thread would be.
        std::thread consumer([&] {
            robot.ShowRunMessage(zstring("THREAD: x"), zstring("Error"),
                                 RunReceiver::MessageIcon::error);
        });
        // The join blocks the window thread, so ShowRunMessage() must return without waiting for
        // the message to be shown. Otherwise the two threads would wait for each other.
        consumer.join();
        // The event loop has not turned since the call, so nothing may have been shown yet. The
        // QTRY below lets it turn, and the message arrives on the window thread.
        QVERIFY(seam.messages.isEmpty());
        QTRY_COMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text, QString("THREAD: x"));
        QCOMPARE(seam.messages[0].icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(RunMonitorTest)
#include "run_monitor_test.moc"
