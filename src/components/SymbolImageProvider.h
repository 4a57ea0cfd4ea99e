#pragma once

#include <QQuickImageProvider>

// "image://symbol/<name>/<rrggbb or aarrggbb>": a symbol drawn in one colour for QML.
class SymbolImageProvider : public QQuickImageProvider
{
public:
    SymbolImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
