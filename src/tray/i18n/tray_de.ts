<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TrayController</name>
    <message>
        <source>Ready · works offline</source>
        <translation>Bereit · funktioniert offline</translation>
    </message>
    <message>
        <source>No speech model</source>
        <translation>Kein Sprachmodell</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Downloading %1</source>
        <translation>Download %1</translation>
    </message>
    <message>
        <source>Model unavailable</source>
        <translation>Modell nicht verfügbar</translation>
    </message>
    <message>
        <source>Optimizing…</source>
        <translation>Wird optimiert…</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>Wird eingerichtet</translation>
    </message>
    <message>
        <source>Fenniks are not being saved: %1. Orvanta keeps them and tries again.</source>
        <translation>Fenniks werden nicht gespeichert: %1. Orvanta behält sie und versucht es erneut.</translation>
    </message>
    <message>
        <source>The note store is damaged (%1), so fenniks are not being saved. In a terminal, &apos;orvanta notes check&apos; says more and &apos;orvanta notes repair&apos; writes a repaired copy beside it.</source>
        <translation>Die Notizdatenbank ist beschädigt (%1), daher werden Fenniks nicht gespeichert. In einem Terminal zeigt „orvanta notes check“ mehr, und „orvanta notes repair“ schreibt daneben eine reparierte Kopie.</translation>
    </message>
</context>
<context>
    <name>TrayView</name>
    <message>
        <source>Dictation needs a speech model. Download one, or use a model file you already have.</source>
        <translation>Das Diktat braucht ein Sprachmodell. Laden Sie eines herunter oder verwenden Sie eine Modelldatei, die Sie schon haben.</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons, so Orvanta stays in this window. On GNOME, the AppIndicator extension adds the tray. Closed, the window comes back when you start Orvanta again.</source>
        <translation>Dieser Desktop zeigt keine Symbole im Infobereich, daher bleibt Orvanta in diesem Fenster. Unter GNOME fügt die Erweiterung AppIndicator den Infobereich hinzu. Geschlossen kommt das Fenster zurück, wenn Sie Orvanta erneut starten.</translation>
    </message>
    <message>
        <source>Version %1 is available</source>
        <translation>Version %1 ist verfügbar</translation>
    </message>
    <message>
        <source>Update…</source>
        <translation>Aktualisieren…</translation>
    </message>
    <message>
        <source>The speech model couldn&apos;t load</source>
        <translation>Das Sprachmodell konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Hold %1 anywhere to capture a fennik</source>
        <translation>Halten Sie überall %1 gedrückt, um einen Fennik aufzunehmen</translation>
    </message>
    <message>
        <source>No fenniks waiting. Your next idea will show up here.</source>
        <translation>Keine wartenden Fenniks. Ihre nächste Idee erscheint hier.</translation>
    </message>
    <message numerus="yes">
        <source>Waiting · %n</source>
        <translation>
            <numerusform>Wartend · %n</numerusform>
            <numerusform>Wartend · %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Open notes</source>
        <translation>Notizen öffnen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Quit Orvanta</source>
        <translation>Orvanta beenden</translation>
    </message>
    <message>
        <source>Click to copy</source>
        <translation>Zum Kopieren klicken</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Transcribing a fennik</source>
        <translation>Ein Fennik wird transkribiert</translation>
    </message>
    <message numerus="yes">
        <source>Transcribing %n fenniks</source>
        <translation>
            <numerusform>%n Fenniks werden transkribiert</numerusform>
            <numerusform>%n Fenniks werden transkribiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Downloading the speech model (%1)</source>
        <translation>Sprachmodell wird heruntergeladen (%1)</translation>
    </message>
    <message>
        <source>Loading the speech model…</source>
        <translation>Sprachmodell wird geladen…</translation>
    </message>
    <message>
        <source>The speech model couldn&apos;t load</source>
        <translation>Das Sprachmodell konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>Wird eingerichtet</translation>
    </message>
</context>
</TS>
