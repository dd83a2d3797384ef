// TKVM01: the main window. Lives on the window thread for the whole program.
#pragma once

#include <QMainWindow>

class TKVM01 : public QMainWindow {
    Q_OBJECT
public:
    explicit TKVM01(QWidget* parent = nullptr);
};
