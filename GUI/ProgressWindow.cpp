// SPDX-License-Identifier: MIT
#include "GUI/ProgressWindow.h"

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

    Memo1 = new QPlainTextEdit("Memo1", this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setBackgroundRole(QPalette::Window);
    Memo1->viewport()->setBackgroundRole(QPalette::Window);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 2 + 8);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    BitBtn1 = new QPushButton(tr("Cancel"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(BitBtn1, &QPushButton::clicked, this, &ProgressWindow::BitBtn1Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    resize(360, 130);
}

void ProgressWindow::BitBtn1Click() {
    cancelled_ = 1;
}

void ProgressWindow::reject() {
    BitBtn1Click();
}

// Entries go in list order; the list's count is fixed when the run starts.
// At i == count the run ends with enum_end(count) and the window hides; a
// consumer that refuses entry i ends it with enum_end(i). A cancel seen when
// entry i is due ends it without enum_end, with the result i - 1, and the
// window stays shown until its owner releases it.
int ProgressWindow::run(const ResultList* list, StringEnumerator* enumerator,
                        const zstring& message) {
    Memo1->setPlainText(QFile::decodeName(QByteArray(message.c_str())));
    cancelled_ = 0;
    if (!list || !enumerator)
        return 0;
    const int maximum = static_cast<int>(list->count());
    ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(0);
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
                ProgressBar1->setValue(maximum);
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
                ProgressBar1->setValue(i);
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
    ProgressBar1->setValue(i);
    return result;
}
