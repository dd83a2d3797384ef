// SPDX-License-Identifier: MIT
// TitleFlash: while a search runs, the main window's caption highlight turns
// over at every tick of its timer and the desktop is asked for attention
// once per turn; once the run is over the highlight goes off. The state is a
// dynamic property ("captionHighlight") that styles and tests can read.
#pragma once

class QWidget;

class TitleFlash {
public:
    // One tick of the window's timer.
    void tick(QWidget* window, bool running);
    bool on() const { return on_; }

private:
    bool on_ = false;
};
