import QtQuick
import QtQuick.Layouts

// Where Orvanta cannot have global shortcuts of its own: one click binds GNOME's keys to its
// commands, or the sway / Hyprland lines of a true hold are there to copy. `bindings` is the
// shell's DesktopBindings; nothing shows without it or when it is not needed.
ColumnLayout {
    id: box
    property var bindings: null
    readonly property bool gnome: bindings !== null && bindings.gnomeAvailable
    readonly property bool lines: bindings !== null && bindings.configLines.length > 0
    visible: bindings !== null && bindings.needed && (gnome || lines)
    spacing: 6

    PillButton {
        objectName: "gnomeKeys"
        visible: box.gnome
        Layout.alignment: Qt.AlignHCenter
        prominent: !(box.bindings && box.bindings.gnomeInstalled)
        text: box.bindings && box.bindings.gnomeInstalled ? qsTr("Remove Orvanta's keys from GNOME")
                                                          : qsTr("Add Orvanta's keys to GNOME")
        onClicked: box.bindings.gnomeInstalled ? box.bindings.removeGnome() : box.bindings.installGnome()
    }
    Text {
        visible: box.lines
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.primaryText
        text: box.bindings && box.bindings.desktop === "hyprland"
              ? qsTr("For hold-to-talk, add these lines to hyprland.conf:")
              : qsTr("For hold-to-talk, add these lines to your sway configuration:")
    }
    Rectangle {
        visible: box.lines
        Layout.fillWidth: true
        implicitHeight: configText.implicitHeight + 12
        radius: 6
        color: Theme.tertiaryFill
        TextEdit {
            id: configText
            objectName: "configLines"
            anchors.fill: parent
            anchors.margins: 6
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            font.family: "monospace"
            font.pixelSize: 11
            color: Theme.primaryText
            text: box.bindings ? box.bindings.configLines : ""
        }
    }
    PillButton {
        objectName: "copyConfigLines"
        visible: box.lines
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Copy the lines")
        onClicked: box.bindings.copyConfigLines()
    }
    Text {
        objectName: "bindingsStatus"
        visible: text.length > 0
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: Theme.secondaryText
        text: box.bindings ? box.bindings.status : ""
    }
}
