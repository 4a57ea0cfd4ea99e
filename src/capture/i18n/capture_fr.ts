<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>DictationController</name>
    <message>
        <source>Microphone allowed. Hold the shortcut again to dictate</source>
        <translation>Micro autorisé. Maintenez à nouveau le raccourci pour dicter</translation>
    </message>
    <message>
        <source>Microphone access is off. Turn it on in your system settings</source>
        <translation>L'accès au micro est désactivé. Activez-le dans les réglages du système</translation>
    </message>
    <message>
        <source>Too short, nothing was recorded</source>
        <translation>Trop court, rien n'a été enregistré</translation>
    </message>
    <message>
        <source>Dictation canceled</source>
        <translation>Dictée annulée</translation>
    </message>
    <message>
        <source>run the command again to stop</source>
        <translation>relancez la commande pour arrêter</translation>
    </message>
    <message>
        <source>%1 again to stop</source>
        <translation>%1 à nouveau pour arrêter</translation>
    </message>
    <message>
        <source>let go to finish</source>
        <translation>relâchez pour terminer</translation>
    </message>
</context>
<context>
    <name>RecorderError</name>
    <message>
        <source>No microphone available</source>
        <translation>Aucun micro disponible</translation>
    </message>
    <message>
        <source>This microphone's audio format isn't supported</source>
        <translation>Le format audio de ce micro n'est pas pris en charge</translation>
    </message>
</context>
</TS>
