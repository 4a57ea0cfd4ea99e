<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>DictationSettings</name>
    <message>
        <source>Dictation</source>
        <translation>Diktat</translation>
    </message>
    <message>
        <source>Hold the shortcut while you speak, then let go. Press Esc to cancel.</source>
        <translation>Halten Sie das Tastenkürzel gedrückt, während Sie sprechen, und lassen Sie dann los. Mit Esc brechen Sie ab.</translation>
    </message>
    <message>
        <source>Microphone:</source>
        <translation>Mikrofon:</translation>
    </message>
    <message>
        <source>Languages you speak</source>
        <translation>Sprachen, die Sie sprechen</translation>
    </message>
    <message>
        <source>For each fennik, Orvanta picks the most likely of these languages. Choose one to always use it.</source>
        <translation>Für jeden Fennik wählt Orvanta die wahrscheinlichste dieser Sprachen. Wählen Sie eine, um immer sie zu verwenden.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>Add a language</source>
        <translation>Sprache hinzufügen</translation>
    </message>
    <message>
        <source>Dictate in:</source>
        <translation>Diktieren auf:</translation>
    </message>
    <message>
        <source>Speech model</source>
        <translation>Spracherkennung</translation>
    </message>
    <message>
        <source>A model downloads once the first time you pick it. After that, everything runs on this computer.</source>
        <translation>Ein Modell wird einmal geladen, wenn Sie es zum ersten Mal wählen. Danach läuft alles auf diesem Computer.</translation>
    </message>
    <message>
        <source>Model:</source>
        <translation>Modell:</translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation>Formatierung</translation>
    </message>
    <message>
        <source>Removes filler words, fixes punctuation, and adds a title, all on this computer.</source>
        <translation>Entfernt Füllwörter, korrigiert die Zeichensetzung und fügt einen Titel hinzu, alles auf diesem Computer.</translation>
    </message>
    <message>
        <source>Format with a local language model</source>
        <translation>Mit einem lokalen Sprachmodell formatieren</translation>
    </message>
    <message>
        <source>Server:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Model name:</source>
        <translation>Modellname:</translation>
    </message>
    <message>
        <source>Language model:</source>
        <translation>Sprachmodell:</translation>
    </message>
    <message>
        <source>Model file:</source>
        <translation>Modelldatei:</translation>
    </message>
    <message>
        <source>Use a file…</source>
        <translation>Datei verwenden…</translation>
    </message>
    <message>
        <source>Choose a GGUF language model</source>
        <translation>GGUF-Sprachmodell wählen</translation>
    </message>
    <message>
        <source>GGUF models (*.gguf)</source>
        <translation>GGUF-Modelle (*.gguf)</translation>
    </message>
    <message>
        <source>Run speech on:</source>
        <translation>Sprache berechnen auf:</translation>
    </message>
</context>
<context>
    <name>DictationSettingsModel</name>
    <message>
        <source>Enter an http or https address on this computer, such as http://127.0.0.1:11434/v1.</source>
        <translation>Geben Sie eine http- oder https-Adresse auf diesem Computer ein, zum Beispiel http://127.0.0.1:11434/v1.</translation>
    </message>
    <message>
        <source>System default (%1)</source>
        <translation>Systemstandard (%1)</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <source>Selected microphone (not connected)</source>
        <translation>Ausgewähltes Mikrofon (nicht verbunden)</translation>
    </message>
    <message>
        <source>Built-in model</source>
        <translation>Eingebautes Modell</translation>
    </message>
    <message>
        <source>Another server</source>
        <translation>Ein anderer Server</translation>
    </message>
    <message>
        <source>Model: %1 (%2)</source>
        <translation>Modell: %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not installed: %2 on disk, about %3 of memory while it formats. Download it with &quot;orvanta formatter download&quot;, or use a GGUF file you have.</source>
        <translation>%1 ist nicht installiert: %2 auf der Festplatte, etwa %3 Arbeitsspeicher während der Korrektur. Laden Sie es mit „orvanta formatter download“ herunter oder verwenden Sie eine GGUF-Datei, die Sie haben.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>CPU only</source>
        <translation>Nur Prozessor</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Open Orvanta at login</source>
        <translation>Orvanta bei der Anmeldung öffnen</translation>
    </message>
    <message>
        <source>Show welcome guide…</source>
        <translation>Willkommensanleitung anzeigen…</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Same as system</source>
        <translation>Wie im System</translation>
    </message>
    <message>
        <source>Restart to apply the new language.</source>
        <translation>Starten Sie neu, um die neue Sprache zu übernehmen.</translation>
    </message>
    <message>
        <source>Restart now</source>
        <translation>Jetzt neu starten</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Capture a fennik (hold):</source>
        <translation>Einen Fennik aufnehmen (halten):</translation>
    </message>
    <message>
        <source>Open your fenniks:</source>
        <translation>Ihre Fenniks öffnen:</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Automatisch nach Updates suchen</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Updates automatisch laden und installieren</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Jetzt suchen</translation>
    </message>
    <message>
        <source>%1 was added to your dictation languages.</source>
        <translation>%1 wurde zu Ihren Diktiersprachen hinzugefügt.</translation>
    </message>
    <message>
        <source>just now</source>
        <translation>gerade eben</translation>
    </message>
    <message>
        <source>%1 minute ago</source>
        <translation>vor %1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes ago</source>
        <translation>vor %1 Minuten</translation>
    </message>
    <message>
        <source>%1 hour ago</source>
        <translation>vor %1 Stunde</translation>
    </message>
    <message>
        <source>%1 hours ago</source>
        <translation>vor %1 Stunden</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>gestern</translation>
    </message>
    <message>
        <source>%1 day ago</source>
        <translation>vor %1 Tag</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>vor %1 Tagen</translation>
    </message>
    <message>
        <source>Last checked %1</source>
        <translation>Zuletzt geprüft: %1</translation>
    </message>
    <message>
        <source>Paste after copying</source>
        <translation>Nach dem Kopieren einfügen</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Orvanta Settings</source>
        <translation>Orvanta-Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Dictation</source>
        <translation>Diktat</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Type a shortcut…</source>
        <translation>Tastenkürzel drücken…</translation>
    </message>
    <message>
        <source>Record Shortcut</source>
        <translation>Tastenkürzel aufnehmen</translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <source>Large v3 Turbo (recommended, 630 MB)</source>
        <translation>Large v3 Turbo (empfohlen, 630 MB)</translation>
    </message>
    <message>
        <source>Small (lighter, 220 MB)</source>
        <translation>Small (leichter, 220 MB)</translation>
    </message>
</context>
<context>
    <name>GeneralSettingsModel</name>
    <message>
        <source>Updates are off in this build: it has no valid key to verify a download with, so Orvanta never checks for one.</source>
        <translation>Updates sind in dieser Version ausgeschaltet: Sie hat keinen gültigen Schlüssel, um einen Download zu prüfen, daher sucht Orvanta nie danach.</translation>
    </message>
</context>
<context>
    <name>FormattingModelCard</name>
    <message>
        <source>Downloading… </source>
        <translation>Wird heruntergeladen… </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Use a file…</source>
        <translation>Datei verwenden…</translation>
    </message>
    <message>
        <source>A GGUF language model file</source>
        <translation>Eine GGUF-Sprachmodelldatei</translation>
    </message>
    <message>
        <source>Choose a GGUF language model</source>
        <translation>GGUF-Sprachmodell auswählen</translation>
    </message>
    <message>
        <source>GGUF models (*.gguf)</source>
        <translation>GGUF-Modelle (*.gguf)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
</TS>
