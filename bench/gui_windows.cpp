// SPDX-License-Identifier: MIT
// The windows under a run that qualifies 1,000,000 files: a producer thread
// plays the run's consumer (one activity line and one result per file, in the
// engine's own text form, as fast as it can), while the window thread runs
// the robot window and the results page offscreen. Every event the window
// thread handles is timed; the worst one is the longest the window stayed
// unresponsive. Then the results list is scrolled and painted at random rows,
// sorted by each column and filtered key by key as a user does it: each key
// and each sort is timed until the window thread has nothing left to do for
// it (the repaints, and with an accessibility bridge its signals and a
// screen reader's questions back), and the worst event of all that is the
// longest the window stayed unresponsive to them. Last, the memory of the
// list is measured. bench/gui_screen_reader.sh runs it with a screen reader
// listening.
//
// With --tree the files are real: a tree of that many empty files (1000 per
// folder) is made in the temporary folder and searched by a real run of the
// engine, which qualifies every file. With --tree DIR the tree is made in DIR
// and kept, and a later run with the same DIR and count searches it again.
//
//   QT_QPA_PLATFORM=offscreen bench_gui_windows [files] [--tree [DIR]]
#include <time.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GUI/MainWindow.h"
#include "GUI/ResultsActions.h"
#include "GUI/ResultsFeed.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "GUI/RunMonitorWindow.h"
#include "engine/ActivityMessage.h"
#include "engine/NodeResult.h"
#include "engine/NodeSearchFilter.h"
#include "engine/RunConfig.h"
#include "engine/SearchSession.h"
#include "search/CurrentSearch.h"

namespace {

// A timer's tick that takes less than this is the timer finding nothing to
// do, or a frame of an animation (the filter box's clear button fades in
// and out over 160 ms); it does not keep the window thread busy.
constexpr qint64 idle_tick_ns = 1000000;
// The window thread has finished what a key or a click set going when it
// has been this long without other work.
constexpr qint64 quiet_ns = 150000000;

struct Worst {
    qint64 ns = 0;
    std::string what;
};

class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!timing)
            return QApplication::notify(receiver, event);
        // Named before the event: handling it may delete the receiver.
        const std::string name = std::string(receiver->metaObject()->className()) + "/" +
                                 receiver->objectName().toStdString();
        const int type = event->type();
        // What an animation's own objects are sent: its start, its frames, its end.
        const bool animation = receiver->inherits("QAbstractAnimation") ||
                               name.rfind("QUnifiedTimer/", 0) == 0 ||
                               name.rfind("QAnimationTimer/", 0) == 0;
        QElapsedTimer clock;
        clock.start();
        ++depth_;
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        const qint64 ns = clock.nsecsElapsed();
        // An event sent while another is handled is part of that one.
        if (depth_ == 0 && ((type != QEvent::Timer && !animation) || ns >= idle_tick_ns)) {
            last_busy_ns = since_start.nsecsElapsed();
            busy_ns += ns;
        }
        ++events;
        qint64& mine = by_receiver[name];
        mine = std::max(mine, ns);
        if (ns > worst.ns) {
            worst.ns = ns;
            worst.what = name + " event " + std::to_string(type);
        }
        return result;
    }
    bool timing = false;
    // When the last event that kept the window thread busy ended.
    QElapsedTimer since_start;
    qint64 last_busy_ns = 0;
    // The time spent in such events.
    qint64 busy_ns = 0;
    Worst worst;
    long events = 0;
    std::map<std::string, qint64> by_receiver;

private:
    int depth_ = 0;
};

long resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A path like a real tree's: 1000 folders of 1000 files.
std::string path_of(unsigned i) {
    return "/home/user/projects/data/set" + std::to_string(i / 1000) + "/file-" +
           std::to_string(i) + ".txt";
}

// Passes a real run's calls on to the robot window and notes when the run's
// consumer made its last one.
class TimedReceiver : public RunReceiver {
public:
    TimedReceiver(RunReceiver& to, const QElapsedTimer& clock) : to_(to), clock_(clock) {}
    void AddMessage(const zstring& line) override { to_.AddMessage(line); }
    void AddResult(const NodeResult& record) override { to_.AddResult(record); }
    void AddMessages(const Line* lines, std::size_t count) override {
        to_.AddMessages(lines, count);
    }
    void RunEnded(bool stopped_by_user) override {
        ended_ms = clock_.elapsed();
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        cpu_ns = cpu.tv_sec * 1000000000LL + cpu.tv_nsec;
        to_.RunEnded(stopped_by_user);
    }
    void ShowRunMessage(const zstring& text, const zstring& caption, MessageIcon icon) override {
        to_.ShowRunMessage(text, caption, icon);
    }
    std::atomic<qint64> ended_ms{-1};
    // The consumer thread's processor time over the whole run.
    std::atomic<long long> cpu_ns{0};

private:
    RunReceiver& to_;
    const QElapsedTimer& clock_;
};

// What a key or a click cost: the window thread's own work for it (the
// action, the events it set going, a screen reader's questions about it),
// and the time until the last of them was answered.
struct Response {
    qint64 work_ns = 0;
    qint64 answered_ns = 0;
};

// Does what a user does (a key, a click), then runs the window thread's
// event loop until it is quiet.
template <typename Action> Response until_quiet(TimedApplication& app, Action action) {
    const qint64 start = app.since_start.nsecsElapsed();
    action();
    const qint64 done = app.since_start.nsecsElapsed();
    app.last_busy_ns = std::max(app.last_busy_ns, done);
    // Events the action sent itself are timed with it.
    app.busy_ns = 0;
    QEventLoop loop;
    QTimer check;
    check.setInterval(10);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (app.since_start.nsecsElapsed() - app.last_busy_ns > quiet_ns)
            loop.quit();
    });
    check.start();
    loop.exec();
    return {done - start + app.busy_ns, app.last_busy_ns - start};
}

void press(QWidget* to, Qt::Key key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &down);
    QApplication::sendEvent(to, &up);
}

} // namespace

int main(int argc, char** argv) {
    const unsigned files = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1])) : 1000000;
    const bool real_tree = argc > 2 && std::string(argv[2]) == "--tree";
    std::string root;
    const bool keep_tree = real_tree && argc > 3;
    bool tree_made = false;
    if (keep_tree) {
        root = argv[3];
        std::filesystem::create_directories(root);
        tree_made = std::filesystem::exists(root + "/set" + std::to_string((files - 1) / 1000) +
                                            "/file-" + std::to_string(files - 1) + ".txt");
    } else if (real_tree) {
        const char* tmp = std::getenv("TMPDIR");
        root = std::string(tmp && *tmp ? tmp : "/tmp") + "/quindle-bench-XXXXXX";
        if (!mkdtemp(root.data()))
            return 1;
    }
    if (real_tree && !tree_made) {
        QElapsedTimer making;
        making.start();
        for (unsigned i = 0; i < files; ++i) {
            const std::string folder = root + "/set" + std::to_string(i / 1000);
            if (i % 1000 == 0)
                std::filesystem::create_directory(folder);
            std::ofstream(folder + "/file-" + std::to_string(i) + ".txt");
        }
        std::printf("tree of %u files made in %lld ms\n", files,
                    static_cast<long long>(making.elapsed()));
    }
    TimedApplication app(argc, argv);
    app.since_start.start();
    CurrentSearch search;
    // The windows' session; the timed run has one of its own, so that only
    // the timing receiver hands the run on to the robot window.
    SearchSession session;
    SearchSession run_session;
    MainWindow window(session, search);
    RunMonitorWindow robot(window.Session(), &window);
    window.SetRunMonitor(&robot);
    window.show();
    window.ShowResultsPage();
    robot.show();
    ResultsModel* model = window.lbLocalFiles->results();
    const long rss_before = resident_bytes();

    std::atomic<bool> produced{false};
    QElapsedTimer run_clock;
    TimedReceiver timed(robot, run_clock);
    std::thread producer([&] {
        if (real_tree) {
            produced = true;
            return;
        }
        const char* stamp = "12/20/26  22:30:00    ";
        std::string text;
        NodeResult record;
        record.set_time(2026, 12, 20, 22, 30, 0);
        record.set_attributes(0x20);
        for (unsigned i = 0; i < files; ++i) {
            record.set_full_path(zstring(path_of(i).c_str()));
            record.set_size(1000 + (i * 7919u) % 100000);
            record.set_time(2026, static_cast<int>(1 + i % 12), static_cast<int>(1 + i % 28),
                            static_cast<int>(i % 24), static_cast<int>((i / 24) % 60),
                            static_cast<int>((i / 7) % 60));
            text = stamp;
            append_message_text(text, "", record, MessageKind::qualified);
            robot.AddMessage(zstring(text.c_str()));
            window.Feed().AddResult(record);
        }
        produced = true;
    });

    app.timing = true;
    run_clock.start();
    if (real_tree) {
        auto filter = std::make_unique<NodeSearchFilter>();
        filter->location_list()[0] = Location(status_include, zstring(root.c_str()));
        run_session.add_receiver(&timed);
        RunConfig config;
        config.filter = std::move(filter);
        if (run_session.start(std::move(config)) != 1)
            return 1;
    }
    qint64 produced_ms = -1;
    QTimer watch;
    watch.setInterval(20);
    std::size_t most_waiting = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        most_waiting = std::max(most_waiting, robot.pendingCount());
        if (real_tree && produced && run_session.is_running())
            return;
        if (produced && produced_ms < 0)
            produced_ms = run_clock.elapsed();
        if (produced && robot.pendingCount() == 0 && model->rowCount() == static_cast<int>(files))
            app.quit();
    });
    watch.start();
    app.exec();
    // Taken before the tree is removed: removing a million files takes far
    // longer than the run itself.
    const qint64 drained_ms = run_clock.elapsed();
    producer.join();
    app.timing = false;
    if (real_tree) {
        run_session.wait();
        if (!keep_tree)
            std::filesystem::remove_all(root);
    }
    const Worst run_worst = app.worst;
    const long run_events = app.events;

    const long rss_after = resident_bytes();
    std::printf("files: %u, all posted (walk ended, for a real run) after %lld ms, all shown after "
                "%lld ms (%ld window events)\n",
                files, static_cast<long long>(produced_ms), static_cast<long long>(drained_ms),
                run_events);
    if (real_tree)
        std::printf(
            "the run's consumer made its last call after %lld ms, having used %.0f ms of processor "
            "time (%.0f records per processor second)\n",
            static_cast<long long>(timed.ended_ms.load()), timed.cpu_ns.load() / 1e6,
            files / (timed.cpu_ns.load() / 1e9));
    std::printf("most lines waiting for the robot window at once: %zu\n", most_waiting);
    // The bridge to assistive technology (AT-SPI on Linux) comes up once it
    // has found its bus; by now it has, where there is one.
    std::printf("accessibility bridge: %s\n", QAccessible::isActive() ? "on" : "off");
    std::printf("qualified counter: %s, results rows: %d\n",
                robot.stQualified->text().toStdString().c_str(), model->rowCount());
    std::printf("worst window-thread event during the run: %.2f ms (%s)\n", run_worst.ns / 1e6,
                run_worst.what.c_str());
    std::printf(
        "worst event per receiver (robot ticks and their catch-up slices go to RobotLog and\n"
        "RoboLogTimer, the results page's ticks to Timer1):\n");
    for (const auto& [name, ns] : app.by_receiver)
        if (ns > 1000000)
            std::printf("  %-40s %.2f ms\n", name.c_str(), ns / 1e6);

    // Scrolling: jump to random rows and paint the list each time.
    std::mt19937 pick(42);
    window.lbLocalFiles->viewport()->repaint(); // the first paint loads fonts; not a scroll
    qint64 worst_paint = 0;
    for (int i = 0; i < 300; ++i) {
        const int row = static_cast<int>(pick() % files);
        QElapsedTimer clock;
        clock.start();
        window.lbLocalFiles->scrollTo(model->index(row, 0), QAbstractItemView::PositionAtTop);
        window.lbLocalFiles->viewport()->repaint();
        worst_paint = std::max(worst_paint, clock.nsecsElapsed());
    }
    std::printf("worst scroll-and-paint of the results list: %.2f ms\n", worst_paint / 1e6);

    // From here on, the worst event is one of what the user does next; each
    // figure is the window thread's work for one thing the user does, with
    // the painting and the screen reader's questions it brings.
    app.worst = Worst();
    app.timing = true;
    const auto ms = [](qint64 ns) { return static_cast<double>(ns) / 1e6; };
    ResultsTable* table = window.lbLocalFiles;
    const auto sort_by = [&](int column, Qt::SortOrder order) {
        return until_quiet(app, [&] { table->SortBy(column, order); }).work_ns;
    };
    // Sorting as a header click does, by every column and both ways.
    const char* column_names[] = {"Name", "Folder", "Size", "Modified", "Type", "Found order"};
    qint64 worst_sort = 0;
    for (int column = 0; column < ResultsModel::column_count; ++column) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const qint64 ns = sort_by(column, order);
            worst_sort = std::max(worst_sort, ns);
            std::printf("sort by %-11s %-10s %8.1f ms\n", column_names[column],
                        order == Qt::AscendingOrder ? "ascending" : "descending", ms(ns));
        }
    }
    // A tick of a run while the table is sorted: the new rows are merged into
    // their places (here a tick of 20,000 files, about what the engine hands
    // over in a second of a fast walk, into the million rows shown).
    {
        sort_by(ResultsModel::col_name, Qt::AscendingOrder);
        ResultsModel::Batch tick;
        NodeResult record;
        record.set_time(2026, 12, 21, 3, 0, 0);
        for (unsigned i = 0; i < 20000; ++i) {
            record.set_full_path(zstring(path_of(files + i).c_str()));
            record.set_size(i);
            tick.add(record);
        }
        std::printf("20,000 new rows merged into %u rows sorted by Name: %.1f ms\n", files,
                    ms(until_quiet(app, [&] { model->append(tick); }).work_ns));
        model->remove_rows([&] {
            QList<int> fresh;
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->found_position(row) > files)
                    fresh << row;
            return fresh;
        }());
        sort_by(ResultsModel::col_found, Qt::AscendingOrder);
    }
    // A sort keeps the selection on its files: all rows, then every other
    // row of the first 20,000.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            std::printf("select all %u rows: %.1f ms\n", files,
                        ms(until_quiet(app, [&] { table->selectAll(); }).work_ns));
        } else {
            table->clearSelection();
            QItemSelection every_other;
            for (int row = 0; row < 20000 && row < model->rowCount(); row += 2)
                every_other.select(model->index(row, 0),
                                   model->index(row, ResultsModel::column_count - 1));
            until_quiet(app, [&] {
                table->selectionModel()->select(every_other, QItemSelectionModel::Select);
            });
        }
        const qint64 ns = sort_by(ResultsModel::col_name, Qt::AscendingOrder);
        worst_sort = std::max(worst_sort, ns);
        std::printf("sort by Name with %s selected: %.1f ms (%lld rows still selected)\n",
                    pass == 0 ? "every row" : "10,000 scattered rows", ms(ns),
                    static_cast<long long>(window.SrActions->SelectedRows().size()));
        sort_by(ResultsModel::col_found, Qt::AscendingOrder);
    }
    until_quiet(app, [&] { table->clearSelection(); });
    std::printf("worst sort of %u rows: %.1f ms\n", files, ms(worst_sort));

    // Typing into the filter box, one key at a time, then taking the keys
    // back with Backspace, the focus in the box of the active window.
    window.activateWindow();
    until_quiet(app, [&] { window.edResultsFilter->setFocus(Qt::ShortcutFocusReason); });
    Response first_key{-1, -1};
    qint64 worst_answer = 0;
    const auto key = [&](Qt::Key code, const QString& text) {
        const Response r = until_quiet(app, [&] { press(window.edResultsFilter, code, text); });
        if (first_key.work_ns < 0)
            first_key = r;
        worst_answer = std::max(worst_answer, r.answered_ns);
        return r.work_ns;
    };
    const auto type = [&](const std::string& text, const char* what) {
        qint64 worst = 0;
        for (char c : text) {
            const QString letter(QChar::fromLatin1(c));
            // A printable key's code is its character's, upper case.
            worst =
                std::max(worst, key(static_cast<Qt::Key>(letter.toUpper()[0].unicode()), letter));
        }
        const int shown = model->rowCount();
        for (std::size_t i = 0; i < text.size(); ++i)
            worst = std::max(worst, key(Qt::Key_Backspace, QString()));
        std::printf("filter keystrokes, %s (\"%s\", %d rows at the end): worst %.1f ms\n", what,
                    text.c_str(), shown, ms(worst));
        return worst;
    };
    qint64 worst_key = type("file-12345", "a name");
    worst_key = std::max(worst_key, type("SET7/", "a folder, other case"));
    worst_key = std::max(worst_key, type("zqxj", "no match"));
    sort_by(ResultsModel::col_name, Qt::AscendingOrder);
    worst_key = std::max(worst_key, type("file-9", "sorted by name"));
    sort_by(ResultsModel::col_found, Qt::AscendingOrder);
    std::printf("first filter keystroke: %.1f ms (its last question answered after %.1f ms)\n",
                ms(first_key.work_ns), ms(first_key.answered_ns));
    std::printf("worst filter keystroke: %.1f ms (the latest last answer: %.1f ms)\n",
                ms(worst_key), ms(worst_answer));
    std::printf("worst window-thread event after the run (sorting, selecting, typing): %.2f ms "
                "(%s)\n",
                ms(app.worst.ns), app.worst.what.c_str());

    const double per_line_model = static_cast<double>(model->memory_bytes()) / files;
    const double per_line_rss = static_cast<double>(rss_after - rss_before) / files;
    unsigned long long path_bytes = 0;
    for (unsigned i = 0; i < model->lines().count(); ++i)
        path_bytes += model->lines().at(i).size();
    std::printf(
        "memory per result line: %.1f bytes in the model (paths average %.1f bytes), %.1f bytes of "
        "process growth\n",
        per_line_model, static_cast<double>(path_bytes) / files, per_line_rss);
    return 0;
}
