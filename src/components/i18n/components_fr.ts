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
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Converting the model for this computer…</source>
        <translation>Conversion du modèle pour cet ordinateur…</translation>
    </message>
    <message>
        <source>Downloading… %1</source>
        <translation>Téléchargement… %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t load: %1</source>
        <translation>Chargement impossible : %1</translation>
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
<context>
    <name>DesktopBindingsBox</name>
    <message>
        <source>Remove Orvanta&apos;s keys from GNOME</source>
        <translation>Retirer les touches d’Orvanta de GNOME</translation>
    </message>
    <message>
        <source>Add Orvanta&apos;s keys to GNOME</source>
        <translation>Ajouter les touches d’Orvanta à GNOME</translation>
    </message>
    <message>
        <source>For hold-to-talk, add these lines to hyprland.conf:</source>
        <translation>Pour dicter en maintenant la touche, ajoutez ces lignes à hyprland.conf :</translation>
    </message>
    <message>
        <source>For hold-to-talk, add these lines to your sway configuration:</source>
        <translation>Pour dicter en maintenant la touche, ajoutez ces lignes à votre configuration de sway :</translation>
    </message>
    <message>
        <source>Copy the lines</source>
        <translation>Copier les lignes</translation>
    </message>
</context>
<context>
    <name>ModelFileButton</name>
    <message>
        <source>Use a file…</source>
        <translation>Utiliser un fichier…</translation>
    </message>
    <message>
        <source>A whisper.cpp model file, or the config.json of a downloaded model folder</source>
        <translation>Un fichier de modèle whisper.cpp, ou le config.json d’un dossier de modèle téléchargé</translation>
    </message>
    <message>
        <source>Choose a speech model</source>
        <translation>Choisir un modèle vocal</translation>
    </message>
    <message>
        <source>Speech models (*.bin config.json *.safetensors)</source>
        <translation>Modèles vocaux (*.bin config.json *.safetensors)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>DownloadProgressText</name>
    <message>
        <source>%1 left</source>
        <comment>time left of a download</comment>
        <translation>encore %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>hours then minutes</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>bytes done of the total</comment>
        <translation>%1 sur %2</translation>
    </message>
</context>
</TS>
