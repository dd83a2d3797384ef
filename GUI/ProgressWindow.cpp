// SPDX-License-Identifier: MIT
#include "GUI/ProgressWindow.h"
#include "GUI/WindowGeometry.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <QVBoxLayout>
#include <functional>

#include "core/zstring.h"
#include "output/ResultList.h"
#include "output/StringEnumerator.h"

namespace {

// Work done between two returns to the event loop: short enough that the
// window stays responsive, long enough that the loop costs nothing.
constexpr int slice_ms = 25;

} // namespace

ProgressWindow::ProgressWindow(QWidget* owner) : QDialog(owner) {
    setObjectName("frmProgress");
    setWindowTitle(tr("Status"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowContextHelpButtonHint);

    message_ = new QPlainTextEdit("Memo1", this);
    message_->setObjectName("Memo1");
    message_->setReadOnly(true);
    message_->setFrameShape(QFrame::NoFrame);
    message_->setBackgroundRole(QPalette::Window);
    message_->viewport()->setBackgroundRole(QPalette::Window);
    message_->setFocusPolicy(Qt::NoFocus);
    message_->setFixedHeight(message_->fontMetrics().lineSpacing() * 2 + 8);

    bar_ = new QProgressBar(this);
    bar_->setObjectName("ProgressBar1");
    bar_->setRange(0, 100);
    bar_->setValue(0);

    cancel_button_ = new QPushButton(tr("Cancel"), this);
    cancel_button_->setObjectName("BitBtn1");
    cancel_button_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(cancel_button_, &QPushButton::clicked, this, &ProgressWindow::cancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_button_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    resize(360, 130);
    RememberGeometry(this, QStringLiteral("progress"));
}

void ProgressWindow::cancelClick() {
    cancelled_ = 1;
}

void ProgressWindow::reject() {
    cancelClick();
}

// Entries go in list order; the list's count is fixed when the run starts.
// At i == count the run ends with enum_end(count) and the window hides; a
// consumer that refuses entry i ends it with enum_end(i). A cancel seen when
// entry i is due ends it without enum_end, with the result i - 1, and the
// window stays shown until its owner releases it.
int ProgressWindow::run(const ResultList* list, StringEnumerator* enumerator,
                        const zstring& message) {
    message_->setPlainText(QFile::decodeName(QByteArray(message.c_str())));
    cancelled_ = 0;
    if (!list || !enumerator)
        return 0;
    const int maximum = static_cast<int>(list->count());
    bar_->setRange(0, maximum);
    bar_->setValue(0);
    enumerator->enum_begin(maximum);
    setWindowModality(Qt::ApplicationModal);
    show();

    int i = 0;
    int result = 0;
    bool done = false;
    QEventLoop loop;
    std::function<void()> slice = [&] {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (i >= maximum) {
                enumerator->enum_end(maximum);
                bar_->setValue(maximum);
                hide();
                result = maximum;
                break;
            }
            if (cancelled_) {
                result = i - 1;
                break;
            }
            if (!enumerator->enum_item(zstring(list->c_str(static_cast<unsigned>(i))))) {
                enumerator->enum_end(i);
                result = i;
                break;
            }
            ++i;
            if (clock.elapsed() >= slice_ms) {
                bar_->setValue(i);
                QTimer::singleShot(0, this, slice);
                return;
            }
        }
        done = true;
        loop.quit();
    };
    slice();
    if (!done)
        loop.exec();
    bar_->setValue(i);
    return result;
}
