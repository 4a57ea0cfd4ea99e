import QtQuick
import QtQuick.Controls.Basic

// A small rounded button in the surfaces' style; prominent ones are filled with the accent.
Button {
    id: control
    property bool prominent: false
    font.pixelSize: 12
    font.weight: Font.Medium
    hoverEnabled: true
    topPadding: 4
    bottomPadding: 4
    leftPadding: 12
    rightPadding: 12
    background: Rectangle {
        radius: height / 2
        color: control.prominent
               ? (control.down ? Qt.darker(Theme.accent, 1.2) : control.hovered ? Qt.lighter(Theme.accent, 1.1) : Theme.accent)
               : (control.down ? Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.28)
                               : control.hovered ? Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.2) : Theme.tertiaryFill)
        border.color: control.prominent ? "transparent" : Theme.separator
        border.width: control.prominent ? 0 : 1
    }
    contentItem: Text {
        text: control.text
        font: control.font
        color: control.prominent ? "white" : Theme.primaryText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
