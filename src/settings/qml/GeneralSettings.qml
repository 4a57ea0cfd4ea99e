import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Components
import Orvanta.Settings

ColumnLayout {
    id: page
    required property SettingsWindow settings
    readonly property GeneralSettingsModel model: settings.general
    readonly property var updates: settings.updates
    // Why the update controls are off; said under them, not only by greying them.
    readonly property string updatesOffText: updates ? model.updatesOffText(updates.hasUpdater) : ""
    spacing: 18

    SettingsSection {
        Layout.margins: 20
        Layout.bottomMargin: 0
        SettingsRow {
            id: launchAtLoginRow
            label: qsTr("Open Orvanta at login")
            Switch {
                Accessible.name: launchAtLoginRow.spokenLabel
                objectName: "launchAtLogin"
                checked: page.model.launchAtLogin
                onToggled: page.model.launchAtLogin = checked
            }
        }
        SettingsRow {
            id: pasteAfterCopyingRow
            label: qsTr("Paste after copying")
            Switch {
                Accessible.name: pasteAfterCopyingRow.spokenLabel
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
            id: interfaceLanguageRow
            label: qsTr("Language:")
            OptionPicker {
                Accessible.name: interfaceLanguageRow.spokenLabel
                objectName: "interfaceLanguage"
                options: page.model.languageOptions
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
            id: dictationShortcutRow
            label: qsTr("Capture a fennik (hold):")
            ShortcutRecorder { model: page.settings.dictationShortcut; label: dictationShortcutRow.spokenLabel }
        }
        SettingsRow {
            id: openPanelShortcutRow
            label: qsTr("Open your fenniks:")
            ShortcutRecorder { model: page.settings.openPanelShortcut; label: openPanelShortcutRow.spokenLabel }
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
            id: automaticChecksRow
            label: qsTr("Check for updates automatically")
            Switch {
                Accessible.name: automaticChecksRow.spokenLabel
                objectName: "automaticChecks"
                Accessible.description: page.updatesOffText
                checked: page.updates ? page.updates.automaticChecks : false
                enabled: page.updates && page.updates.hasUpdater
                onToggled: page.updates.automaticChecks = checked
            }
        }
        SettingsRow {
            id: automaticDownloadsRow
            label: qsTr("Download and install updates automatically")
            Switch {
                Accessible.name: automaticDownloadsRow.spokenLabel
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
                Label { text: qsTr("Version %1").arg(page.updates ? page.updates.appVersion : "?"); Layout.fillWidth: true }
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
