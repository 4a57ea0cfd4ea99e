/*
 * Reads and writes the desktop clipboard, not the mouse selection; without a clipboard object,
 * writing does nothing and reading gives an empty string.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Clipboard {

void setText(const QString &text)
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

QString text()
{
    if (auto *clipboard = QGuiApplication::clipboard())
        return clipboard->text(QClipboard::Clipboard);
    return {};
}

} // namespace Clipboard
