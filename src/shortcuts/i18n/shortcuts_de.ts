<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>GlobalShortcuts</name>
    <message>
        <source>Global shortcuts are not available in this session. Bind a desktop shortcut to “orvanta dictation toggle” to dictate.</source>
        <translation>Globale Tastenkürzel sind in dieser Sitzung nicht verfügbar. Legen Sie ein Tastenkürzel des Desktops auf „orvanta dictation toggle“, um zu diktieren.</translation>
    </message>
    <message>
        <source>Capture a fennik (hold)</source>
        <translation>Einen Fennik aufnehmen (halten)</translation>
    </message>
    <message>
        <source>Open your fenniks</source>
        <translation>Ihre Fenniks öffnen</translation>
    </message>
    <message>
        <source>%1 is used by another program. Choose another shortcut in the settings.</source>
        <translation>%1 wird von einem anderen Programm verwendet. Wählen Sie in den Einstellungen ein anderes Tastenkürzel.</translation>
    </message>
    <message>
        <source>The desktop refused Orvanta&apos;s global shortcuts. Allow them in its shortcut settings, or bind a key to “orvanta dictation toggle”.</source>
        <translation>Der Desktop hat Orvantas globale Tastenkürzel abgelehnt. Erlaube sie in seinen Kürzel-Einstellungen oder lege eine Taste auf „orvanta dictation toggle“.</translation>
    </message>
    <message>
        <source>The desktop gave no keys to “%1”: they are taken or were cleared. Choose them in the desktop&apos;s shortcut settings.</source>
        <translation>Der Desktop hat „%1“ keine Tasten gegeben: Sie sind belegt oder wurden gelöscht. Wähle sie in den Kürzel-Einstellungen des Desktops.</translation>
    </message>
    <message>
        <source>The desktop did not bind “%1”. Choose its keys in the desktop&apos;s shortcut settings.</source>
        <translation>Der Desktop hat „%1“ nicht gebunden. Wähle die Tasten in den Kürzel-Einstellungen des Desktops.</translation>
    </message>
</context>
<context>
    <name>DesktopBindings</name>
    <message>
        <source>GNOME did not take the shortcuts: %1</source>
        <translation>GNOME hat die Tastenkürzel nicht übernommen: %1</translation>
    </message>
    <message>
        <source>Added to GNOME&apos;s keyboard shortcuts. Press %1 to start a fennik and again to stop.</source>
        <translation>Zu den Tastenkürzeln von GNOME hinzugefügt. Drücke %1, um einen Fennik zu beginnen, und noch einmal zum Beenden.</translation>
    </message>
    <message>
        <source>This build cannot change GNOME&apos;s shortcuts.</source>
        <translation>Diese Version kann die Tastenkürzel von GNOME nicht ändern.</translation>
    </message>
    <message>
        <source>Removed from GNOME&apos;s keyboard shortcuts.</source>
        <translation>Aus den Tastenkürzeln von GNOME entfernt.</translation>
    </message>
    <message>
        <source>Copied. Paste the lines into your configuration and reload it.</source>
        <translation>Kopiert. Füge die Zeilen in deine Konfiguration ein und lade sie neu.</translation>
    </message>
</context>
</TS>
