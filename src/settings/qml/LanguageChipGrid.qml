pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Components
import Orvanta.Settings

// One chip per supported dictation language; tapping toggles it (the last one stays).
GridLayout {
    id: grid
    required property SpokenLanguages spoken
    columns: Math.max(1, Math.floor((width + columnSpacing) / (128 + columnSpacing)))
    columnSpacing: 8
    rowSpacing: 8

    Repeater {
        // A toggle changes the chips' rows in place, so they are not rebuilt (a rebuilt chip
        // would lose the keyboard focus).
        model: grid.spoken.chips
        // Check boxes, so that a screen reader says which languages are chosen.
        delegate: CheckBox {
            id: chip
            required property string value
            required property string label
            required property bool selected
            objectName: "chip-" + value
            checked: selected
            text: label
            indicator: null
            Layout.fillWidth: true
            Layout.minimumWidth: 128
            leftPadding: 10; rightPadding: 10; topPadding: 8; bottomPadding: 8
            onClicked: {
                grid.spoken.toggle(value)
                checked = Qt.binding(() => chip.selected)
            }
            background: Rectangle {
                radius: 10
                color: chip.checked ? Qt.alpha(palette.highlight, 0.12) : Qt.alpha(palette.text, 0.05)
                border.color: chip.checked || chip.visualFocus ? palette.highlight : Qt.alpha(palette.text, 0.15)
                border.width: chip.visualFocus ? 2 : (chip.checked ? 1 : 0.5)
                Behavior on color { SpringAnimation { spring: 4; damping: 0.85 } }
            }
            contentItem: RowLayout {
                spacing: 6
                SymbolIcon {
                    name: chip.checked ? "checkmark.circle.fill" : "circle"
                    color: chip.checked ? Theme.accent : Theme.tertiaryText
                    size: 14
                }
                Label {
                    text: chip.label
                    font.pixelSize: Theme.fontSize(13)
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                }
            }
        }
    }
}
