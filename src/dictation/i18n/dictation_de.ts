<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>DictationHudPresenter</name>
    <message>
        <source>Transcribing…</source>
        <translation>Transkription läuft…</translation>
    </message>
    <message>
        <source>Formatting…</source>
        <translation>Formatierung…</translation>
    </message>
    <message numerus="yes">
        <source>Transcribing %n fenniks…</source>
        <translation>
            <numerusform>%n Fennik wird transkribiert…</numerusform>
            <numerusform>%n Fenniks werden transkribiert…</numerusform>
        </translation>
    </message>
    <message>
        <source>The fennik could not be saved: %1</source>
        <translation>Der Fennik konnte nicht gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>NotePipeline</name>
    <message>
        <source>Transcribing…</source>
        <translation>Transkription läuft…</translation>
    </message>
    <message>
        <source>No speech detected</source>
        <translation>Keine Sprache erkannt</translation>
    </message>
    <message>
        <source>Transcription failed</source>
        <translation>Transkription fehlgeschlagen</translation>
    </message>
    <message>
        <source>The note store is closed.</source>
        <translation>Die Notizdatenbank ist geschlossen.</translation>
    </message>
</context>
<context>
    <name>DictationController</name>
    <message>
        <source>Microphone allowed. Hold the shortcut again to dictate</source>
        <translation>Mikrofon erlaubt. Halten Sie das Tastenkürzel erneut gedrückt, um zu diktieren</translation>
    </message>
    <message>
        <source>Microphone access is off. Turn it on in your system settings</source>
        <translation>Der Mikrofonzugriff ist aus. Schalten Sie ihn in den Systemeinstellungen ein</translation>
    </message>
    <message>
        <source>Too short, nothing was recorded</source>
        <translation>Zu kurz, nichts wurde aufgenommen</translation>
    </message>
    <message>
        <source>Dictation canceled</source>
        <translation>Diktat abgebrochen</translation>
    </message>
    <message>
        <source>run the command again to stop</source>
        <translation>Befehl erneut ausführen zum Beenden</translation>
    </message>
    <message>
        <source>%1 again to stop</source>
        <translation>%1 erneut zum Beenden</translation>
    </message>
    <message>
        <source>let go to finish</source>
        <translation>loslassen zum Beenden</translation>
    </message>
</context>
</TS>
