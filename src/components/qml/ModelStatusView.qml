import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Components

// The speech model's state with the action that fits it, bound to the transcription service
// (null in tests: idle). While a model downloads: the bytes, the speed, the time left and Cancel;
// while none is ready: "Use a file…" besides downloading it.
Item {
    id: root
    property var transcription: null
    // The model the surrounding picker shows, and whether it has an installed folder.
    property string selected: ""
    property bool installed: false
    // Without "Use a file…" (where the window has no room for it).
    property bool offersImport: true

    property int modelState: transcription ? transcription.stateKind : ModelState.Idle
    property string message: transcription ? transcription.message : ""
    property bool converting: transcription ? transcription.converting === true : false

    // What the buttons do.
    function prepare() { if (transcription) transcription.prepare(selected) }
    function cancel() { if (transcription) transcription.cancelPreparation() }

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight

    DownloadProgressText {
        id: download
        fraction: root.transcription ? root.transcription.progress : 0
        bytesReceived: root.transcription ? root.transcription.bytesReceived ?? 0 : 0
        bytesTotal: root.transcription ? root.transcription.bytesTotal ?? 0 : 0
        bytesPerSecond: root.transcription ? root.transcription.bytesPerSecond ?? 0 : 0
        secondsLeft: root.transcription ? root.transcription.secondsLeft ?? -1 : -1
    }

    Loader {
        id: content
        width: root.width
        sourceComponent: {
            if (root.converting)
                return converting
            switch (root.modelState) {
            case ModelState.Downloading: return downloading
            case ModelState.Failed: return failed
            case ModelState.Loading: return loading
            case ModelState.Ready: return ready
            default: return idle
            }
        }
    }

    // The rows below are unbound components: this Qt's Loader cannot create bound ones
    // (ComponentBehavior: Bound), so qmllint cannot tell their ids of this file apart.
    // qmllint disable unqualified
    component ImportButton: ModelFileButton {
        visible: root.offersImport
        transcription: root.transcription
        selected: root.selected
    }
    component CaptionText: Text {
        font.pixelSize: Theme.fontSize(11)
        color: Theme.secondaryText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    Component {
        id: downloading
        ColumnLayout {
            spacing: 4
            ProgressBar { objectName: "downloadBar"; Layout.fillWidth: true; from: 0; to: 1; value: download.fraction }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    CaptionText { objectName: "downloadPercent"; text: qsTr("Downloading… %1").arg(download.percentText) }
                    CaptionText { objectName: "downloadDetail"; visible: text.length > 0; text: download.detailText }
                }
                PillButton { objectName: "cancelDownload"; text: qsTr("Cancel"); onClicked: root.cancel(); Layout.alignment: Qt.AlignTop }
            }
        }
    }
    Component {
        id: converting
        RowLayout {
            spacing: 8
            BusyIndicator { running: true; implicitWidth: 16; implicitHeight: 16 }
            CaptionText { objectName: "convertingText"; text: qsTr("Converting the model for this computer…") }
            PillButton { objectName: "cancelDownload"; text: qsTr("Cancel"); onClicked: root.cancel() }
        }
    }
    Component {
        id: failed
        ColumnLayout {
            spacing: 4
            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                SymbolIcon { name: "exclamationmark.triangle.fill"; color: Theme.orange; size: 14; Layout.alignment: Qt.AlignTop }
                Text {
                    objectName: "failureText"
                    Layout.fillWidth: true
                    text: qsTr("Couldn't load: %1").arg(root.message)
                    textFormat: Text.PlainText
                    color: Theme.orange
                    font.pixelSize: Theme.fontSize(13)
                    wrapMode: Text.Wrap
                }
            }
            RowLayout {
                spacing: 8
                PillButton { objectName: "tryAgain"; text: qsTr("Try again"); onClicked: root.prepare() }
                ImportButton {}
            }
        }
    }
    Component {
        id: loading
        RowLayout {
            spacing: 8
            BusyIndicator { running: true; implicitWidth: 16; implicitHeight: 16 }
            CaptionText { text: qsTr("Loading the speech model…") }
        }
    }
    Component {
        id: ready
        RowLayout {
            spacing: 6
            SymbolIcon { name: "checkmark.circle.fill"; color: Theme.green; size: 14 }
            // Filling the row keeps the text next to its icon.
            Text { objectName: "modelReady"; text: qsTr("Model ready"); color: Theme.green; font.pixelSize: Theme.fontSize(13); Layout.fillWidth: true }
        }
    }
    Component {
        id: idle
        RowLayout {
            spacing: 8
            PillButton {
                objectName: "prepareModel"
                text: root.installed ? qsTr("Load model") : qsTr("Download model")
                onClicked: root.prepare()
            }
            ImportButton { visible: root.offersImport && !root.installed }
            Item { Layout.fillWidth: true }
        }
    }
}
