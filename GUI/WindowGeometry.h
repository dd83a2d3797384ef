// SPDX-License-Identifier: MIT
// WindowGeometry: every window of the program opens where and as large as the
// user left it. RememberGeometry restores the window's place and size from
// the window settings under its key and writes them back whenever the window
// is moved, resized or hidden while it is shown, so a window that is still
// open at the program's end has its last place stored too. A window with
// nothing stored keeps the size its constructor gave it. Window thread only.
#pragma once

#include <QString>

class QWidget;

// `key` names the window in the settings ("robot" is stored as
// "robot/geometry").
void RememberGeometry(QWidget* window, const QString& key);

// The settings key RememberGeometry uses for `key`.
QString GeometryKey(const QString& key);
