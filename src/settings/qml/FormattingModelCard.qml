import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Orvanta.Components
import Orvanta.Settings

// The built-in formatter's model, in the settings and the guide: installed, or its size on disk
// and the memory it needs with Download and "Use a file…"; while it downloads, the bytes, the
// speed, the time left and Cancel.
ColumnLayout {
    id: root
    property FormattingModelInstall install: null

    spacing: 6
    visible: install !== null

    DownloadProgressText {
        id: progressText
        fraction: root.install ? root.install.progress : 0
        bytesReceived: root.install ? root.install.bytesReceived : 0
        bytesTotal: root.install ? root.install.bytesTotal : 0
        bytesPerSecond: root.install ? root.install.bytesPerSecond : 0
        secondsLeft: root.install ? root.install.secondsLeft : -1
    }

    component CaptionText: Text {
        font.pixelSize: Theme.fontSize(12)
        color: Theme.secondaryText
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        Layout.fillWidth: true
    }

    CaptionText {
        objectName: "formattingModelStatus"
        visible: root.install !== null && !root.install.downloading
        text: root.install ? root.install.statusText : ""
    }
    ColumnLayout {
        visible: root.install !== null && root.install.downloading
        spacing: 4
        Layout.fillWidth: true
        ProgressBar { objectName: "formattingDownloadBar"; Layout.fillWidth: true; from: 0; to: 1; value: progressText.fraction }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                CaptionText { objectName: "formattingDownloadPercent"; text: qsTr("Downloading… ") + progressText.percentText }
                CaptionText { objectName: "formattingDownloadDetail"; visible: text.length > 0; text: progressText.detailText }
            }
            PillButton {
                objectName: "cancelFormattingDownload"
                text: qsTr("Cancel")
                Layout.alignment: Qt.AlignTop
                onClicked: root.install.cancel()
            }
        }
    }
    Text {
        objectName: "formattingModelMessage"
        visible: text.length > 0
        text: root.install ? root.install.message : ""
        textFormat: Text.PlainText
        color: Theme.orange
        font.pixelSize: Theme.fontSize(12)
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    RowLayout {
        visible: root.install !== null && !root.install.downloading
        spacing: 8
        PillButton {
            objectName: "downloadFormattingModel"
            visible: root.install !== null && !root.install.installed
            prominent: true
            text: qsTr("Download")
            onClicked: root.install.download()
        }
        PillButton {
            objectName: "useFormattingModelFile"
            text: qsTr("Use a file…")
            Accessible.description: qsTr("A GGUF language model file")
            onClicked: chooser.open()
        }
    }
    FileDialog {
        id: chooser
        title: qsTr("Choose a GGUF language model")
        nameFilters: [qsTr("GGUF models (*.gguf)"), qsTr("All files (*)")]
        onAccepted: root.install.importFile(selectedFile)
    }
}
