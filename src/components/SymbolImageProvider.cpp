/*
 * Serves symbols to QML as images, taking the name and the colour from the image address and
 * leaving the drawing to SymbolIcons::render.
 */
#include "components/SymbolImageProvider.h"

#include "components/SymbolIcons.h"

SymbolImageProvider::SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage SymbolImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // "mic/ff0000" gives the symbol mic in red; without a slash, or with an unreadable colour, it
    // is drawn in black.
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? id : id.left(slash);
    QColor color(Qt::black);
    if (slash >= 0) {
        // rrggbb or aarrggbb, as QML prints a colour without its "#"
        const QColor parsed(QLatin1Char('#') + id.mid(slash + 1));
        if (parsed.isValid())
            color = parsed;
    }
    const QSize s = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(24, 24);
    if (size)
        *size = s;
    return SymbolIcons::render(name, s, color);
}
