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
        <translation>Ihre Diktiersprachen. Ändern Sie sie unter Einstellungen &gt; Diktat.</translation>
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
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Converting the model for this computer…</source>
        <translation>Das Modell wird für diesen Computer umgewandelt…</translation>
    </message>
    <message>
        <source>Downloading… %1</source>
        <translation>Wird heruntergeladen… %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t load: %1</source>
        <translation>Laden fehlgeschlagen: %1</translation>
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
<context>
    <name>DesktopBindingsBox</name>
    <message>
        <source>Remove Orvanta&apos;s keys from GNOME</source>
        <translation>Orvantas Tasten aus GNOME entfernen</translation>
    </message>
    <message>
        <source>Add Orvanta&apos;s keys to GNOME</source>
        <translation>Orvantas Tasten zu GNOME hinzufügen</translation>
    </message>
    <message>
        <source>For hold-to-talk, add these lines to hyprland.conf:</source>
        <translation>Zum Diktieren mit gehaltener Taste füge diese Zeilen zu hyprland.conf hinzu:</translation>
    </message>
    <message>
        <source>For hold-to-talk, add these lines to your sway configuration:</source>
        <translation>Zum Diktieren mit gehaltener Taste füge diese Zeilen zu deiner sway-Konfiguration hinzu:</translation>
    </message>
    <message>
        <source>Copy the lines</source>
        <translation>Zeilen kopieren</translation>
    </message>
</context>
<context>
    <name>ModelFileButton</name>
    <message>
        <source>Use a file…</source>
        <translation>Datei verwenden…</translation>
    </message>
    <message>
        <source>A whisper.cpp model file, or the config.json of a downloaded model folder</source>
        <translation>Eine whisper.cpp-Modelldatei oder die config.json eines heruntergeladenen Modellordners</translation>
    </message>
    <message>
        <source>Choose a speech model</source>
        <translation>Sprachmodell auswählen</translation>
    </message>
    <message>
        <source>Speech models (*.bin config.json *.safetensors)</source>
        <translation>Sprachmodelle (*.bin config.json *.safetensors)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>DownloadProgressText</name>
    <message>
        <source>%1 left</source>
        <comment>time left of a download</comment>
        <translation>noch %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>hours then minutes</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>bytes done of the total</comment>
        <translation>%1 von %2</translation>
    </message>
</context>
</TS>
