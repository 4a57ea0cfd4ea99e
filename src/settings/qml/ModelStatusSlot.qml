import QtQuick
import Orvanta.Components

// The shared ModelStatusView bound to the transcription service (null in tests: idle).
ModelStatusView {
    id: slot
    property var transcription: null
    property string selected: ""
    modelState: transcription ? transcription.stateKind : ModelState.Idle
    progress: transcription ? transcription.progress : 0
    message: transcription ? transcription.message : ""
    onPrepareRequested: if (transcription) transcription.prepare(selected)
}
