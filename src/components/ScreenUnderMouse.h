#pragma once

class QScreen;

// The screen whose frame holds the mouse pointer, else the primary screen, else none.
QScreen *screenUnderMouse();
