import QtQuick

// Shows the shared ModelStatusView when the components module provides it.
Loader {
    id: slot
    property var transcription: null
    property string selected: ""
    Component.onCompleted: setSource("qrc:/qt/qml/Orvanta/Components/qml/ModelStatusView.qml",
                                     { transcription: slot.transcription, selected: slot.selected })
    onSelectedChanged: if (item) item.selected = selected
}
