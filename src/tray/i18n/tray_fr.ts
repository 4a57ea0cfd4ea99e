<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>TrayController</name>
    <message>
        <source>Ready · works offline</source>
        <translation>Prêt · fonctionne hors ligne</translation>
    </message>
    <message>
        <source>No speech model</source>
        <translation>Aucun modèle vocal</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Downloading %1</source>
        <translation>Téléchargement %1</translation>
    </message>
    <message>
        <source>Model unavailable</source>
        <translation>Modèle indisponible</translation>
    </message>
    <message>
        <source>Optimizing…</source>
        <translation>Optimisation…</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>Préparation</translation>
    </message>
    <message>
        <source>Fenniks are not being saved: %1. Orvanta keeps them and tries again.</source>
        <translation>Les fenniks ne sont pas enregistrés : %1. Orvanta les garde et réessaie.</translation>
    </message>
    <message>
        <source>The note store is damaged (%1), so fenniks are not being saved. In a terminal, &apos;orvanta notes check&apos; says more and &apos;orvanta notes repair&apos; writes a repaired copy beside it.</source>
        <translation>La base de notes est endommagée (%1) : les fenniks ne sont pas enregistrés. Dans un terminal, « orvanta notes check » en dit plus et « orvanta notes repair » écrit à côté une copie réparée.</translation>
    </message>
</context>
<context>
    <name>TrayView</name>
    <message>
        <source>Dictation needs a speech model. Download one, or use a model file you already have.</source>
        <translation>La dictée a besoin d’un modèle vocal. Téléchargez-en un, ou utilisez un fichier de modèle que vous avez déjà.</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons, so Orvanta stays in this window. On GNOME, the AppIndicator extension adds the tray. Closed, the window comes back when you start Orvanta again.</source>
        <translation>Ce bureau n’affiche pas d’icônes de notification : Orvanta reste dans cette fenêtre. Sous GNOME, l’extension AppIndicator ajoute la zone de notification. Fermée, la fenêtre revient quand vous relancez Orvanta.</translation>
    </message>
    <message>
        <source>Version %1 is available</source>
        <translation>La version %1 est disponible</translation>
    </message>
    <message>
        <source>Update…</source>
        <translation>Mettre à jour…</translation>
    </message>
    <message>
        <source>The speech model couldn&apos;t load</source>
        <translation>Le modèle vocal n’a pas pu être chargé</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Hold %1 anywhere to capture a fennik</source>
        <translation>Maintenez %1 n’importe où pour capturer un fennik</translation>
    </message>
    <message>
        <source>No fenniks waiting. Your next idea will show up here.</source>
        <translation>Aucun fennik en attente. Votre prochaine idée apparaîtra ici.</translation>
    </message>
    <message numerus="yes">
        <source>Waiting · %n</source>
        <translation>
            <numerusform>En attente · %n</numerusform>
            <numerusform>En attente · %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Open notes</source>
        <translation>Ouvrir les notes</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Quit Orvanta</source>
        <translation>Quitter Orvanta</translation>
    </message>
    <message>
        <source>Click to copy</source>
        <translation>Cliquer pour copier</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copié</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Recording</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Transcribing a fennik</source>
        <translation>Transcription d’un fennik</translation>
    </message>
    <message numerus="yes">
        <source>Transcribing %n fenniks</source>
        <translation>
            <numerusform>Transcription de %n fenniks</numerusform>
            <numerusform>Transcription de %n fenniks</numerusform>
        </translation>
    </message>
    <message>
        <source>Downloading the speech model (%1)</source>
        <translation>Téléchargement du modèle vocal (%1)</translation>
    </message>
    <message>
        <source>Loading the speech model…</source>
        <translation>Chargement du modèle vocal…</translation>
    </message>
    <message>
        <source>The speech model couldn&apos;t load</source>
        <translation>Le modèle vocal n’a pas pu être chargé</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>Préparation</translation>
    </message>
</context>
</TS>
