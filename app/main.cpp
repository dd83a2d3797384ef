// Start-up: the shared search state, the application object, then every
// window in its fixed order. Each window is created once and kept until the
// program ends (only the properties windows come and go).
#include <QApplication>

#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/uKVM.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("quindle");
    QApplication::setApplicationDisplayName(global::app_title);
    QApplication::setDesktopFileName("quindle");
    QApplication::setWindowIcon(global::program_icon());
    global::init_resources();

    TKVM01 main_window;
    // The windows that follow the main window, in this order: the search
    // robot window, the About window, the word-list dialog, the directory
    // selection dialog, the attribute dialog, the date/time dialog, the
    // special-items dialog, the contents dialog, the script creator and the
    // progress window. Each is owned by the main window.

    main_window.show();
    const int result = QApplication::exec();
    main_window.FormDestroy();
    return result;
}
