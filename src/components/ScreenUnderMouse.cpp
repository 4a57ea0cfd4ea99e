#include "components/ScreenUnderMouse.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

QScreen *screenUnderMouse()
{
    const QPoint pos = QCursor::pos();
    for (QScreen *s : QGuiApplication::screens()) {
        if (s->geometry().contains(pos))
            return s;
    }
    return QGuiApplication::primaryScreen();
}
