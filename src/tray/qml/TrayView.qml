pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Components
import Orvanta.Tray

// The tray window: header with status, update banner, capture hint, language lock, the five
// newest waiting notes and the footer. Everything it shows comes from the tray controller.
Item {
    id: root
    required property TrayController tray
    width: 340
    implicitWidth: 340
    implicitHeight: layout.implicitHeight + 28
    focus: true
    Keys.onEscapePressed: root.tray.hide()

    function colorFor(tint) {
        switch (tint) {
        case TrayController.Red: return Theme.red
        case TrayController.Blue: return Theme.blue
        case TrayController.Orange: return Theme.orange
        case TrayController.Green: return Theme.green
        default: return Theme.secondaryText
        }
    }
    function escaped(s) {
        return String(s).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    GlassBackground {
        anchors.fill: parent
        radius: 14
    }

    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        // Header
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AppBadge { size: 26 }
            Text { text: "Orvanta"; font.pixelSize: Theme.fontSize(14); font.weight: Font.DemiBold; color: Theme.primaryText }
            Item { Layout.fillWidth: true }
            Rectangle {
                id: chip
                objectName: "statusChip"
                Accessible.role: Accessible.StaticText
                Accessible.name: root.tray.statusText
                readonly property color tint: root.colorFor(root.tray.statusTint)
                radius: height / 2
                color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
                implicitWidth: chipRow.implicitWidth + 16
                implicitHeight: chipRow.implicitHeight + 6
                Behavior on implicitWidth { SpringAnimation { spring: 4; damping: 0.4 } }
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 5
                    Rectangle { width: 6; height: 6; radius: 3; color: chip.tint; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "statusText"
                        text: root.tray.statusText
                        font.pixelSize: Theme.fontSize(11)
                        font.weight: Font.Medium
                        color: chip.tint
                    }
                }
            }
        }

        // No tray on this desktop: the window stands in for the icon, and says how to get one.
        RowLayout {
            objectName: "trayMissingNote"
            visible: root.tray.trayMissing
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            spacing: 8
            SymbolIcon { name: "info.circle"; color: Theme.secondaryText; size: 15; Layout.alignment: Qt.AlignTop }
            Text {
                objectName: "trayMissingText"
                Layout.fillWidth: true
                text: qsTr("This desktop shows no tray icons, so Orvanta stays in this window. On GNOME, the AppIndicator extension adds the tray. Closed, the window comes back when you start Orvanta again.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSize(12)
                color: Theme.secondaryText
            }
        }

        // Update banner: nothing at all when no update waits.
        RowLayout {
            objectName: "updateBanner"
            visible: root.tray.pendingVersion.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            spacing: 8
            SymbolIcon { name: "arrow.down.circle.fill"; color: Theme.accent; size: 16 }
            Text {
                Layout.fillWidth: true
                text: qsTr("Version %1 is available").arg(root.tray.pendingVersion)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSize(13)
                color: Theme.primaryText
            }
            PillButton {
                objectName: "updateButton"
                prominent: true
                text: qsTr("Update…")
                onClicked: root.tray.startUpdate()
            }
        }

        // Notes that do not reach the disk: said until a save works again.
        RowLayout {
            objectName: "storeProblemRow"
            visible: root.tray.storeProblem.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            spacing: 8
            SymbolIcon { name: "exclamationmark.triangle"; color: Theme.orange; size: 15; Layout.alignment: Qt.AlignTop }
            Text {
                objectName: "storeProblem"
                Layout.fillWidth: true
                text: root.tray.storeProblem
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.orange
            }
        }

        // Capture hint
        Item {
            objectName: "captureHint"
            Layout.fillWidth: true
            implicitHeight: hintColumn.implicitHeight + 24
            Canvas {
                id: dashes
                anchors.fill: parent
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = Qt.alpha(Theme.secondaryText, 0.35)
                    ctx.lineWidth = 1
                    ctx.setLineDash([4, 3])
                    ctx.beginPath()
                    ctx.roundedRect(0.5, 0.5, width - 1, height - 1, 12, 12)
                    ctx.stroke()
                }
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
                Connections {
                    target: Theme
                    function onSecondaryTextChanged() { dashes.requestPaint() }
                }
            }
            ColumnLayout {
                id: hintColumn
                anchors.centerIn: parent
                width: parent.width - 24
                spacing: 6
                readonly property bool failed: root.tray.modelState === ModelState.Failed
                // No model to dictate with, or one on its way: the hint gives way to the model.
                readonly property bool downloading: root.tray.modelState === ModelState.Downloading
                                                    || trayModelStatus.converting
                readonly property bool noHint: root.tray.needsModel || downloading

                Row {
                    visible: hintColumn.failed
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 6
                    Accessible.role: Accessible.StaticText
                    Accessible.name: failedText.text
                    SymbolIcon { name: "exclamationmark.triangle"; color: Theme.orange; size: 15; anchors.verticalCenter: parent.verticalCenter }
                    Text { id: failedText; text: qsTr("The speech model couldn't load"); color: Theme.orange; font.pixelSize: Theme.fontSize(13) }
                }
                Text {
                    objectName: "needsModel"
                    visible: root.tray.needsModel
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.fontSize(13)
                    color: Theme.primaryText
                    text: qsTr("Dictation needs a speech model. Download one, or use a model file you already have.")
                }
                Row {
                    visible: hintColumn.failed
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 8
                    PillButton {
                        objectName: "tryAgain"
                        text: qsTr("Try again")
                        onClicked: root.tray.retryModel()
                    }
                    ModelFileButton { transcription: root.tray.transcription; selected: root.tray.selectedModel }
                }
                ModelStatusView {
                    id: trayModelStatus
                    objectName: "trayModelStatus"
                    visible: !hintColumn.failed && hintColumn.noHint
                    Layout.fillWidth: true
                    transcription: root.tray.transcription
                    selected: root.tray.selectedModel
                    installed: root.tray.selectedModelInstalled
                }
                SymbolIcon {
                    id: micIcon
                    visible: !hintColumn.noHint
                    Layout.alignment: Qt.AlignHCenter
                    name: "mic"
                    color: Theme.accent
                    size: 18
                    SequentialAnimation on opacity {
                        running: root.tray.modelState === ModelState.Loading
                        loops: Animation.Infinite
                        onRunningChanged: if (!running) micIcon.opacity = 1
                        NumberAnimation { to: 0.4; duration: 700 }
                        NumberAnimation { to: 1; duration: 700 }
                    }
                }
                Text {
                    objectName: "captureText"
                    // The plain sentence, without the markup that colours the shortcut.
                    Accessible.name: qsTr("Hold %1 anywhere to capture a fennik").arg(root.tray.captureShortcutText)
                    visible: !hintColumn.noHint
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    font.pixelSize: Theme.fontSize(13)
                    color: Theme.primaryText
                    text: qsTr("Hold %1 anywhere to capture a fennik").arg(
                              "<b><font color=\"" + Theme.accent + "\">" + root.escaped(root.tray.captureShortcutText) + "</font></b>")
                }
                // A shortcut that cannot work says so here, not only in the icon's tooltip.
                Text {
                    objectName: "shortcutProblem"
                    visible: root.tray.shortcutProblem.length > 0
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.fontSize(12)
                    color: Theme.orange
                    text: root.tray.shortcutProblem
                }
                DesktopBindingsBox {
                    Layout.fillWidth: true
                    bindings: root.tray.desktopBindings
                }
            }
        }

        LanguageLockPicker {
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            onOpenSettingsRequested: root.tray.openSettings()
        }

        // Notes
        Text {
            objectName: "emptyNotes"
            visible: root.tray.pendingCount === 0
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("No fenniks waiting. Your next idea will show up here.")
            font.pixelSize: Theme.fontSize(13)
            color: Theme.secondaryText
        }
        ColumnLayout {
            visible: root.tray.pendingCount > 0
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "waitingCaption"
                Layout.leftMargin: 6
                Layout.bottomMargin: 2
                text: qsTr("Waiting · %n", "", root.tray.pendingCount)
                font.pixelSize: Theme.fontSize(11)
                color: Theme.secondaryText
            }
            Repeater {
                objectName: "noteRows"
                model: root.tray.recentNotes
                delegate: MenuNoteRow {
                    Layout.fillWidth: true
                }
            }
        }

        // Footer
        Item {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 10
            Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: Theme.separator }
            RowLayout {
                id: footer
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: 4
                AbstractButton {
                    id: openNotes
                    objectName: "openNotes"
                    text: qsTr("Open notes")
                    Accessible.description: root.tray.openPanelShortcutText
                    Layout.leftMargin: 6
                    hoverEnabled: true
                    implicitWidth: implicitContentWidth
                    implicitHeight: 24
                    onClicked: root.tray.openNotes()
                    background: Rectangle {
                        radius: 6
                        color: "transparent"
                        border.width: openNotes.visualFocus ? 2 : 0
                        border.color: Theme.accent
                    }
                    contentItem: Row {
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: openNotes.text
                            font.pixelSize: Theme.fontSize(13)
                            color: openNotes.hovered ? Theme.accent : Theme.primaryText
                        }
                        KeyCap { anchors.verticalCenter: parent.verticalCenter; text: root.tray.openPanelShortcutText }
                    }
                }
                Item { Layout.fillWidth: true }
                IconButton { symbol: "gearshape"; help: qsTr("Settings"); onClicked: root.tray.openSettings() }
                IconButton { symbol: "power"; help: qsTr("Quit Orvanta"); onClicked: root.tray.quit() }
            }
        }
    }

    component IconButton: AbstractButton {
        id: iconButton
        property string symbol
        property string help
        text: help
        implicitWidth: 28
        implicitHeight: 24
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: help
        background: Rectangle {
            radius: 7
            color: iconButton.hovered ? Theme.tertiaryFill : "transparent"
            border.width: iconButton.visualFocus ? 2 : 0
            border.color: Theme.accent
        }
        contentItem: Item {
            SymbolIcon { anchors.centerIn: parent; name: iconButton.symbol; size: 15; color: Theme.secondaryText }
        }
    }

    component MenuNoteRow: AbstractButton {
        id: noteRow
        required property var modelData
        readonly property bool justCopied: root.tray.justCopied.indexOf(modelData.noteId) >= 0
        objectName: "noteRow"
        hoverEnabled: true
        text: modelData.title
        Accessible.description: (justCopied ? qsTr("Copied") : modelData.relativeTime) + ". " + modelData.line
        leftPadding: 10
        rightPadding: 10
        topPadding: 8
        bottomPadding: 8
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        ToolTip.visible: hovered
        ToolTip.delay: 800
        ToolTip.text: qsTr("Click to copy")
        onClicked: root.tray.copy(modelData.noteId)

        background: Rectangle {
            radius: 10
            color: noteRow.hovered ? Theme.tertiaryFill : "transparent"
            border.width: noteRow.visualFocus ? 2 : 0
            border.color: Theme.accent
            Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
        }
        contentItem: ColumnLayout {
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: noteRow.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: Theme.fontSize(13)
                    font.weight: Font.Medium
                    color: Theme.primaryText
                }
                Row {
                    objectName: "copiedMark"
                    visible: noteRow.justCopied
                    spacing: 3
                    scale: visible ? 1 : 0.8
                    opacity: visible ? 1 : 0
                    Behavior on scale { SpringAnimation { spring: 4; damping: 0.45 } }
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                    SymbolIcon { name: "checkmark"; color: Theme.green; size: 11; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: qsTr("Copied"); font.pixelSize: Theme.fontSize(11); color: Theme.green }
                }
                SymbolIcon {
                    visible: !noteRow.justCopied && noteRow.hovered
                    name: "doc.on.doc"
                    size: 12
                    color: Theme.secondaryText
                }
                Text {
                    visible: !noteRow.justCopied && !noteRow.hovered
                    text: noteRow.modelData.relativeTime
                    font.pixelSize: Theme.fontSize(11)
                    color: Theme.secondaryText
                }
            }
            Text {
                Layout.fillWidth: true
                text: noteRow.modelData.line
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: Theme.fontSize(12)
                color: Theme.secondaryText
            }
        }
    }
}
