import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Updates

// The update service's own dialog: a found release with Install, Later and Skip this version,
// then the download and its outcome.
Window {
    id: dialog
    required property UpdateService updates

    title: qsTr("Software Update")
    width: 440
    height: column.implicitHeight + 40
    minimumWidth: 440
    flags: Qt.Dialog
    visible: dialog.updates.dialog.visible
    onClosing: dialog.updates.later()

    readonly property int status: dialog.updates.dialog.status
    // UpdateDialogModel::Status in declaration order: Idle, Found, UpToDate, Downloading, Installed, …
    readonly property bool found: status === UpdateDialogModel.Found
    readonly property bool downloading: status === UpdateDialogModel.Downloading
    readonly property bool installed: status === UpdateDialogModel.Installed

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Label {
            text: dialog.found ? qsTr("A new version of Orvanta is available") : qsTr("Software Update")
            // A title: the desktop's text size, larger.
            font.pointSize: Application.font.pointSize > 0 ? Application.font.pointSize * 17 / 13 : 13
            font.bold: true
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "updateStatusText"
            text: dialog.updates.dialog.statusText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        ScrollView {
            visible: dialog.found && dialog.updates.dialog.releaseNotes.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(notes.implicitHeight, 160)
            Label {
                id: notes
                width: column.width
                text: dialog.updates.dialog.releaseNotes
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: palette.placeholderText
            }
        }
        ProgressBar {
            visible: dialog.downloading
            from: 0
            to: 1
            value: dialog.updates.dialog.downloadProgress
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Button {
                objectName: "skipButton"
                visible: dialog.found
                text: qsTr("Skip this version")
                onClicked: dialog.updates.skipThisVersion()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "laterButton"
                visible: !dialog.downloading
                text: dialog.found || dialog.installed ? qsTr("Later") : qsTr("Close")
                onClicked: dialog.updates.later()
            }
            Button {
                objectName: "installButton"
                visible: dialog.found || dialog.installed
                highlighted: true
                text: dialog.installed ? qsTr("Restart now") : qsTr("Install")
                onClicked: dialog.updates.install()
            }
        }
    }
}
