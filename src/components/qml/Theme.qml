pragma Singleton
import QtQuick
import Orvanta.Components

// Colours, sizes and the symbol helper shared by every Orvanta surface. The colours follow the
// desktop's light or dark scheme and its accent (Appearance, in C++).
QtObject {
    readonly property bool dark: Appearance.dark
    // Fills: the selected row, prominent buttons; accentForeground is the text drawn on them
    // (a property named on… would read as a signal handler).
    readonly property color accentFill: Appearance.colors.accent
    readonly property color accentForeground: Appearance.colors.accentForeground
    // The accent as a text or symbol colour.
    readonly property color accent: Appearance.colors.accentText
    readonly property color primaryText: Appearance.colors.primaryText
    readonly property color secondaryText: Appearance.colors.secondaryText
    readonly property color placeholderText: Appearance.colors.placeholderText
    // Symbols only, never text.
    readonly property color tertiaryText: Appearance.colors.tertiaryText
    readonly property color tertiaryFill: Appearance.colors.tertiaryFill
    readonly property color quinaryFill: Appearance.colors.quinaryFill
    readonly property color separator: Appearance.colors.separator
    readonly property color glass: Appearance.colors.glass
    readonly property color glassEdge: Appearance.colors.glassEdge
    readonly property color red: Appearance.colors.red
    readonly property color green: Appearance.colors.green
    readonly property color orange: Appearance.colors.orange
    readonly property color blue: Appearance.colors.blue

    // A text size given in the surfaces' points (13 is body text), in the desktop's text size.
    function fontSize(points) {
        return Math.max(1, Math.round(points * Appearance.fontScale))
    }

    // The image URL of a symbol drawn in one colour.
    function symbol(name, color) {
        return "image://symbol/" + name + "/" + String(color).substring(1)
    }
}
