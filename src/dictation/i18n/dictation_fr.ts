<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>DictationHudPresenter</name>
    <message>
        <source>Transcribing…</source>
        <translation>Transcription…</translation>
    </message>
    <message>
        <source>Formatting…</source>
        <translation>Mise en forme…</translation>
    </message>
    <message numerus="yes">
        <source>Transcribing %n fenniks…</source>
        <translation>
            <numerusform>Transcription de %n fennik…</numerusform>
            <numerusform>Transcription de %n fenniks…</numerusform>
        </translation>
    </message>
    <message>
        <source>The fennik could not be saved: %1</source>
        <translation>Le fennik n&apos;a pas pu être enregistré : %1</translation>
    </message>
</context>
<context>
    <name>NotePipeline</name>
    <message>
        <source>Transcribing…</source>
        <translation>Transcription…</translation>
    </message>
    <message>
        <source>No speech detected</source>
        <translation>Aucune parole détectée</translation>
    </message>
    <message>
        <source>Transcription failed</source>
        <translation>Échec de la transcription</translation>
    </message>
    <message>
        <source>The note store is closed.</source>
        <translation>La base de notes est fermée.</translation>
    </message>
</context>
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
</TS>
