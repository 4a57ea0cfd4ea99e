#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

// The one table from the symbol names the program uses ("mic", "doc.on.clipboard", …) to an
// icon of the freedesktop theme, with a bundled SVG when the theme has none.
namespace SymbolIcons {

struct Entry
{
    const char *symbol;
    const char *themeName; // nullptr: the bundled artwork is always used
};

// Every known symbol, in table order.
const QList<Entry> &table();
// The freedesktop name for a symbol, or an empty string.
QString themeName(const QString &symbol);
// The bundled artwork's resource path (unknown symbols get a neutral one).
QString bundledPath(const QString &symbol);
// An icon for widgets and the tray: the theme's, else the bundled one.
QIcon icon(const QString &symbol);
// The symbol drawn in one colour at the given pixel size (the bundled artwork keeps its
// white details; a theme icon is tinted whole).
QImage render(const QString &symbol, QSize size, const QColor &color, bool preferTheme = true);

} // namespace SymbolIcons
