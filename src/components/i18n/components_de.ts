<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>LanguageLockPicker</name>
    <message>
        <source>Dictate in</source>
        <translation>Diktieren auf</translation>
    </message>
    <message>
        <source>Your dictation languages. Change them in Settings &gt; Dictation.</source>
        <translation>Deine Diktiersprachen. Ändere sie unter Einstellungen &gt; Diktat.</translation>
    </message>
    <message>
        <source>Add a language…</source>
        <translation>Sprache hinzufügen…</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
</context>
<context>
    <name>ModelStatusView</name>
    <message>
        <source>Downloading… </source>
        <translation>Wird heruntergeladen… </translation>
    </message>
    <message>
        <source>Couldn&apos;t load: </source>
        <translation>Laden fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Loading the speech model…</source>
        <translation>Sprachmodell wird geladen…</translation>
    </message>
    <message>
        <source>Model ready</source>
        <translation>Modell bereit</translation>
    </message>
    <message>
        <source>Load model</source>
        <translation>Modell laden</translation>
    </message>
    <message>
        <source>Download model</source>
        <translation>Modell herunterladen</translation>
    </message>
</context>
</TS>
