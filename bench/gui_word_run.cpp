// SPDX-License-Identifier: MIT
// A word search as the window program runs it: the main window, the robot
// window and the results page are made as the program makes them, the
// search (one folder, one word the files must contain) is opened from a
// search file and started as Search Now starts it, and the time from the
// start until the results page has taken the run's end (every found file is
// on it then) and the robot window has shown every line is measured, over
// the given number of runs. The window program
// reads every file's status (its results show size and time), so the peer
// to compare it with is quindle-run --json, which does too:
//
//   QT_QPA_PLATFORM=offscreen bench_gui_word_run DIR WORD [RUNS]
//   hyperfine -N 'quindle-run --json --in DIR --contains WORD'
//
// Runs under a home of its own (tests/isolated-home.sh): the windows read
// and write their settings.
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/MainWindow.h"
#include "GUI/ResultsFeed.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "GUI/RunMonitorWindow.h"
#include "core/platform/files.h"
#include "engine/SearchSession.h"
#include "search/CurrentSearch.h"
#include "search/FilterCatalogue.h"
#include "search/SearchDefinition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR WORD [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string word = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    reserve_descriptor_table();
    QApplication app(argc, argv);
    global::init_resources();

    SearchDefinition definition(search_file_label, search_file_version);
    LocationList locations;
    locations[0] = Location(status_include, zstring(folder.c_str()));
    definition.set_locations(locations);
    TermList terms;
    terms[0].set(qualifier_must, zstring(word.c_str()), 0);
    definition.set_terms(terms);
    FilterList used;
    add_used_filter(used, filter_entry(FilterKind::contents));
    definition.set_filters(used);
    definition.set_scan(true);
    const char* tmp = std::getenv("TMPDIR");
    const std::string file = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-word-run.sea";
    if (definition.save(zstring(file.c_str())) != 1) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }

    CurrentSearch search;
    SearchSession session;
    MainWindow window(session, search);
    auto* robot = new RunMonitorWindow(session, &window);
    window.SetRunMonitor(robot);
    // The dialogs the program makes: opening a search file fills them.
    window.CreateDialogs();
    window.show();
    if (!window.OpenSearchFile(zstring(file.c_str())))
        return 1;
    ResultsModel* model = window.lbLocalFiles->results();

    std::vector<qint64> times;
    int rows = -1;
    QElapsedTimer clock;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (session.is_running() || window.ShowsRunning() || robot->pendingCount() > 0)
            return;
        times.push_back(clock.nsecsElapsed());
        rows = model->rowCount();
        if (static_cast<int>(times.size()) == runs) {
            app.quit();
            return;
        }
        clock.start();
        if (window.StartSearch() != 1)
            app.exit(1);
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        if (window.StartSearch() != 1)
            app.exit(1);
        watch.start();
    });
    const int result = QApplication::exec();
    window.Shutdown();
    std::remove(file.c_str());
    if (result != 0 || times.empty())
        return 1;
    std::sort(times.begin(), times.end());
    std::printf("window program, word \"%s\" in %s: %d results; %d runs, median %.1f ms, fastest "
                "%.1f ms, slowest %.1f ms\n",
                word.c_str(), folder.c_str(), rows, runs, times[times.size() / 2] / 1e6,
                times.front() / 1e6, times.back() / 1e6);
    return 0;
}
