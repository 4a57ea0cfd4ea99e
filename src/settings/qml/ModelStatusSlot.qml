import QtQuick
import Orvanta.Components

// The shared ModelStatusView bound to the transcription service (null in tests: idle).
ModelStatusView {
    id: slot
    property var transcription: null
    property string selected: ""
    // TranscriptionService::StateKind in declaration order.
    readonly property var stateNames: ["idle", "downloading", "loading", "ready", "failed"]

    state: transcription ? (stateNames[transcription.stateKind] ?? "idle") : "idle"
    progress: transcription ? transcription.progress : 0
    message: transcription ? transcription.message : ""
    onPrepareRequested: if (transcription) transcription.prepare(selected)
}
