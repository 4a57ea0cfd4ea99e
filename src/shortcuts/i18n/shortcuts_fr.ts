<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>GlobalShortcuts</name>
    <message>
        <source>Global shortcuts are not available in this session. Bind a desktop shortcut to “orvanta dictation toggle” to dictate.</source>
        <translation>Les raccourcis globaux ne sont pas disponibles dans cette session. Associez un raccourci du bureau à « orvanta dictation toggle » pour dicter.</translation>
    </message>
    <message>
        <source>Capture a fennik (hold)</source>
        <translation>Capturer un fennik (maintenir)</translation>
    </message>
    <message>
        <source>Open your fenniks</source>
        <translation>Ouvrir vos fenniks</translation>
    </message>
    <message>
        <source>%1 is used by another program. Choose another shortcut in the settings.</source>
        <translation>%1 est utilisé par un autre programme. Choisissez un autre raccourci dans les réglages.</translation>
    </message>
</context>
</TS>
