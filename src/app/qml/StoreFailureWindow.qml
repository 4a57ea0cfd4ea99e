pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// Why the application cannot start: the store's error, its path and the two commands.
Window {
    id: root

    required property string storePath
    required property string reason
    required property bool damaged

    title: qsTr("Orvanta cannot open its notes")
    width: 560
    height: content.implicitHeight + 40
    minimumWidth: 420
    flags: Qt.Window | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    color: palette.window

    Shortcut {
        sequences: [StandardKey.Cancel, StandardKey.Close]
        onActivated: root.close()
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: root.title
            font.bold: true
            font.pixelSize: 18
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            text: root.damaged ? qsTr("The note store is damaged: %1").arg(root.reason)
                               : qsTr("The note store cannot be opened: %1").arg(root.reason)
            wrapMode: Text.Wrap
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("The file is left as it is. It is here:")
            wrapMode: Text.Wrap
        }
        // Selectable, so that the path and the commands can be copied into a terminal.
        TextEdit {
            Layout.fillWidth: true
            text: root.storePath
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            font.family: "monospace"
            color: palette.text
            Accessible.role: Accessible.StaticText
            Accessible.name: root.storePath
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("In a terminal, the first command says what is wrong; the second writes a repaired copy beside the store and leaves the store itself as it is.")
            wrapMode: Text.Wrap
        }
        Repeater {
            model: ["orvanta notes check", "orvanta notes repair"]
            delegate: TextEdit {
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                readOnly: true
                selectByMouse: true
                font.family: "monospace"
                color: palette.text
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData
            }
        }
        Button {
            Layout.alignment: Qt.AlignRight
            text: qsTr("Quit")
            onClicked: root.close()
            Accessible.name: text
        }
    }
}
