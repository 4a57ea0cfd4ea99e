import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Components

// The speech model's state with the action that fits it. The owner binds the service's state
// (a ModelState), progress, message and whether the chosen model is installed;
// prepareRequested() asks it to prepare the chosen model.
Item {
    id: root
    property int modelState: ModelState.Idle
    property real progress: 0
    property string message: ""
    property bool installed: false
    signal prepareRequested()

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight

    Loader {
        id: content
        width: root.width
        sourceComponent: {
            switch (root.modelState) {
            case ModelState.Downloading: return downloading
            case ModelState.Failed: return failed
            case ModelState.Loading: return loading
            case ModelState.Ready: return ready
            default: return idle
            }
        }
    }

    Component {
        id: downloading
        ColumnLayout {
            spacing: 4
            ProgressBar { Layout.fillWidth: true; from: 0; to: 1; value: root.progress }
            Text {
                font.pixelSize: Theme.fontSize(11)
                color: Theme.secondaryText
                text: qsTr("Downloading… ") + Number(root.progress * 100).toLocaleString(Qt.locale(), "f", 0) + "\u00a0%"
            }
        }
    }
    Component {
        id: failed
        ColumnLayout {
            spacing: 4
            RowLayout {
                spacing: 6
                SymbolIcon { name: "exclamationmark.triangle.fill"; color: Theme.orange; size: 14; Layout.alignment: Qt.AlignTop }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Couldn't load: ") + root.message
                    color: Theme.orange
                    font.pixelSize: Theme.fontSize(13)
                    wrapMode: Text.Wrap
                }
            }
            PillButton { text: qsTr("Try again"); onClicked: root.prepareRequested() }
        }
    }
    Component {
        id: loading
        RowLayout {
            spacing: 8
            BusyIndicator { running: true; implicitWidth: 16; implicitHeight: 16 }
            Text { text: qsTr("Loading the speech model…"); font.pixelSize: Theme.fontSize(11); color: Theme.secondaryText }
        }
    }
    Component {
        id: ready
        RowLayout {
            spacing: 6
            SymbolIcon { name: "checkmark.circle.fill"; color: Theme.green; size: 14 }
            Text { text: qsTr("Model ready"); color: Theme.green; font.pixelSize: Theme.fontSize(13) }
        }
    }
    Component {
        id: idle
        RowLayout {
            PillButton {
                text: root.installed ? qsTr("Load model") : qsTr("Download model")
                onClicked: root.prepareRequested()
            }
        }
    }
}
