// SPDX-License-Identifier: MIT
// Start-up: the current search, the application object, the search session,
// then every window in its fixed order, each handed what it works with. Each
// window is created once, owned by the main window and kept until the program
// ends (only the properties windows come and go).
//
// The command line: "quindle [FILE.sea]" opens the search file as Open does;
// --version and --help answer without a display.
#include <QApplication>
#include <QLocale>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "GUI/FileTypeLabels.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/MainWindow.h"
#include "GUI/RunMonitorWindow.h"
#include "core/platform/files.h"
#include "engine/SearchSession.h"
#include "search/CurrentSearch.h"

namespace {

constexpr const char* usage = "Usage: quindle [FILE.sea]\n"
                              "Opens the file search program, with the search file FILE.sea if "
                              "given.\n\n"
                              "  --version  print the version and exit\n"
                              "  --help     print this text and exit\n";

// --version or --help before any file or "--": answered before the window
// system is reached, so they work without a graphical session.
int answer_info_option(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return -1;
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quindle %s\n", QUINDLE_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
    }
    return -1;
}

// The search file named on the command line, as the file system's bytes (a
// name that is not valid in the locale's encoding still opens), or empty.
// A file manager may hand over a file:// address instead of a path.
// Returns false on a command line it cannot take.
bool start_file(int argc, char** argv, zstring& file) {
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!options_end && std::strcmp(a, "--") == 0) {
            options_end = true;
            continue;
        }
        if (!options_end && a[0] == '-' && a[1] != 0) {
            std::fprintf(stderr, "quindle: unknown option %s\n%s", a, usage);
            return false;
        }
        if (!file.empty()) {
            std::fprintf(stderr, "quindle: one search file at a time\n%s", usage);
            return false;
        }
        // The name's own bytes, also where they are not UTF-8 (a QString
        // would turn them into another name): an address is percent-decoded
        // byte by byte, a relative name joins the current folder's bytes.
        QByteArray bytes(a);
        if (bytes.startsWith("file://"))
            bytes = QByteArray::fromPercentEncoding(
                QUrl::fromEncoded(bytes).path(QUrl::FullyEncoded).toLatin1());
        file = zstring(bytes.constData());
        zstring folder;
        if (!bytes.startsWith('/') && current_folder(folder))
            file = join_path(folder, bytes.constData());
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // A save past `ulimit -f` then fails with EFBIG, is reported and leaves no
    // temporary file, instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before Qt starts threads of its own.
    reserve_descriptor_table();
    const int info = answer_info_option(argc, argv);
    if (info >= 0)
        return info;
    // Made before the first window, so it outlives them all.
    CurrentSearch search;
    // Takes its own options (-platform, -style ...) out of argv.
    QApplication app(argc, argv);
    zstring file;
    if (!start_file(argc, argv, file))
        return 2;
    // The window class on X11 ("quindle", the desktop entry's StartupWMClass)
    // and the app id on Wayland (the desktop file's name) tie the windows to
    // the menu entry in docks and task bars.
    QApplication::setApplicationName("quindle");
    QApplication::setApplicationDisplayName(global::app_title);
    QApplication::setApplicationVersion(QStringLiteral(QUINDLE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(QUINDLE_APP_ID));
    global::init_resources();
    global::install_translations(QLocale());
    QApplication::setWindowIcon(global::program_icon());
    UseInstalledIconThemeAsFallback();

    // The one search session of the program; every window reaches it
    // through its constructor.
    SearchSession session;
    MainWindow main_window(session, search);
    main_window.SetRunMonitor(new RunMonitorWindow(session, &main_window));
    main_window.CreateDialogs();

    main_window.show();
    if (!file.empty())
        main_window.OpenAtStart(file);
    const int result = QApplication::exec();
    main_window.Shutdown();
    return result;
}
