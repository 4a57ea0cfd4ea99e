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
</TS>
