<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>GlobalShortcuts</name>
    <message>
        <source>Global shortcuts are not available in this session. Bind a desktop shortcut to “orvanta dictation toggle” to dictate.</source>
        <translation>Globale Tastenkürzel sind in dieser Sitzung nicht verfügbar. Lege ein Tastenkürzel des Desktops auf „orvanta dictation toggle“, um zu diktieren.</translation>
    </message>
    <message>
        <source>Capture a fennik (hold)</source>
        <translation>Ein Fennik aufnehmen (halten)</translation>
    </message>
    <message>
        <source>Open your fenniks</source>
        <translation>Deine Fenniks öffnen</translation>
    </message>
    <message>
        <source>%1 is used by another program. Choose another shortcut in the settings.</source>
        <translation>%1 wird von einem anderen Programm verwendet. Wähle in den Einstellungen ein anderes Tastenkürzel.</translation>
    </message>
</context>
</TS>
