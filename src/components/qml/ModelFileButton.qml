import QtQuick
import QtQuick.Dialogs
import Orvanta.Components

// "Use a file…": the desktop's file chooser for a model the user already has (a whisper.cpp
// file, or the config.json of a model folder in the hub's layout), imported as the chosen model.
PillButton {
    id: button
    property var transcription: null
    property string selected: ""

    // What choosing a file does; the dialog only supplies the URL.
    function importFrom(url) {
        const path = ModelFiles.importPath(url)
        if (button.transcription && path.length > 0)
            button.transcription.importModel(button.selected, path)
    }

    objectName: "useModelFile"
    text: qsTr("Use a file…")
    Accessible.description: qsTr("A whisper.cpp model file, or the config.json of a downloaded model folder")
    onClicked: chooser.open()

    FileDialog {
        id: chooser
        title: qsTr("Choose a speech model")
        nameFilters: [qsTr("Speech models (*.bin config.json *.safetensors)"), qsTr("All files (*)")]
        onAccepted: button.importFrom(selectedFile)
    }
}
