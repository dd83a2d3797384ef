// SPDX-License-Identifier: MIT
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <thread>

#include "GUI/ProgressWindow.h"
#include "core/zstring.h"
#include "output/ResultList.h"
#include "output/StringEnumerator.h"

namespace {

// Records the calls it gets; refuses entry `refuse_at`, clicks Cancel on
// the window while handling entry `cancel_at`.
class Recorder : public StringEnumerator {
public:
    int enum_begin(int count) override {
        calls << QString("begin %1").arg(count);
        return 1;
    }
    // The index counts from 0, so refuse_at or cancel_at 2 means entry "e3". The call is recorded
    // before anything else happens, so a refused or cancelled entry is in `calls` too.
    int enum_item(const zstring& entry) override {
        const int index = items++;
        calls << QString("item %1").arg(entry.c_str());
        // The click is delivered at once, inside this call. The entry itself still returns 1, so a
        // stop after it comes from the cancel and not from a refusal.
        if (index == cancel_at && window)
            window->CancelButton()->click();
        // At 100 microseconds or more an entry, 20000 entries take at least two seconds, which
        // leaves time for a click that comes through the event loop.
        if (pause)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        return index == refuse_at ? 0 : 1;
    }
    void enum_end(int handled) override { calls << QString("end %1").arg(handled); }

    QStringList calls;
    int items = 0;
    // -1 matches no index, so by default nothing is refused or cancelled.
    int refuse_at = -1;
    int cancel_at = -1;
    bool pause = false;
    ProgressWindow* window = nullptr;
};

ResultList list_of(int n) {
    ResultList list;
    for (int i = 0; i < n; ++i)
        list.append(std::string("e") + std::to_string(i + 1));
    return list;
}

} // namespace

class ProgressTest : public QObject {
    Q_OBJECT
private slots:
    void runsOverTheList_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("refuse_at");
        QTest::addColumn<int>("cancel_at");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("visible_after");
        QTest::newRow("empty list")
            << 0 << -1 << -1 << 0 << QStringList{"begin 0", "end 0"} << false;
        QTest::newRow("all accepted")
            << 5 << -1 << -1 << 5 << QStringList{"begin 5", "item e1", "item e2", "item e3",
                                                 "item e4", "item e5", "end 5"}
            << false;
        // e3 is handed over and refused, so two entries count as handled. enum_end is still
        // called, with 2, and the window stays open.
        QTest::newRow("third refused")
            << 5 << 2 << -1 << 2 << QStringList{"begin 5", "item e1", "item e2", "item e3", "end 2"}
            << true;
        // e3 was accepted but is not counted, as the cancel came during it. Unlike a refusal, a
        // cancel is not followed by enum_end.
        QTest::newRow("cancelled while the third is handled")
            << 5 << -1 << 2 << 2 << QStringList{"begin 5", "item e1", "item e2", "item e3"} << true;
    }
    void runsOverTheList() {
        QFETCH(int, count);
        QFETCH(int, refuse_at);
        QFETCH(int, cancel_at);
        QFETCH(int, result);
        QFETCH(QStringList, calls);
        QFETCH(bool, visible_after);
        ProgressWindow window;
        Recorder recorder;
        recorder.refuse_at = refuse_at;
        recorder.cancel_at = cancel_at;
        recorder.window = &window;
        const ResultList list = list_of(count);
        // run returns only when the list is done, refused or cancelled, so the results can be
        // checked right after it.
        QCOMPARE(window.run(&list, &recorder, zstring("Saving results. One moment, please")),
                 result);
        QCOMPARE(recorder.calls, calls);
        QCOMPARE(window.isVisible(), visible_after);
        QCOMPARE(window.windowTitle(), QString("Status"));
        QCOMPARE(window.findChild<QObject*>("Memo1")->property("plainText").toString(),
                 QString("Saving results. One moment, please"));
        // Only a complete run has to fill the bar; the empty list counts as complete.
        if (refuse_at < 0 && cancel_at < 0)
            QCOMPARE(window.Bar()->value(), window.Bar()->maximum());
    }

    void noListDoesNothing() {
        ProgressWindow window;
        Recorder recorder;
        // Without a list not even enum_begin is called, whereas an empty list gets both "begin 0"
        // and "end 0".
        QCOMPARE(window.run(nullptr, &recorder, zstring("m")), 0);
        QVERIFY(recorder.calls.isEmpty());
        QVERIFY(!window.isVisible());
    }

    // Cancel is clicked through the event loop while a long list is written.
    void cancelReachesALongRun() {
        ProgressWindow window;
        Recorder recorder;
        recorder.pause = true;
        const ResultList list = list_of(20000);
        // The timer can fire only if run lets events through while it works; without that the list
        // would be written to its end and the result would be 20000.
        QTimer::singleShot(0, window.CancelButton(), [&] { window.CancelButton()->click(); });
        const int result = window.run(&list, &recorder, zstring("m"));
        QVERIFY(result < 20000);
        // As in the table's cancelled row, the last entry handed over is not counted: after 500
        // calls of enum_item the result is 499.
        QCOMPARE(result, recorder.items - 1);
        QVERIFY(!recorder.calls.last().startsWith("end"));
        QVERIFY(window.isVisible());
    }
};

// ProgressTest has Q_OBJECT in this .cpp, so the moc output has to follow the class.
QTEST_MAIN(ProgressTest)
#include "progress_test.moc"
