// SPDX-License-Identifier: MIT
// AboutWindow: the About window, created once at start-up and kept; "About ..."
// shows it, OK hides it. Holding the mouse button on the program name shows
// the build date in the title bar. It names the copyright holder and the
// licence; "License ..." shows the licence text (LICENSE, compiled in; the
// package installs it as share/doc/quindle/copyright). Window thread only.
#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QPushButton;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    // The web-site button triggers `web_site` (the main window's action) and
    // takes its caption and picture; without one it opens the address itself.
    explicit AboutWindow(QAction* web_site, QWidget* parent = nullptr);

    QLabel* lblProgramName;
    QLabel* lblWebSiteURL;
    QLabel* lblCopyright;
    QLabel* lblLicense;
    QPushButton* btnLicense;
    QPushButton* btnOk;
    // "Version ..." below the program name.
    QLabel* VersionLabel() const { return version_label_; }
    QPushButton* WebSiteButton() const { return web_site_button_; }

    // The build date in the compiler's form ("Mmm dd yyyy").
    static QString BuildDate();
    // The licence text as LICENSE holds it.
    static QString LicenseText();

public slots:
    void btnOkClick();
    // Shows the licence text in a modal window of its own.
    void btnLicenseClick();
    void lblWebSiteURLClick();
    void lblProgramNameMouseDown();
    void lblProgramNameMouseUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* version_label_;
    QPushButton* web_site_button_;
};
