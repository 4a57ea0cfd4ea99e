import QtQuick

// A text drawn like a keyboard key ("Ctrl+C", "esc").
Rectangle {
    id: root
    property alias text: label.text

    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 2
    radius: 5
    color: Theme.tertiaryFill
    border.color: Theme.separator
    border.width: 1

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 11
        font.weight: Font.Medium
        color: Theme.secondaryText
    }
}
