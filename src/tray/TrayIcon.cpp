#include "tray/TrayIcon.h"

#include "components/DownloadProgressText.h"
#include "components/SymbolIcons.h"

#include <QCoreApplication>
#include <QPixmap>

#include <algorithm>
#include <climits>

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

QString toolTip(bool isRecording, qint64 pendingJobs, ModelState::Kind model, double progress)
{
    const auto tr = [](const char *text, int n = -1) {
        return QCoreApplication::translate("TrayIcon", text, nullptr, n);
    };
    QString doing;
    if (isRecording)
        doing = tr("Recording");
    else if (pendingJobs == 1)
        doing = tr("Transcribing a fennik");
    else if (pendingJobs > 1)
        doing = tr("Transcribing %n fenniks", int(std::min<qint64>(pendingJobs, INT_MAX)));
    else {
        switch (model) {
        case ModelState::Kind::Downloading:
            doing = tr("Downloading the speech model (%1)").arg(DownloadProgressText::percent(progress));
            break;
        case ModelState::Kind::Loading:
            doing = tr("Loading the speech model…");
            break;
        case ModelState::Kind::Failed:
            doing = tr("The speech model couldn't load");
            break;
        case ModelState::Kind::Ready:
            doing = tr("Ready");
            break;
        case ModelState::Kind::Idle:
            doing = tr("Setting up");
            break;
        }
    }
    return accessibleName() + QStringLiteral(" · ") + doing;
}

} // namespace TrayIcon
