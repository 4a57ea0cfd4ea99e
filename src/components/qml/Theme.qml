pragma Singleton
import QtQuick

// Colours, sizes and the symbol helper shared by every Orvanta surface.
QtObject {
    readonly property color accent: "#0a7aff"
    readonly property color primaryText: "#1d1d1f"
    readonly property color secondaryText: "#6e6e73"
    readonly property color tertiaryText: "#a1a1a8"
    readonly property color tertiaryFill: Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.13)
    readonly property color quinaryFill: Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.06)
    readonly property color separator: Qt.rgba(60 / 255, 60 / 255, 67 / 255, 0.18)
    readonly property color glass: Qt.rgba(0.972, 0.972, 0.980, 0.96)
    readonly property color glassEdge: Qt.rgba(0, 0, 0, 0.10)
    readonly property color red: "#ff3b30"
    readonly property color green: "#28b745"
    readonly property color orange: "#f08c00"
    readonly property color blue: "#0a7aff"

    // The image URL of a symbol drawn in one colour.
    function symbol(name, color) {
        return "image://symbol/" + name + "/" + String(color).substring(1)
    }
}
