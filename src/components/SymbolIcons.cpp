/*
 * Maps the program's symbol names to theme icons and bundled SVG files, and draws them. A hash
 * built from the table answers the lookups; icon() and render() both prefer the theme's icon and
 * fall back to the bundled one, but render() also colours the result.
 */
#include "components/SymbolIcons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace SymbolIcons {

const QList<Entry> &table()
{
    static const QList<Entry> entries = {
        {"arrow.down.circle.fill", "software-update-available-symbolic"},
        {"checkmark", "object-select-symbolic"},
        {"checkmark.circle.fill", "emblem-ok-symbolic"},
        {"circle", nullptr},
        {"circle.inset.filled", nullptr},
        {"doc.on.clipboard", "edit-paste-symbolic"},
        {"doc.on.doc", "edit-copy-symbolic"},
        {"exclamationmark.triangle", "dialog-warning-symbolic"},
        {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
        {"gearshape", "emblem-system-symbolic"},
        {"info.circle", "dialog-information-symbolic"},
        {"lock", "changes-prevent-symbolic"},
        {"magnifyingglass", "edit-find-symbolic"},
        {"mic", "audio-input-microphone-symbolic"},
        {"mic.badge.plus", nullptr},
        {"mic.fill", "audio-input-microphone-symbolic"},
        {"mic.slash", "microphone-disabled-symbolic"},
        {"minus.circle.fill", "list-remove-symbolic"},
        {"power", "system-shutdown-symbolic"},
        {"sparkle", nullptr},  // the idle tray icon: the program's own mark
        {"sparkles", nullptr}, // the badge and the empty list
        {"text.badge.checkmark", nullptr},
        {"waveform", nullptr},
        {"waveform.slash", nullptr},
        {"xmark.circle", "window-close-symbolic"},
    };
    return entries;
}

namespace {
const Entry *find(const QString &symbol)
{
    // Built at the first lookup. The pointers stay valid because the table is a static list that
    // is not changed after it is built.
    static const QHash<QString, const Entry *> index = [] {
        QHash<QString, const Entry *> h;
        for (const Entry &e : table())
            h.insert(QString::fromLatin1(e.symbol), &e);
        return h;
    }();
    return index.value(symbol, nullptr);
}
} // namespace

QString themeName(const QString &symbol)
{
    const Entry *e = find(symbol);
    // Empty both for an unknown symbol and for one whose entry has no theme name; callers then use
    // the bundled artwork.
    return e && e->themeName ? QString::fromLatin1(e->themeName) : QString();
}

QString bundledPath(const QString &symbol)
{
    // The path uses the table's own string, so an unknown name does not end up in it but leads to
    // info.circle.
    const Entry *e = find(symbol);
    return QStringLiteral(":/orvanta/symbols/%1.svg").arg(e ? QString::fromLatin1(e->symbol) : QStringLiteral("info.circle"));
}

QIcon icon(const QString &symbol)
{
    const QIcon bundled(bundledPath(symbol));
    const QString name = themeName(symbol);
    return name.isEmpty() ? bundled : QIcon::fromTheme(name, bundled);
}

QImage render(const QString &symbol, QSize size, const QColor &color, bool preferTheme)
{
    if (size.isEmpty())
        size = QSize(24, 24);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn over
    // it. It is also what the caller gets, fully transparent, when the artwork cannot be opened.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QString name = preferTheme ? themeName(symbol) : QString();
    if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
        const QPixmap pm = QIcon::fromTheme(name).pixmap(size);
        QPainter p(&image);
        p.drawPixmap(QRect(QPoint(0, 0), size), pm);
        // SourceIn keeps the alpha of the icon already drawn and replaces its colour, so the shape
        // and its soft edges remain.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
        return image;
    }
    QFile f(bundledPath(symbol));
    if (!f.open(QIODevice::ReadOnly))
        return image;
    // The colour is put in by plain text replacement, so the artwork must write black as exactly
    // #000; the longer form #000000 would be matched twice and give a broken colour.
    QByteArray svg = f.readAll();
    // The artwork is drawn in black with white details; only the black takes the colour.
    svg.replace("#000", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The name inserted above has no alpha, so transparency is applied here, to the white details
    // as well.
    p.setOpacity(color.alphaF());
    renderer.render(&p);
    return image;
}

} // namespace SymbolIcons
