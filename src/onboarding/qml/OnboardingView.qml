import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Settings
import Orvanta.Components
import Orvanta.Onboarding

// The first-run guide: a sidebar of five steps and the step's content with its navigation row.
Window {
    id: window
    required property OnboardingModel guide
    property var transcription: null
    width: 700
    height: 500
    color: palette.window

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // Sidebar
        Rectangle {
            Layout.preferredWidth: 200
            Layout.fillHeight: true
            color: Qt.alpha(palette.text, 0.04)
            ColumnLayout {
                anchors.fill: parent
                anchors.leftMargin: 12; anchors.rightMargin: 12
                anchors.topMargin: 52; anchors.bottomMargin: 22
                spacing: 4
                RowLayout {
                    spacing: 8
                    Layout.leftMargin: 10
                    Layout.bottomMargin: 8
                    AppBadge { size: 22 }
                    Label { text: "Orvanta"; font.pixelSize: Theme.fontSize(12); font.weight: Font.Medium; color: palette.placeholderText }
                }
                Repeater {
                    model: window.guide.stepTitles
                    // Tab buttons, so that a screen reader calls them page tabs and says which is current.
                    // (The file is not bound, for its Loader's sake: qmllint cannot check the guide's id here.)
                    // qmllint disable unqualified
                    delegate: TabButton {
                        id: row
                        required property int index
                        required property string modelData
                        objectName: "sidebar-" + index
                        text: modelData
                        autoExclusive: false
                        checked: current
                        readonly property bool current: window.guide.step === index
                        // (Read through visited, so that the binding follows it.)
                        readonly property bool visited: window.guide.visited.length > 0 && window.guide.isVisited(index)
                        // A visited model step stays open until a model is ready.
                        readonly property bool done: window.guide.marks[index] === OnboardingModel.Done
                        readonly property string mark: current ? "current" : (done ? "visited" : "plain")
                        Layout.fillWidth: true
                        leftPadding: 10; rightPadding: 10; topPadding: 7; bottomPadding: 7
                        onClicked: {
                            window.guide.step = index
                            checked = Qt.binding(() => row.current)
                        }
                        background: Rectangle {
                            radius: 8
                            color: row.current ? Qt.alpha(palette.text, 0.08) : "transparent"
                            border.width: row.visualFocus ? 2 : 0
                            border.color: Theme.accent
                        }
                        contentItem: RowLayout {
                            spacing: 9
                            Item {
                                implicitWidth: 16
                                implicitHeight: 16
                                SymbolIcon {
                                    anchors.centerIn: parent
                                    size: 14
                                    name: row.current ? "circle.inset.filled" : (row.done ? "checkmark.circle.fill" : "circle")
                                    color: row.current ? Theme.accent : (row.done ? Theme.green : Theme.tertiaryText)
                                }
                            }
                            Label {
                                text: row.modelData
                                font.pixelSize: Theme.fontSize(13)
                                font.weight: row.current ? Font.DemiBold : Font.Normal
                                color: row.current || row.visited ? palette.text : palette.placeholderText
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
                // qmllint enable unqualified
                Item { Layout.fillHeight: true }
            }
        }

        // Step area
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 36; Layout.rightMargin: 36
            Layout.topMargin: 48; Layout.bottomMargin: 24
            spacing: 0

            Item {
                id: stepArea
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                Loader {
                    id: content
                    width: parent.width
                    height: parent.height
                    sourceComponent: {
                        switch (window.guide.step) {
                        case OnboardingModel.Permissions: return permissionsStep
                        case OnboardingModel.Languages: return languagesStep
                        case OnboardingModel.Model: return modelStep
                        case OnboardingModel.TryIt: return tryItStep
                        default: return welcomeStep
                        }
                    }
                    onLoaded: { x = 16; opacity = 0; slideIn.restart() }
                }
                ParallelAnimation {
                    id: slideIn
                    SpringAnimation { target: content; property: "x"; to: 0; spring: 3; damping: 0.85 }
                    NumberAnimation { target: content; property: "opacity"; to: 1; duration: 250 }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "back"
                    visible: window.guide.step !== OnboardingModel.Welcome
                    text: qsTr("Back")
                    onClicked: window.guide.back()
                }
                Button {
                    objectName: "primary"
                    highlighted: true
                    text: window.guide.primaryTitle
                    onClicked: window.guide.primary()
                }
            }
        }
    }
    Shortcut { sequences: ["Return", "Enter"]; onActivated: window.guide.primary() }

    // The rows below are unbound components: this Qt's Loader cannot create bound ones
    // (ComponentBehavior: Bound), so qmllint cannot tell their ids of this file apart.
    // qmllint disable unqualified
    component StepHeader: ColumnLayout {
        property string title
        property string subtitle
        spacing: 6
        Layout.fillWidth: true
        Layout.bottomMargin: 22
        Label { text: parent.title; font.pixelSize: Theme.fontSize(24); font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Label { text: parent.subtitle; font.pixelSize: Theme.fontSize(14); color: palette.placeholderText; wrapMode: Text.Wrap; Layout.fillWidth: true }
    }

    Component {
        id: welcomeStep
        ColumnLayout {
            spacing: 0
            SymbolIcon { name: "sparkles"; size: 42; color: Theme.accent; Layout.bottomMargin: 10 }
            StepHeader {
                title: qsTr("Capture ideas the moment they come")
                subtitle: qsTr("Speak a thought without leaving what you're doing, then paste it later wherever you type.")
            }
            Repeater {
                model: [
                    { symbol: "mic", text: qsTr("Hold a shortcut and speak, from any app") },
                    { symbol: "text.badge.checkmark", text: qsTr("Get a clean note with a title, formatted on this computer") },
                    { symbol: "doc.on.clipboard", text: qsTr("Copy it in one keystroke, then paste it wherever you type") },
                    { symbol: "lock", text: qsTr("Private by design: your voice never leaves this computer") }
                ]
                delegate: RowLayout {
                    id: point
                    required property var modelData
                    spacing: 0
                    Layout.bottomMargin: 12
                    Item {
                        implicitWidth: 22
                        implicitHeight: 18
                        Layout.alignment: Qt.AlignTop
                        SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: point.modelData.symbol; size: 15; color: Theme.accent }
                    }
                    Label { text: point.modelData.text; font.pixelSize: Theme.fontSize(14); wrapMode: Text.Wrap; Layout.fillWidth: true }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: permissionsStep
        ColumnLayout {
            StepHeader {
                title: qsTr("One quick permission")
                subtitle: qsTr("Your voice and your fenniks stay on this computer.")
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: micRow.implicitHeight + 28
                radius: 14
                color: Qt.alpha(palette.text, 0.03)
                border.color: Qt.alpha(palette.text, 0.15)
                border.width: 0.5
                RowLayout {
                    id: micRow
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 10
                    Item {
                        implicitWidth: 26
                        implicitHeight: 18
                        SymbolIcon { anchors.centerIn: parent; name: "mic"; size: 18; color: Theme.accent }
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label { text: qsTr("Microphone"); font.pixelSize: Theme.fontSize(13); font.weight: Font.DemiBold }
                        Label { text: qsTr("Only while you hold the shortcut. Audio is never saved."); font.pixelSize: Theme.fontSize(12); color: palette.placeholderText; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    }
                    RowLayout {
                        objectName: "microphoneAllowed"
                        visible: window.guide.microphoneAccess === MicrophonePermission.Authorized
                        spacing: 4
                        SymbolIcon { name: "checkmark.circle.fill"; size: 12; color: Theme.green }
                        Label { text: qsTr("Allowed"); color: Theme.green; font.pixelSize: Theme.fontSize(12); font.weight: Font.Medium }
                    }
                    Button {
                        objectName: "microphoneAllow"
                        visible: window.guide.microphoneAccess === MicrophonePermission.NotDetermined
                        text: qsTr("Allow")
                        onClicked: window.guide.allowMicrophone()
                    }
                    Button {
                        objectName: "microphoneOpenSettings"
                        visible: window.guide.microphoneAccess === MicrophonePermission.Denied
                             || window.guide.microphoneAccess === MicrophonePermission.Restricted
                        text: qsTr("Open Settings")
                        onClicked: window.guide.openMicrophoneSettings()
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: languagesStep
        ColumnLayout {
            StepHeader {
                title: qsTr("Which languages do you speak?")
                subtitle: qsTr("Pick every language you might dictate in. Each fennik is written in the language you speak, among these.")
            }
            LanguageChipGrid { spoken: window.guide.spoken; Layout.fillWidth: true }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: modelStep
        ColumnLayout {
            spacing: 10
            StepHeader {
                title: qsTr("Download the speech model")
                subtitle: qsTr("Transcription runs on this computer with Whisper. The model downloads once.")
            }
            Repeater {
                model: window.guide.modelCards
                delegate: RadioButton {
                    id: card
                    required property string value
                    required property string label
                    required property string detail
                    required property string badge
                    objectName: "modelCard-" + value
                    readonly property bool selected: window.guide.selectedModel === value
                    text: label
                    autoExclusive: false
                    checked: selected
                    indicator: null
                    Accessible.description: detail
                    Layout.fillWidth: true
                    padding: 14
                    onClicked: {
                        window.guide.selectedModel = value
                        checked = Qt.binding(() => card.selected)
                    }
                    background: Rectangle {
                        radius: 12
                        color: Qt.alpha(palette.text, 0.03)
                        border.color: card.selected || card.visualFocus ? palette.highlight : Qt.alpha(palette.text, 0.15)
                        border.width: card.visualFocus ? 2.5 : (card.selected ? 1.5 : 0.5)
                    }
                    contentItem: RowLayout {
                        spacing: 10
                        SymbolIcon {
                            name: card.selected ? "checkmark.circle.fill" : "circle"
                            size: 16
                            color: card.selected ? Theme.accent : Theme.tertiaryText
                        }
                        // Filling the card keeps both cards' texts at one x, after the mark.
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            RowLayout {
                                Layout.fillWidth: true
                                Label { objectName: "cardTitle"; text: card.label; font.pixelSize: Theme.fontSize(14); font.weight: Font.DemiBold }
                                Label {
                                    visible: card.badge.length > 0
                                    text: card.badge
                                    font.pixelSize: Theme.fontSize(10); font.weight: Font.DemiBold
                                    color: Theme.accent
                                    leftPadding: 6; rightPadding: 6; topPadding: 2; bottomPadding: 2
                                    background: Rectangle { radius: height / 2; color: Qt.alpha(Theme.accent, 0.12) }
                                }
                                Item { Layout.fillWidth: true }
                            }
                            Label { objectName: "cardDetail"; text: card.detail; font.pixelSize: Theme.fontSize(12); color: palette.placeholderText; Layout.fillWidth: true }
                        }
                    }
                }
            }
            Label {
                objectName: "recommendationReason"
                text: window.guide.recommendationReason
                wrapMode: Text.WordWrap
                font.pixelSize: Theme.fontSize(12)
                color: palette.placeholderText
                Layout.fillWidth: true
            }
            ModelStatusView {
                objectName: "modelStatus"
                Layout.maximumWidth: 380
                Layout.fillWidth: true
                transcription: window.transcription
                selected: window.guide.selectedModel
                installed: window.guide.selectedModelInstalled
            }
            Label {
                visible: window.transcription !== null && window.transcription.stateKind === ModelState.Downloading
                text: qsTr("You can continue. The download keeps going in the background.")
                font.pixelSize: Theme.fontSize(12)
                color: palette.placeholderText
            }
            // Formatting stays off until its model is installed; the card says what it takes.
            Label {
                visible: window.guide.formattingModelInstall !== null
                text: qsTr("Formatting notes (optional)")
                font.pixelSize: Theme.fontSize(13); font.weight: Font.DemiBold
                Layout.topMargin: 6
            }
            FormattingModelCard {
                objectName: "formattingModelCard"
                install: window.guide.formattingModelInstall
                Layout.maximumWidth: 380
                Layout.fillWidth: true
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: tryItStep
        ColumnLayout {
            spacing: 10
            StepHeader { title: qsTr("Try it"); subtitle: window.guide.tryItSubtitle }
            // Without a ready model a dictation cannot work: until a try shows, say so in place of
            // the try's status, and offer the ways to get one.
            Rectangle {
                id: needsModelCard
                objectName: "needsModel"
                visible: !window.guide.modelReady && window.guide.tryItState === OnboardingModel.Waiting
                Layout.fillWidth: true
                Layout.minimumHeight: 84
                implicitHeight: Math.max(84, needsModelColumn.implicitHeight + 24)
                radius: 12
                color: Qt.alpha(Theme.orange, 0.08)
                border.color: Qt.alpha(Theme.orange, 0.4)
                border.width: 0.5
                ColumnLayout {
                    id: needsModelColumn
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    RowLayout {
                        spacing: 6
                        Layout.fillWidth: true
                        SymbolIcon { name: "exclamationmark.triangle"; size: 14; color: Theme.orange; Layout.alignment: Qt.AlignTop }
                        Label {
                            objectName: "needsModelText"
                            // Idle or failed: nothing is coming unless the user acts.
                            readonly property bool nothingComing: tryItModel.modelState === ModelState.Idle || tryItModel.modelState === ModelState.Failed
                            text: nothingComing ? qsTr("Dictation needs a speech model. Download one, or use a model file you already have.")
                                                : qsTr("Dictation works once the speech model is ready.")
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                    ModelStatusView {
                        id: tryItModel
                        objectName: "tryItModelStatus"
                        Layout.fillWidth: true
                        transcription: window.transcription
                        selected: window.guide.selectedModel
                        installed: window.guide.selectedModelInstalled
                    }
                }
            }
            Rectangle {
                visible: !needsModelCard.visible
                Layout.fillWidth: true
                Layout.minimumHeight: 84
                implicitHeight: Math.max(84, status.implicitHeight + 24)
                radius: 12
                color: Qt.alpha(palette.text, 0.03)
                border.color: Qt.alpha(palette.text, 0.15)
                border.width: 0.5
                ColumnLayout {
                    id: status
                    objectName: "tryItStatus"
                    readonly property int state: window.guide.tryItState
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 4
                    RowLayout {
                        objectName: "tryItWaiting"
                        visible: status.state === OnboardingModel.Waiting
                        SymbolIcon { name: "waveform"; size: 16; color: Theme.accent }
                        Label { text: qsTr("Waiting for your voice…") }
                    }
                    RowLayout {
                        objectName: "tryItProcessing"
                        visible: status.state === OnboardingModel.Processing
                        BusyIndicator { running: visible; implicitWidth: 18; implicitHeight: 18 }
                        Label { text: window.guide.tryItTitle }
                    }
                    RowLayout {
                        objectName: "tryItSaved"
                        visible: status.state === OnboardingModel.Saved
                        spacing: 4
                        SymbolIcon { name: "sparkles"; size: 12; color: palette.text }
                        Label { text: qsTr("Your first fennik"); font.pixelSize: Theme.fontSize(11); font.weight: Font.DemiBold }
                    }
                    Label { visible: status.state === OnboardingModel.Saved; text: window.guide.tryItTitle; font.pixelSize: Theme.fontSize(15); font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    Label { visible: status.state === OnboardingModel.Saved; text: window.guide.tryItText; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight; Layout.fillWidth: true }
                    RowLayout {
                        objectName: "tryItFailed"
                        visible: status.state === OnboardingModel.Failed
                        spacing: 6
                        SymbolIcon { name: "exclamationmark.triangle"; size: 14; color: Theme.orange }
                        Label { text: qsTr("That didn't work. Try again."); color: Theme.orange }
                    }
                }
            }
            RowLayout {
                Label { id: captureLabel; text: qsTr("Capture a fennik (hold):"); Layout.fillWidth: true }
                ShortcutRecorder { model: window.guide.dictationShortcut; label: captureLabel.text.replace(/\s*:\s*$/, "") }
            }
            RowLayout {
                Label { id: openLabel; text: qsTr("Open your fenniks:"); Layout.fillWidth: true }
                ShortcutRecorder { model: window.guide.openPanelShortcut; label: openLabel.text.replace(/\s*:\s*$/, "") }
            }
            RowLayout {
                Label { id: loginLabel; text: qsTr("Open Orvanta at login"); Layout.fillWidth: true }
                Switch {
                    objectName: "guideLaunchAtLogin"
                    Accessible.name: loginLabel.text
                    checked: window.guide.launchAtLogin
                    onToggled: window.guide.launchAtLogin = checked
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
