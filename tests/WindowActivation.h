#pragma once

#include <QTest>
#include <QWindow>

// Waits for a window to become active, asking again while waiting: the window manager that
// scripts/test starts may still be coming up when the first test maps its window.
inline bool activateForTest(QWindow *window, int attempts = 50)
{
    for (int i = 0; i < attempts && !window->isActive(); ++i) {
        window->requestActivate();
        QTest::qWait(100);
    }
    return window->isActive();
}
