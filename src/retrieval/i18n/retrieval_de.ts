<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>NoteStoreSource</name>
    <message>
        <source>The note store is closed.</source>
        <translation>Der Notizspeicher ist geschlossen.</translation>
    </message>
</context>
<context>
    <name>RetrievalPanelController</name>
    <message>
        <source>Copied. The fennik stays in your list</source>
        <translation>Kopiert. Der Fennik bleibt in Ihrer Liste</translation>
    </message>
    <message>
        <source>Copied, but not pasted: this desktop lets no application type into another. The fennik is on the clipboard.</source>
        <translation>Kopiert, aber nicht eingefügt: Dieser Desktop lässt keine Anwendung in eine andere tippen. Der Fennik ist in der Zwischenablage.</translation>
    </message>
</context>
<context>
    <name>RetrievalView</name>
    <message>
        <source>Selected: %1, %2. %3 of %4.</source>
        <translation>Ausgewählt: %1, %2. %3 von %4.</translation>
    </message>
    <message>
        <source>Fenniks</source>
        <translation>Fenniks</translation>
    </message>
    <message>
        <source>Search fenniks</source>
        <translation>Fenniks durchsuchen</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n wartet</numerusform>
            <numerusform>%n warten</numerusform>
        </translation>
    </message>
    <message>
        <source>No fenniks waiting</source>
        <translation>Keine wartenden Fenniks</translation>
    </message>
    <message>
        <source>Hold %1 and speak to capture one.</source>
        <translation>Halten Sie %1 gedrückt und sprechen Sie, um einen aufzunehmen.</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Keine Ergebnisse</translation>
    </message>
    <message>
        <source>No fennik contains “%1”.</source>
        <translation>Kein Fennik enthält „%1“.</translation>
    </message>
    <message numerus="yes">
        <source>%n processing…</source>
        <translation>
            <numerusform>%n in Bearbeitung…</numerusform>
            <numerusform>%n in Bearbeitung…</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
</TS>
