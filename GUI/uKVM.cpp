#include "GUI/uKVM.h"

TKVM01::TKVM01(QWidget* parent) : QMainWindow(parent) {
    setObjectName("KVM01");
    setWindowTitle("Quindle");
    resize(640, 480);
}
