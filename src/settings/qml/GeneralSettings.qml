import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Components
import Orvanta.Settings

ColumnLayout {
    id: page
    required property SettingsWindow settings
    readonly property var model: settings.general
    readonly property var updates: settings.updates
    // Why the update controls are off; said under them, not only by greying them.
    readonly property string updatesOffText: updates ? model.updatesOffText(updates.hasUpdater) : ""
    spacing: 18

    SettingsSection {
        Layout.margins: 20
        Layout.bottomMargin: 0
        SettingsRow {
            label: qsTr("Open Orvanta at login")
            Switch {
                Accessible.name: parent.parent.spokenLabel // the row's label
                objectName: "launchAtLogin"
                checked: page.model.launchAtLogin
                onToggled: page.model.launchAtLogin = checked
            }
        }
        SettingsRow {
            label: qsTr("Paste after copying")
            Switch {
                Accessible.name: parent.parent.spokenLabel // the row's label
                objectName: "pasteAfterCopying"
                checked: page.model.pasteAfterCopying
                onToggled: page.model.pasteAfterCopying = checked
            }
        }
        Button {
            objectName: "showWelcomeGuide"
            text: qsTr("Show welcome guide…")
            onClicked: page.model.showWelcomeGuide()
        }
    }

    SettingsSection {
        Layout.leftMargin: 20; Layout.rightMargin: 20
        SettingsRow {
            label: qsTr("Language:")
            OptionPicker {
                Accessible.name: parent.parent.spokenLabel // the row's label
                objectName: "interfaceLanguage"
                options: page.model.languageOptions.map(o => o.value === "" ? { value: "", label: qsTr("Same as system") } : o)
                current: page.model.language
                onPicked: value => page.model.language = value
            }
        }
        RowLayout {
            objectName: "addedToDictation"
            visible: page.model.addedToDictationText.length > 0
            spacing: 6
            Layout.fillWidth: true
            SymbolIcon { name: "mic.badge.plus"; size: 14; color: Theme.secondaryText; Layout.alignment: Qt.AlignTop }
            Label {
                text: page.model.addedToDictationText
                color: palette.placeholderText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        SettingsRow {
            objectName: "restartRow"
            visible: page.model.showRestart
            label: qsTr("Restart to apply the new language.")
            Button { text: qsTr("Restart now"); onClicked: page.model.restart() }
        }
    }

    SettingsSection {
        Layout.leftMargin: 20; Layout.rightMargin: 20
        header: qsTr("Shortcuts")
        SettingsRow {
            label: qsTr("Capture a fennik (hold):")
            ShortcutRecorder { model: page.settings.dictationShortcut; label: parent.parent.spokenLabel }
        }
        SettingsRow {
            label: qsTr("Open your fenniks:")
            ShortcutRecorder { model: page.settings.openPanelShortcut; label: parent.parent.spokenLabel }
        }
        // Where the desktop gives no global shortcuts: its own keys, bound in one click.
        DesktopBindingsBox {
            Layout.fillWidth: true
            bindings: page.settings.desktopBindings
        }
    }

    SettingsSection {
        Layout.leftMargin: 20; Layout.rightMargin: 20; Layout.bottomMargin: 20
        header: qsTr("Updates")
        SettingsRow {
            label: qsTr("Check for updates automatically")
            Switch {
                Accessible.name: parent.parent.spokenLabel // the row's label
                objectName: "automaticChecks"
                Accessible.description: page.updatesOffText
                checked: page.updates ? page.updates.automaticChecks : false
                enabled: page.updates && page.updates.hasUpdater
                onToggled: page.updates.automaticChecks = checked
            }
        }
        SettingsRow {
            label: qsTr("Download and install updates automatically")
            Switch {
                Accessible.name: parent.parent.spokenLabel // the row's label
                objectName: "automaticDownloads"
                Accessible.description: page.updatesOffText
                checked: page.updates ? page.updates.automaticDownloads : false
                enabled: page.updates ? page.updates.automaticChecks : false
                onToggled: page.updates.automaticDownloads = checked
            }
        }
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                // A layout grows only as far as a child that may fill.
                Label { text: qsTr("Version ") + (page.updates ? page.updates.appVersion : "?"); Layout.fillWidth: true }
                Label {
                    readonly property string lastText: page.updates ? page.model.lastCheckedText(page.updates.lastCheck) : ""
                    visible: lastText.length > 0
                    text: lastText
                    color: palette.placeholderText
                    font.pixelSize: Theme.fontSize(12)
                    Layout.fillWidth: true
                }
            }
            Button {
                objectName: "checkNow"
                Accessible.description: page.updatesOffText
                text: qsTr("Check Now")
                enabled: page.updates ? page.updates.canCheckForUpdates : false
                onClicked: page.updates.checkForUpdates()
            }
        }
        Label {
            objectName: "updatesOff"
            visible: page.updatesOffText.length > 0
            text: page.updatesOffText
            color: palette.placeholderText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSize(12)
            Layout.fillWidth: true
        }
    }
}
