<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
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
<context>
    <name>RecorderError</name>
    <message>
        <source>No microphone available</source>
        <translation>Kein Mikrofon verfügbar</translation>
    </message>
    <message>
        <source>This microphone's audio format isn't supported</source>
        <translation>Das Audioformat dieses Mikrofons wird nicht unterstützt</translation>
    </message>
</context>
</TS>
