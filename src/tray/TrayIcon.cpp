/*
 * Maps the recording flag and the pending job count to a symbol name, then turns that name into an
 * icon, taken from the desktop theme if it has the symbol and otherwise rendered here.
 */
#include "tray/TrayIcon.h"

#include "components/SymbolIcons.h"

#include <QPixmap>

namespace TrayIcon {

QString symbolFor(bool isRecording, qint64 pendingJobs)
{
    if (isRecording)
        return QStringLiteral("mic.fill");
    if (pendingJobs >= 1)
        return QStringLiteral("waveform");
    return QStringLiteral("sparkle");
}

QIcon iconFor(bool isRecording, qint64 pendingJobs)
{
    const QString symbol = symbolFor(isRecording, pendingJobs);
    const QString themed = SymbolIcons::themeName(symbol);
    if (!themed.isEmpty() && QIcon::hasThemeIcon(themed))
        return QIcon::fromTheme(themed);
    // Mid-tone colours stay visible whatever the panel's colour.
    const QColor color = isRecording ? QColor(0xff, 0x3b, 0x30) : pendingJobs >= 1 ? QColor(0x0a, 0x7a, 0xff)
                                                                                   : QColor(0xff, 0x6a, 0x3d);
    QIcon icon;
    for (int px : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(SymbolIcons::render(symbol, QSize(px, px), color, false)));
    return icon;
}

QString accessibleName()
{
    return QStringLiteral("Orvanta");
}

} // namespace TrayIcon
