pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvanta.Components
import Orvanta.Retrieval

// The retrieval panel's content: search bar, the list beside a preview, the footer.
// Keys (arrows, Escape, Ctrl+C, Ctrl+Backspace) are the controller's; this view only follows
// the model, writes the search text and the clicked selection, and reports double clicks.
Item {
    id: root
    required property RetrievalModel notes
    required property RetrievalPanelController panel
    width: 720
    height: 440

    property bool appeared: false
    // What a screen reader says of the selection: the search field keeps the keyboard, so the
    // selected note is its description, read on opening and whenever the arrows move it.
    readonly property string fieldDescription: content.state === 2 ? selectionSummary
        : (content.state === 0 ? emptyNotes.title + ". " + emptyNotes.message : noResults.title + ". " + noResults.message)
    readonly property string selectionSummary: {
        const n = root.notes.selectedNote
        if (n.noteId === undefined || list.count === 0)
            return ""
        return qsTr("Selected: %1, %2. %3 of %4.").arg(n.title).arg(n.details)
                   .arg(root.notes.selectedRow + 1).arg(list.count)
    }

    // The opening effect: focus the search, pop in from 96 % with a fade.
    function replayOpening() {
        searchField.forceActiveFocus()
        pop.snap()
        pop.target = 0
        pop.snap()
        pop.target = 1
        fade.restart()
    }
    Connections {
        target: root.notes
        function onOpenCountChanged() { root.replayOpening() }
    }
    Component.onCompleted: replayOpening()

    SpringCurve { id: pop; response: 0.3; dampingFraction: 0.75; target: 1 }
    NumberAnimation { id: fade; target: column; property: "opacity"; from: 0; to: 1; duration: 150 }

    Item {
        id: column
        anchors.fill: parent
        scale: 0.96 + 0.04 * pop.value

        GlassBackground {
            anchors.fill: parent
            radius: 26
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Search bar
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.topMargin: 14
                Layout.bottomMargin: 14
                spacing: 10
                SymbolIcon { name: "magnifyingglass"; size: 18; color: Theme.secondaryText }
                TextField {
                    id: searchField
                    objectName: "searchField"
                    Layout.fillWidth: true
                    font.pixelSize: Theme.fontSize(20)
                    placeholderText: qsTr("Search fenniks")
                    placeholderTextColor: Theme.placeholderText
                    color: Theme.primaryText
                    background: null
                    padding: 0
                    selectByMouse: true
                    text: root.notes.query
                    onTextEdited: root.notes.query = text
                    Accessible.name: qsTr("Search fenniks")
                    Accessible.description: root.fieldDescription
                    // The field puts its placeholder there when a screen reader connects: take it back.
                    Accessible.onDescriptionChanged: if (Accessible.description !== root.fieldDescription) retakeDescription.restart()
                    Timer {
                        id: retakeDescription
                        interval: 0
                        onTriggered: searchField.Accessible.description = Qt.binding(() => root.fieldDescription)
                    }
                }
                Rectangle {
                    objectName: "waitingBadge"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: badgeText.text
                    visible: root.notes.pendingCount > 0
                    radius: height / 2
                    color: Theme.tertiaryFill
                    implicitWidth: badgeText.implicitWidth + 16
                    implicitHeight: badgeText.implicitHeight + 6
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: qsTr("%n waiting", "", root.notes.pendingCount)
                        font.pixelSize: Theme.fontSize(11)
                        font.weight: Font.Medium
                        color: Theme.secondaryText
                    }
                }
            }

            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }

            // Content area: one of three states.
            Item {
                id: content
                Layout.fillWidth: true
                Layout.fillHeight: true
                readonly property int state: root.notes.pendingCount === 0 ? 0 : (list.count === 0 ? 1 : 2)

                EmptyState {
                    id: emptyNotes
                    objectName: "emptyState"
                    anchors.fill: parent
                    visible: content.state === 0
                    symbol: "sparkles"
                    title: qsTr("No fenniks waiting")
                    message: qsTr("Hold %1 and speak to capture one.").arg(root.panel.captureShortcutText)
                }
                EmptyState {
                    id: noResults
                    objectName: "noResults"
                    anchors.fill: parent
                    visible: content.state === 1
                    symbol: "magnifyingglass"
                    title: qsTr("No results")
                    message: qsTr("No fennik contains \u201c%1\u201d.").arg(root.notes.query)
                }

                RowLayout {
                    anchors.fill: parent
                    spacing: 0
                    visible: content.state === 2

                    ListView {
                        id: list
                        objectName: "noteList"
                        Accessible.role: Accessible.List
                        Accessible.name: qsTr("Fenniks")
                        Layout.preferredWidth: 300
                        Layout.fillHeight: true
                        Layout.margins: 8
                        clip: true
                        spacing: 2
                        model: root.notes
                        boundsBehavior: Flickable.StopAtBounds
                        reuseItems: true
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                        currentIndex: root.notes.selectedRow
                        highlightFollowsCurrentItem: false
                        // Scroll the least needed to show the selected row whole.
                        onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
                        delegate: NoteRow {
                            width: ListView.view.width
                            onClicked: root.notes.selectRow(index)
                            onDoubleClicked: root.panel.useNote(noteId)
                        }
                    }

                    Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: Theme.separator }

                    NotePreview {
                        id: preview
                        objectName: "preview"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        note: root.notes.selectedNote
                        visible: note.noteId !== undefined
                    }
                }
            }

            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }

            // Footer
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 9
                Layout.bottomMargin: 9
                spacing: 14
                Row {
                    objectName: "processingIndicator"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: processingText.text
                    visible: root.notes.processingCount >= 1
                    spacing: 6
                    SymbolIcon {
                        id: wave
                        anchors.verticalCenter: parent.verticalCenter
                        name: "waveform"
                        size: 13
                        color: Theme.accent
                        SequentialAnimation on opacity {
                            running: wave.visible
                            loops: Animation.Infinite
                            NumberAnimation { to: 0.35; duration: 500 }
                            NumberAnimation { to: 1; duration: 500 }
                        }
                    }
                    Text {
                        id: processingText
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("%n processing…", "", root.notes.processingCount)
                        font.pixelSize: Theme.fontSize(11)
                        color: Theme.secondaryText
                    }
                }
                Item { Layout.fillWidth: true }
                KeyHint { key: "Ctrl+C"; label: qsTr("Copy") }
                KeyHint { key: "Ctrl+\u232b"; label: qsTr("Delete") }
                KeyHint { key: "esc"; label: qsTr("Close") }
            }
        }
    }

    component KeyHint: Row {
        property string key
        property string label
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: label + " (" + key + ")"
        KeyCap { anchors.verticalCenter: parent.verticalCenter; text: parent.key }
        Text { anchors.verticalCenter: parent.verticalCenter; text: parent.label; font.pixelSize: Theme.fontSize(11); color: Theme.secondaryText }
    }

    component EmptyState: Item {
        id: empty
        property string symbol
        property string title
        property string message
        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 60)
            spacing: 8
            SymbolIcon {
                id: emptySymbol
                Layout.alignment: Qt.AlignHCenter
                name: empty.symbol
                size: 32
                color: Theme.accent
                SequentialAnimation on opacity {
                    running: empty.visible
                    loops: Animation.Infinite
                    NumberAnimation { to: 0.45; duration: 900; easing.type: Easing.InOutSine }
                    NumberAnimation { to: 1; duration: 900; easing.type: Easing.InOutSine }
                }
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: root.width - 60
                text: empty.title
                font.pixelSize: Theme.fontSize(15)
                font.weight: Font.DemiBold
                color: Theme.primaryText
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: root.width - 60
                text: empty.message
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSize(13)
                color: Theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
        }
    }

    component LanguageTag: Rectangle {
        property string code
        // On the selected row's accent (named so: a property called on… reads as a handler).
        property bool accented: false
        radius: 4
        color: accented ? Qt.alpha(Theme.accentForeground, 0.2) : Theme.tertiaryFill
        implicitWidth: tagText.implicitWidth + 10
        implicitHeight: tagText.implicitHeight + 2
        Text {
            id: tagText
            anchors.centerIn: parent
            text: parent.code.toUpperCase()
            font.pixelSize: Theme.fontSize(10)
            font.weight: Font.DemiBold
            color: parent.accented ? Theme.accentForeground : Theme.secondaryText
        }
    }

    component NoteRow: Rectangle {
        id: row
        required property int index
        required property string noteId
        required property string title
        required property string relativeTime
        required property string languageCode
        required property bool isSelected
        signal clicked()
        signal doubleClicked()
        property bool isHovered: mouse.containsMouse

        implicitHeight: rowLayout.implicitHeight + 16
        radius: 10
        Accessible.role: Accessible.ListItem
        Accessible.name: title
        Accessible.description: languageCode.length > 0 ? relativeTime + ", " + languageCode.toUpperCase() : relativeTime
        Accessible.selectable: true
        Accessible.selected: isSelected
        color: isSelected ? Theme.accentFill : (isHovered ? Theme.tertiaryFill : "transparent")
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }

        RowLayout {
            id: rowLayout
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 10
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.fontSize(13)
                    font.weight: Font.DemiBold
                    color: row.isSelected ? Theme.accentForeground : Theme.primaryText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    text: row.relativeTime
                    font.pixelSize: Theme.fontSize(11)
                    color: row.isSelected ? Qt.alpha(Theme.accentForeground, 0.8) : Theme.secondaryText
                }
            }
            Item { Layout.minimumWidth: 6; Layout.fillWidth: false; implicitWidth: 6 }
            LanguageTag {
                visible: row.languageCode.length > 0
                code: row.languageCode
                accented: row.isSelected
            }
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: row.clicked()
            onDoubleClicked: row.doubleClicked()
        }
    }

    component NotePreview: Item {
        id: previewRoot
        property var note: ({})
        clip: true
        // A new note replaces the preview with a short cross-fade rather than an update in place.
        property string shownId: note.noteId || ""
        onShownIdChanged: previewFade.restart()
        NumberAnimation { id: previewFade; target: previewColumn; property: "opacity"; from: 0.2; to: 1; duration: 120; easing.type: Easing.OutQuad }

        ColumnLayout {
            id: previewColumn
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Text {
                    objectName: "previewTitle"
                    Layout.fillWidth: true
                    text: previewRoot.note.title || ""
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.fontSize(16)
                    font.weight: Font.DemiBold
                    color: Theme.primaryText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "previewDetails"
                    Layout.fillWidth: true
                    text: previewRoot.note.details || ""
                    font.pixelSize: Theme.fontSize(11)
                    color: Theme.secondaryText
                    elide: Text.ElideRight
                }
            }
            Flickable {
                id: flick
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: body.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                TextEdit {
                    id: body
                    objectName: "previewText"
                    Accessible.name: previewRoot.note.title || ""
                    Accessible.readOnly: true
                    width: flick.width
                    text: previewRoot.note.previewText || ""
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: Theme.fontSize(14)
                    color: Theme.primaryText
                    selectionColor: Theme.accentFill
                    selectedTextColor: Theme.accentForeground
                    // The text only; the title stays above it.
                    onTextChanged: flick.contentY = 0
                }
            }
        }
    }
}
