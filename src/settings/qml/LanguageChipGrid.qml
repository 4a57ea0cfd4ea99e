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
        // By position, so that a toggle updates the chips in place instead of rebuilding them
        // (a rebuilt chip would lose the keyboard focus).
        model: grid.spoken.chips.length
        // Check boxes, so that a screen reader says which languages are chosen.
        delegate: CheckBox {
            id: chip
            required property int index
            readonly property var modelData: grid.spoken.chips[index]
            objectName: "chip-" + modelData.code
            checked: modelData.selected
            text: modelData.name
            indicator: null
            Layout.fillWidth: true
            Layout.minimumWidth: 128
            leftPadding: 10; rightPadding: 10; topPadding: 8; bottomPadding: 8
            onClicked: {
                grid.spoken.toggle(modelData.code)
                checked = Qt.binding(() => chip.modelData.selected)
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
                    text: chip.modelData.name
                    font.pixelSize: Theme.fontSize(13)
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                }
            }
        }
    }
}
