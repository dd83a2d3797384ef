// SPDX-License-Identifier: MIT
// AboutWindow: the About window, created once at start-up and kept; "About ..."
// shows it, OK hides it. Holding the mouse button on the program name shows
// the build date in the title bar. Window thread only.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* lblProgramName;
    QLabel* Label2;
    QLabel* lblWebSiteURL;
    QPushButton* btnOk;
    QPushButton* BitBtn1;

    // The build date in the compiler's form ("Mmm dd yyyy").
    static QString BuildDate();

public slots:
    void btnOkClick();
    void lblWebSiteURLClick();
    void lblProgramNameMouseDown();
    void lblProgramNameMouseUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern QPointer<AboutWindow> AboutForm;
