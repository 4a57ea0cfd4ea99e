#pragma once

class QWindow;

namespace WindowActivation {
// Gives the keyboard to a window the user just summoned (a shortcut, the tray icon). Through
// XWayland the program has seen no recent input of its own, so the window manager's focus
// stealing prevention would refuse a plain request; the request is made as a pager makes it,
// on the user's behalf. Elsewhere it is a plain QWindow::requestActivate().
void activate(QWindow *window);
} // namespace WindowActivation
