<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>LanguageLockPicker</name>
    <message>
        <source>Dictate in</source>
        <translation>Dicter en</translation>
    </message>
    <message>
        <source>Your dictation languages. Change them in Settings &gt; Dictation.</source>
        <translation>Vos langues de dictée. Modifiez-les dans Réglages &gt; Dictée.</translation>
    </message>
    <message>
        <source>Add a language…</source>
        <translation>Ajouter une langue…</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
</context>
<context>
    <name>ModelStatusView</name>
    <message>
        <source>Downloading… </source>
        <translation>Téléchargement… </translation>
    </message>
    <message>
        <source>Couldn&apos;t load: </source>
        <translation>Chargement impossible : </translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Loading the speech model…</source>
        <translation>Chargement du modèle vocal…</translation>
    </message>
    <message>
        <source>Model ready</source>
        <translation>Modèle prêt</translation>
    </message>
    <message>
        <source>Load model</source>
        <translation>Charger le modèle</translation>
    </message>
    <message>
        <source>Download model</source>
        <translation>Télécharger le modèle</translation>
    </message>
</context>
</TS>
