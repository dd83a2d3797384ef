// SPDX-License-Identifier: MIT
#include "GUI/AboutWindow.h"

#include "GUI/INCLUDE/DesktopSeam.h"
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"

namespace {

// The title bar's text while the mouse button is held on the program name.
QString remembered_caption;

// The licence's own copyright line ("Copyright (c) 2026 The Quindle
// developers"), so the window and the licence never disagree.
QString copyright_line(const QString& license) {
    for (const QString& line : license.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Copyright")))
            return line.trimmed().replace(QLatin1String("(c)"), QStringLiteral("\u00a9"));
    return QString();
}

} // namespace

// Builds the widgets first, then the layouts, then the connections of OK and "License ...". The
// address label doubles as data: lblWebSiteURLClick opens whatever text it holds, and an empty
// text hides both the label and the button.
AboutWindow::AboutWindow(QAction* web_site, QWidget* parent) : QDialog(parent) {
    setObjectName("AboutForm");
    setWindowTitle(tr("About"));
    // Takes the "?" button out of the title bar, where the platform would give one to a dialog.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    picture->setAccessibleName(tr("Program icon"));
    picture->setPixmap(global::program_icon().pixmap(48, 48));
    lblProgramName = new QLabel(global::app_title, this);
    lblProgramName->setObjectName("lblProgramName");
    lblProgramName->setStyleSheet("color: blue;");
    QFont name_font("Arial");
    // Pixel sizes keep the captions in proportion to each other and to the icon, whatever point
    // size the desktop font has.
    name_font.setPixelSize(27);
    lblProgramName->setFont(name_font);
    lblProgramName->setToolTip(tr("Hold the mouse button here to see the build date"));
    // QLabel has no signal for a mouse press or release, so the window watches the label's events
    // itself, in eventFilter.
    lblProgramName->installEventFilter(this);
    version_label_ = new QLabel(global::version_text(), this);
    version_label_->setObjectName("Label2");
    QFont version_font("Arial");
    version_font.setPixelSize(11);
    version_font.setBold(true);
    version_label_->setFont(version_font);
    lblWebSiteURL = new QLabel(global::web_site_url(), this);
    lblWebSiteURL->setObjectName("lblWebSiteURL");
    lblWebSiteURL->setStyleSheet("color: blue;");
    QFont url_font("Arial");
    url_font.setPixelSize(19);
    lblWebSiteURL->setFont(url_font);
    lblWebSiteURL->setCursor(Qt::PointingHandCursor);
    lblWebSiteURL->installEventFilter(this);

    const QString license = LicenseText();
    lblCopyright = new QLabel(copyright_line(license), this);
    lblCopyright->setObjectName("lblCopyright");
    lblLicense = new QLabel(tr("Quindle is free software under the MIT License."), this);
    lblLicense->setObjectName("lblLicense");
    lblLicense->setWordWrap(true);
    btnLicense = new QPushButton(tr("&License ..."), this);
    btnLicense->setObjectName("btnLicense");
    btnLicense->setToolTip(tr("Read the license text"));
    // LicenseText returns an empty string when the resource cannot be opened; the button is then
    // grey instead of opening an empty window.
    btnLicense->setEnabled(!license.isEmpty());

    // Made before OK, which stands to its right: Tab follows the order of making.
    web_site_button_ = new QPushButton(this);
    web_site_button_->setObjectName("BitBtn1");
    if (web_site) {
        // Bound to the main window's action: same caption, picture and deed.
        web_site_button_->setText(web_site->text());
        // Caption and icon are copied at this moment, so a later change of the action does not
        // reach the button. The click goes through the action itself and runs whatever is
        // connected to it.
        web_site_button_->setIcon(web_site->icon());
        connect(web_site_button_, &QPushButton::clicked, web_site, &QAction::trigger);
    } else {
        web_site_button_->setText(tr("Web Site ..."));
        connect(web_site_button_, &QPushButton::clicked, this, &AboutWindow::lblWebSiteURLClick);
    }

    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    btnOk->setDefault(true);

    // A build without a web site shows no address and no button to it.
    const bool has_web_site = !lblWebSiteURL->text().isEmpty();
    // Hiding a child explicitly lasts: showing the window later does not bring it back.
    lblWebSiteURL->setVisible(has_web_site);
    web_site_button_->setVisible(has_web_site);

    auto* heading = new QHBoxLayout;
    heading->addWidget(picture, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblProgramName);
    texts->addWidget(version_label_);
    heading->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(web_site_button_);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addSpacing(8);
    layout->addWidget(lblWebSiteURL);
    layout->addWidget(lblCopyright);
    auto* license_row = new QHBoxLayout;
    // The stretch of 1 gives the spare width to the sentence, which wraps when the row gets
    // narrow.
    license_row->addWidget(lblLicense, 1);
    license_row->addWidget(btnLicense);
    layout->addLayout(license_row);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(400, 250);
    RememberGeometry(this, QStringLiteral("about"));

    connect(btnOk, &QPushButton::clicked, this, &AboutWindow::btnOkClick);
    connect(btnLicense, &QPushButton::clicked, this, &AboutWindow::btnLicenseClick);
}

QString AboutWindow::LicenseText() {
    QFile file(QStringLiteral(":/LICENSE"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void AboutWindow::btnLicenseClick() {
    // The dialog lives on the stack and owns the widgets made below, so they go with it when this
    // method returns. It is run modally because the method must not return while the dialog is
    // open.
    QDialog dialog(this);
    dialog.setObjectName("LicenseDialog");
    dialog.setWindowTitle(tr("License"));
    auto* text = new QPlainTextEdit(LicenseText(), &dialog);
    text->setObjectName("memLicense");
    text->setReadOnly(true);
    text->setAccessibleName(tr("License text"));
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->setObjectName("LicenseButtons");
    // A Close button has the reject role, so its click arrives as rejected() and not as
    // accepted().
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    // Wide enough for the text's longest line in the fixed font (with room
    // for the frame, the margins and a scroll bar); a narrower window wraps.
    const QFontMetrics metrics(text->font());
    int widest = 0;
    for (const QString& line : text->toPlainText().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    dialog.resize(widest + metrics.horizontalAdvance(QLatin1Char('M')) * 8,
                  metrics.lineSpacing() * 28);
    RememberGeometry(&dialog, QStringLiteral("license"));
    RunModal(&dialog);
}

// __DATE__ is fixed when this source file is compiled, so a build that does not compile it again
// keeps the earlier date.
QString AboutWindow::BuildDate() {
    return QStringLiteral(__DATE__);
}

void AboutWindow::btnOkClick() {
    hide();
}

void AboutWindow::lblWebSiteURLClick() {
    // The slot is public and can be called while the label is hidden, so it tests for an empty
    // address itself.
    if (!lblWebSiteURL->text().isEmpty())
        DesktopSeam::current().open_url(QUrl(lblWebSiteURL->text()));
}

void AboutWindow::lblProgramNameMouseDown() {
    // The caption has to be saved before the next line overwrites it; the release puts it back.
    remembered_caption = windowTitle();
    setWindowTitle(BuildDate());
}

void AboutWindow::lblProgramNameMouseUp() {
    // An empty remembered caption means that no press came before, and the title is left alone.
    if (!remembered_caption.isEmpty())
        setWindowTitle(remembered_caption);
}

// The program name needs both press and release, because the date stays up between them. The
// address acts on the release of the left button, so a right click does not open it. The cast to
// QMouseEvent is valid because the event type is tested before it.
bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblProgramName) {
        if (event->type() == QEvent::MouseButtonPress)
            lblProgramNameMouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            lblProgramNameMouseUp();
    } else if (watched == lblWebSiteURL && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblWebSiteURLClick();
    }
    // Nothing is swallowed here: the event goes on to the base class, and the labels still handle
    // it themselves.
    return QDialog::eventFilter(watched, event);
}
