import QtQuick
import QtQuick.Controls.Basic

// A small rounded button in the surfaces' style; prominent ones are filled with the accent.
Button {
    id: control
    property bool prominent: false
    font.pixelSize: Theme.fontSize(12)
    font.weight: Font.Medium
    hoverEnabled: true
    topPadding: 4
    bottomPadding: 4
    leftPadding: 12
    rightPadding: 12
    background: Rectangle {
        radius: height / 2
        color: control.prominent
               ? (control.down ? Qt.darker(Theme.accentFill, 1.2) : control.hovered ? Qt.darker(Theme.accentFill, 1.08) : Theme.accentFill)
               : (control.down ? Qt.alpha(Theme.tertiaryFill, Theme.tertiaryFill.a * 2.1)
                               : control.hovered ? Qt.alpha(Theme.tertiaryFill, Theme.tertiaryFill.a * 1.5) : Theme.tertiaryFill)
        border.color: control.visualFocus ? Theme.accent : (control.prominent ? "transparent" : Theme.separator)
        border.width: control.visualFocus ? 2 : (control.prominent ? 0 : 1)
    }
    contentItem: Text {
        text: control.text
        font: control.font
        color: control.prominent ? Theme.accentForeground : Theme.primaryText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
