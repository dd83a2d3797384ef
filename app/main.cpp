// SPDX-License-Identifier: MIT
// Start-up: the shared search state, the application object, then every
// window in its fixed order. Each window is created once, owned by the main
// window and kept until the program ends (only the properties windows come
// and go).
#include <QApplication>

#include <csignal>

#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/Udatetime.h"
#include "GUI/Udirselect.h"
#include "GUI/Uprogress.h"
#include "GUI/Uspecialitems.h"
#include "GUI/uAbout.h"
#include "GUI/uExtendedSearch.h"
#include "GUI/uFileAttributes.h"
#include "GUI/uFileContentsForm.h"
#include "GUI/uKVM.h"
#include "GUI/uRobotLog.h"
#include "GUI/uScriptCreator.h"
#include "search/Share.h"

int main(int argc, char** argv) {
    // A save past `ulimit -f` then fails with EFBIG, is reported and leaves no
    // temporary file, instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    shared_transient_data();
    QApplication app(argc, argv);
    QApplication::setApplicationName("quindle");
    QApplication::setApplicationDisplayName(global::app_title);
    QApplication::setDesktopFileName("quindle");
    global::init_resources();
    QApplication::setWindowIcon(global::program_icon());

    TKVM01 main_window;
    RobotLog = new TRobotLog(&main_window);
    main_window.SetRobotLog(RobotLog);
    AboutForm = new TAboutForm(&main_window);
    uEnhancedSearch = new TuEnhancedSearch(&main_window);
    DirSelect = new TDirSelect(&main_window);
    FileAttributesForm = new TFileAttributesForm(&main_window);
    DateTimeForm = new TDateTimeForm(&main_window);
    SpecialItemsForm = new TSpecialItemsForm(&main_window);
    FileContentsForm = new TFileContentsForm(&main_window);
    frmScriptCreator = new TfrmScriptCreator(&main_window);
    frmProgress = new TfrmProgress(&main_window);

    main_window.show();
    const int result = QApplication::exec();
    main_window.FormDestroy();
    return result;
}
