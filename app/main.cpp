// SPDX-License-Identifier: MIT
// Start-up: the shared search state, the application object, then every
// window in its fixed order. Each window is created once, owned by the main
// window and kept until the program ends (only the properties windows come
// and go).
#include <QApplication>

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
#include "engine/SearchSession.h"
#include "search/Share.h"

int main(int argc, char** argv) {
    shared_transient_data();
    QApplication app(argc, argv);
    QApplication::setApplicationName("quindle");
    QApplication::setApplicationDisplayName(global::app_title);
    QApplication::setDesktopFileName("quindle");
    global::init_resources();
    QApplication::setWindowIcon(global::program_icon());

    // The one search session of the program; every window reaches it
    // through its constructor.
    SearchSession session;
    TKVM01 main_window(session);
    main_window.SetRobotLog(new TRobotLog(session, &main_window));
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
