import QtQuick
import QtQuick.Controls.Basic
import Orvanta.Settings

// Records a key combination for a named global shortcut (the model stores it through the
// shortcut service). Click, then press the combination; Esc cancels, Backspace clears.
Button {
    id: recorder
    required property ShortcutRecorderModel model
    // What the shortcut is for, as a screen reader names the control; the keys are its description.
    property string label: ""
    Accessible.name: label
    Accessible.description: text
    objectName: "shortcutRecorder-" + model.name
    text: model.recording ? qsTr("Type a shortcut…") : (model.displayText.length > 0 ? model.displayText : qsTr("Record Shortcut"))
    checkable: false
    highlighted: model.recording
    implicitWidth: Math.max(150, implicitContentWidth + leftPadding + rightPadding)
    onClicked: {
        model.startRecording()
        forceActiveFocus()
    }
    onActiveFocusChanged: if (!activeFocus) model.cancel()
    Keys.onPressed: event => {
        if (model.recording) {
            event.accepted = model.keyPressed(event.key, event.modifiers)
        }
    }
}
