import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Components

// One section of a grouped form: optional header, rows on a rounded card, optional footer.
ColumnLayout {
    id: section
    property string header: ""
    property string footer: ""
    default property alias rows: card.data
    spacing: 6
    Layout.fillWidth: true

    Label {
        visible: section.header.length > 0
        text: section.header
        font.bold: true
        Layout.leftMargin: 4
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight + 20
        radius: 8
        color: Qt.alpha(palette.text, 0.04)
        border.color: Qt.alpha(palette.text, 0.12)
        border.width: 0.5
        ColumnLayout {
            id: card
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8
        }
    }
    Label {
        visible: section.footer.length > 0
        text: section.footer
        color: palette.placeholderText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.fontSize(12)
        Layout.fillWidth: true
        Layout.leftMargin: 4
    }
}
