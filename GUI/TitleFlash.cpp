// SPDX-License-Identifier: MIT
#include "GUI/TitleFlash.h"

#include <QApplication>
#include <QWidget>

// Blinks a window's highlight: running inverts on_ at each call, stopping clears it once, and
// further idle calls change nothing.
void TitleFlash::tick(QWidget* window, bool running) {
    const bool highlight = running && !on_;
    if (highlight == on_)
        return;
    on_ = highlight;
    window->setProperty("captionHighlight", on_);
    if (on_)
        QApplication::alert(window, 500);
}
