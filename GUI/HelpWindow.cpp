// SPDX-License-Identifier: MIT
#include "GUI/HelpWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"

namespace {

// A guarded pointer, because the window belongs to whichever window owned it last: when that owner
// is destroyed, the help window goes with it, this turns null, and ShowHelp makes a new one.
QPointer<HelpWindow> help_window;

// The context numbers the windows use, each with its topic.
constexpr int contexts[] = {0,    1200, 1204, 1206, 1208, 1211, 1212, 1213,
                            1216, 1217, 1219, 1230, 1231, 1232, 2000};

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("HelpWindow");
    setWindowTitle(tr("Quindle Help"));
    setWindowIcon(global::program_icon());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpBrowser");
    browser_->setAccessibleName(tr("Help topic"));
    // Links to web addresses go to the desktop's browser; the text browser cannot load them
    // itself.
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({QStringLiteral(":/help")});

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* contents = buttons->addButton(tr("&Contents"), QDialogButtonBox::ActionRole);
    contents->setObjectName("btnContents");
    QPushButton* back = buttons->addButton(tr("&Back"), QDialogButtonBox::ActionRole);
    back->setObjectName("btnBack");
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("btnClose");
    // Goes through ShowTopic so that context_ follows. Links inside a page and Back move the
    // browser alone, so context_ is the topic last asked for.
    connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(0); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    // The Close button has the reject role. Hiding keeps the window and its page history for the
    // next ShowHelp.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    // backwardAvailable reports changes, so the state before the first page is set by hand.
    back->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(560, 480);
    RememberGeometry(this, QStringLiteral("help"));
}

QString HelpWindow::TopicResource(int context) {
    // 1211 gives ":/help/1211.html"; 1210 is not in the list and gives an empty text.
    for (int c : contexts)
        if (c == context)
            return QStringLiteral(":/help/%1.html").arg(context);
    return QString();
}

void HelpWindow::ShowTopic(int context) {
    QString resource = TopicResource(context);
    // A listed context whose page is not among the resources also falls back to the contents, and
    // context_ then becomes 0.
    if (resource.isEmpty() || !QFile::exists(resource)) {
        context = 0;
        resource = TopicResource(0);
    }
    context_ = context;
    // QFile takes ":/help/0.html" but a URL needs the scheme, so "qrc" in front makes
    // "qrc:/help/0.html".
    browser_->setSource(QUrl(QStringLiteral("qrc") + resource));
}

void ShowHelp(int context) {
    // Owned by the window in front: under a running modal dialog the help
    // window must belong to that dialog, or the dialog would block it.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("KVM01"))
                owner = w;
    }
    if (!help_window)
        help_window = new HelpWindow(owner);
    else if (help_window->parentWidget() != owner && owner != help_window)
        help_window->setParent(owner, help_window->windowFlags());
    help_window->ShowTopic(context);
    help_window->show();
    help_window->raise();
    help_window->activateWindow();
}

HelpWindow* current_help_window() {
    // Null again once an owner has been destroyed together with the help window.
    return help_window;
}
