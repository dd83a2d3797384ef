// Start-up: the application object, then the windows in their fixed order.
#include <QApplication>

#include "GUI/uKVM.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quindle");
    QApplication::setApplicationDisplayName("Quindle");
    TKVM01 main_window;
    main_window.show();
    return QApplication::exec();
}
