pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Components
import Orvanta.Settings

ColumnLayout {
    id: page
    required property SettingsWindow settings
    readonly property DictationSettingsModel model: settings.dictation
    readonly property SpokenLanguages spoken: model.spoken
    spacing: 18
    readonly property bool windowShown: Window.window ? Window.window.visible : false

    // Microphones come and go while the window is open: look again every second and a half.
    Timer {
        interval: 1500
        repeat: true
        running: page.visible && page.windowShown
        onTriggered: page.model.refreshDevices()
    }

    SettingsSection {
        Layout.margins: 20
        Layout.bottomMargin: 0
        header: qsTr("Dictation")
        footer: qsTr("Hold the shortcut while you speak, then let go. Press Esc to cancel.")
        SettingsRow {
            id: microphoneRow
            label: qsTr("Microphone:")
            OptionPicker {
                Accessible.name: microphoneRow.spokenLabel
                objectName: "microphone"
                options: page.model.microphoneOptions
                current: page.model.microphoneUID
                onPicked: value => page.model.microphoneUID = value
            }
        }
    }

    SettingsSection {
        Layout.leftMargin: 20; Layout.rightMargin: 20
        header: qsTr("Languages you speak")
        footer: qsTr("For each fennik, Orvanta picks the most likely of these languages. Choose one to always use it.")
        Repeater {
            model: page.spoken.rows
            delegate: RowLayout {
                id: spokenRow
                required property string value
                required property string label
                Layout.fillWidth: true
                Label { text: spokenRow.label; Layout.fillWidth: true }
                ToolButton {
                    objectName: "remove-" + spokenRow.value
                    Accessible.name: qsTr("Remove %1").arg(spokenRow.label)
                    visible: page.spoken.rows.count >= 2
                    flat: true
                    background: Item {}
                    contentItem: SymbolIcon { name: "minus.circle.fill"; size: 16; color: Theme.secondaryText }
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Remove")
                    onClicked: page.spoken.remove(spokenRow.value)
                }
            }
        }
        Button {
            id: addButton
            objectName: "addLanguage"
            visible: page.spoken.addable.count > 0
            text: qsTr("Add a language")
            onClicked: addMenu.open()
            Menu {
                id: addMenu
                Repeater {
                    model: page.spoken.addable
                    delegate: MenuItem {
                        id: addable
                        required property string value
                        required property string label
                        text: addable.label
                        onTriggered: page.spoken.add(addable.value)
                    }
                }
            }
        }
        SettingsRow {
            id: lockRow
            label: qsTr("Dictate in:")
            OptionPicker {
                Accessible.name: lockRow.spokenLabel
                objectName: "lock"
                options: page.model.lockOptions
                current: page.model.lock
                onPicked: value => page.model.lock = value
            }
        }
    }

    SettingsSection {
        Layout.leftMargin: 20; Layout.rightMargin: 20
        header: qsTr("Speech model")
        footer: qsTr("A model downloads once the first time you pick it. After that, everything runs on this computer.")
        SettingsRow {
            id: modelRow
            label: qsTr("Model:")
            OptionPicker {
                Accessible.name: modelRow.spokenLabel
                objectName: "model"
                options: page.model.modelOptions
                current: page.model.model
                onPicked: value => page.model.model = value
            }
        }
        SettingsRow {
            id: speechDeviceRow
            visible: page.model.speechDeviceOffered
            label: qsTr("Run speech on:")
            OptionPicker {
                Accessible.name: speechDeviceRow.spokenLabel
                objectName: "speechDevice"
                options: page.model.speechDeviceOptions
                current: page.model.speechDevice
                onPicked: value => page.model.speechDevice = value
            }
        }
        ModelStatusView {
            objectName: "modelStatus"
            Layout.fillWidth: true
            transcription: page.settings.transcription
            selected: page.model.model
            installed: page.model.modelInstalled
        }
    }

    SettingsSection {
        Layout.leftMargin: 20; Layout.rightMargin: 20; Layout.bottomMargin: 20
        header: qsTr("Formatting")
        footer: qsTr("Removes filler words, fixes punctuation, and adds a title, all on this computer.")
                + (page.model.availabilityText.length > 0 ? "\n" + page.model.availabilityText : "")
        SettingsRow {
            id: formattingEnabledRow
            label: qsTr("Format with a local language model")
            Switch {
                Accessible.name: formattingEnabledRow.spokenLabel
                objectName: "formattingEnabled"
                checked: page.model.formattingEnabled
                onToggled: page.model.formattingEnabled = checked
            }
        }
        SettingsRow {
            id: formattingServerRow
            label: qsTr("Language model:")
            OptionPicker {
                Accessible.name: formattingServerRow.spokenLabel
                objectName: "formattingServer"
                options: page.model.formattingServerOptions
                current: page.model.formattingServer
                onPicked: value => page.model.formattingServer = value
            }
        }
        FormattingModelCard {
            objectName: "formattingModelCard"
            visible: page.model.formattingServer === "builtIn" && install !== null
            install: page.model.formattingModelInstall
            Layout.fillWidth: true
        }
        SettingsRow {
            id: formattingEndpointRow
            visible: page.model.formattingServer === "other"
            label: qsTr("Server:")
            TextField {
                Accessible.name: formattingEndpointRow.spokenLabel
                id: endpointField
                objectName: "formattingEndpoint"
                text: page.model.formattingEndpoint
                implicitWidth: 220
                // The typed text stays in the field while it is refused, so it can be corrected.
                onEditingFinished: page.model.formattingEndpoint = text
                Accessible.description: page.model.formattingEndpointError
            }
        }
        Label {
            objectName: "formattingEndpointError"
            visible: page.model.formattingEndpointError.length > 0
            text: page.model.formattingEndpointError
            color: Theme.red
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSize(12)
            horizontalAlignment: Text.AlignRight
            Layout.fillWidth: true
        }
        SettingsRow {
            id: formattingModelRow
            visible: page.model.formattingServer === "other"
            label: qsTr("Model name:")
            TextField {
                Accessible.name: formattingModelRow.spokenLabel
                objectName: "formattingModel"
                text: page.model.formattingModel
                implicitWidth: 220
                onEditingFinished: page.model.formattingModel = text
            }
        }
    }
}
