pragma Singleton
import QtQuick
import Orvanta.Components

// Colours, sizes and the symbol helper shared by every Orvanta surface. The colours follow the
// desktop's light or dark scheme and its accent (Appearance, in C++).
QtObject {
    readonly property bool dark: Appearance.dark
    readonly property var colors: Appearance.colors
    // Fills: the selected row, prominent buttons; accentForeground is the text drawn on them
    // (a property named on… would read as a signal handler).
    readonly property color accentFill: colors.accent
    readonly property color accentForeground: colors.accentForeground
    // The accent as a text or symbol colour.
    readonly property color accent: colors.accentText
    readonly property color primaryText: colors.primaryText
    readonly property color secondaryText: colors.secondaryText
    readonly property color placeholderText: colors.placeholderText
    // Symbols only, never text.
    readonly property color tertiaryText: colors.tertiaryText
    readonly property color tertiaryFill: colors.tertiaryFill
    readonly property color quinaryFill: colors.quinaryFill
    readonly property color separator: colors.separator
    readonly property color glass: colors.glass
    readonly property color glassEdge: colors.glassEdge
    readonly property color red: colors.red
    readonly property color green: colors.green
    readonly property color orange: colors.orange
    readonly property color blue: colors.blue

    // A text size given in the surfaces' points (13 is body text), in the desktop's text size.
    function fontSize(points) {
        return Math.max(1, Math.round(points * Appearance.fontScale))
    }

    // The image URL of a symbol drawn in one colour.
    function symbol(name, color) {
        return "image://symbol/" + name + "/" + String(color).substring(1)
    }
}
