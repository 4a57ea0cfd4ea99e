<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AudioFile</name>
    <message>
        <source>No such file: %1</source>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Not a file: %1</source>
        <translation>Keine Datei: %1</translation>
    </message>
    <message>
        <source>The file is empty: %1</source>
        <translation>Die Datei ist leer: %1</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Not an audio file Orvanta can read (WAV, FLAC, Ogg or MP3): %1</source>
        <translation>Keine Audiodatei, die Orvanta lesen kann (WAV, FLAC, Ogg oder MP3): %1</translation>
    </message>
    <message>
        <source>The file holds no audio.</source>
        <translation>Die Datei enthält kein Audio.</translation>
    </message>
    <message>
        <source>Cannot resample the audio: %1</source>
        <translation>Das Audio kann nicht umgerechnet werden: %1</translation>
    </message>
    <message>
        <source>Cannot resample the audio.</source>
        <translation>Das Audio kann nicht umgerechnet werden.</translation>
    </message>
    <message>
        <source>Cannot decode the audio: %1</source>
        <translation>Das Audio kann nicht dekodiert werden: %1</translation>
    </message>
    <message>
        <source>Orvanta reads audio recorded at %1 to %2 Hz with at most %3 channels; this file says %4 Hz and %5 channels.</source>
        <translation>Orvanta liest Audio, das mit %1 bis %2 Hz und höchstens %3 Kanälen aufgenommen wurde; diese Datei gibt %4 Hz und %5 Kanäle an.</translation>
    </message>
    <message>
        <source>The file holds samples that are not numbers (NaN or infinite).</source>
        <translation>Die Datei enthält Abtastwerte, die keine Zahlen sind (NaN oder unendlich).</translation>
    </message>
    <message>
        <source>Orvanta reads audio recorded at %1 to %2 Hz with at most %3 channels; this file says %4 Hz and 1 channel.</source>
        <translation>Orvanta liest Audio, das mit %1 bis %2 Hz und höchstens %3 Kanälen aufgenommen wurde; diese Datei gibt %4 Hz und 1 Kanal an.</translation>
    </message>
    <message>
        <source>Cannot decode the audio.</source>
        <translation>Das Audio kann nicht dekodiert werden.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage:
  orvanta                          start the desktop application
  orvanta transcribe FILE [--json] [--download]
                                   transcribe a WAV, FLAC, Ogg or MP3 file (first 120 s) into a note;
                                   --download fetches the chosen speech model first when it is
                                   not installed (progress on stderr)
  orvanta notes [--json]           list the waiting notes, newest first
  orvanta notes show ID|--latest   print a note&apos;s text, nothing else
  orvanta notes delete ID          delete a note
  orvanta models [--json]          list the speech models, where they are installed, the chosen one (*)
  orvanta models download MODEL    download a speech model from the model hub and convert it
  orvanta models import MODEL FILE [--select]
                                   install a Whisper ggml file or model hub folder you already have as MODEL
                                   (small or large-v3-turbo, or the raw value); --select also chooses it
  orvanta models select MODEL      choose the speech model
  orvanta dictation start|stop|toggle
                                   start, stop, or start or stop a recording in the running
                                   application (for a desktop shortcut: start on the key&apos;s
                                   press and stop on its release, or toggle on the press)
  orvanta panel                    open or close the panel of waiting notes
  orvanta --help | --version

Exit codes: 0 done, 1 failed, 2 wrong usage, 3 no such note, 4 unusable audio file,
5 speech model not installed.
</source>
        <translation>Aufruf:
  orvanta                          startet die Desktop-Anwendung
  orvanta transcribe FILE [--json] [--download]
                                   schreibt eine WAV-, FLAC-, Ogg- oder MP3-Datei (erste 120 s) als Notiz;
                                   --download lädt das gewählte Sprachmodell zuerst herunter, wenn es
                                   nicht installiert ist (Fortschritt auf der Fehlerausgabe)
  orvanta notes [--json]           listet die wartenden Notizen, neueste zuerst
  orvanta notes show ID|--latest   gibt den Text einer Notiz aus, sonst nichts
  orvanta notes delete ID          löscht eine Notiz
  orvanta models [--json]          listet die Sprachmodelle, wo sie installiert sind, das gewählte (*)
  orvanta models download MODEL    lädt ein Sprachmodell aus dem Modell-Repository und konvertiert es
  orvanta models import MODEL FILE [--select]
                                   installiert eine vorhandene Whisper-ggml-Datei oder einen Modell-Repository-Ordner als MODEL
                                   (small oder large-v3-turbo, oder der Rohwert); --select wählt es auch
  orvanta models select MODEL      wählt das Sprachmodell
  orvanta dictation start|stop|toggle
                                   startet, beendet, oder startet bzw. beendet eine Aufnahme in
                                   der laufenden Anwendung (für ein Tastenkürzel des Desktops:
                                   start beim Drücken und stop beim Loslassen, oder toggle beim Drücken)
  orvanta panel                    öffnet oder schließt das Feld der wartenden Notizen
  orvanta --help | --version

Exit-Codes: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf, 3 keine solche Notiz, 4 unbrauchbare Audiodatei,
5 Sprachmodell nicht installiert.
</translation>
    </message>
    <message>
        <source>Looking after the notes:
  orvanta notes --all [--json]     every note with its status: failed ones, and those still processing
  orvanta notes check              check the note store (SQLite&apos;s integrity check)
  orvanta notes repair             write a repaired copy beside a damaged store; the store stays as it is.
</source>
        <translation>Pflege der Notizen:
  orvanta notes --all [--json]     alle Notizen mit ihrem Status: fehlgeschlagene und noch in Arbeit befindliche
  orvanta notes check              prüft die Notizdatenbank (Integritätsprüfung von SQLite)
  orvanta notes repair             schreibt neben eine beschädigte Datenbank eine reparierte Kopie; die Datenbank bleibt, wie sie ist.
</translation>
    </message>
    <message>
        <source>Each command has its own help: orvanta COMMAND --help.</source>
        <translation>Jeder Befehl hat seine eigene Hilfe: orvanta BEFEHL --help.</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Unbekannter Befehl: %1</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Unbekannte Option: %1</translation>
    </message>
    <message>
        <source>The built-in formatter:
</source>
        <translation>Der eingebaute Korrektor:
</translation>
    </message>
</context>
<context>
    <name>CommandOutput</name>
    <message>
        <source>Try &apos;orvanta --help&apos;.</source>
        <translation>Siehe „orvanta --help“.</translation>
    </message>
    <message>
        <source>Try &apos;orvanta %1 --help&apos;.</source>
        <translation>Versuchen Sie „orvanta %1 --help“.</translation>
    </message>
    <message>
        <source>orvanta: the note store is damaged. &apos;orvanta notes check&apos; says what is damaged; &apos;orvanta notes repair&apos; writes a repaired copy beside it and leaves the store as it is.</source>
        <translation>orvanta: Die Notizdatenbank ist beschädigt. „orvanta notes check“ zeigt, was beschädigt ist; „orvanta notes repair“ schreibt daneben eine reparierte Kopie und lässt die Datenbank, wie sie ist.</translation>
    </message>
    <message>
        <source>Orvanta is not running.</source>
        <translation>Orvanta läuft nicht.</translation>
    </message>
</context>
<context>
    <name>CommandParser</name>
    <message>
        <source>show this help</source>
        <translation>diese Hilfe anzeigen</translation>
    </message>
    <message>
        <source>Usage: orvanta %1 %2</source>
        <translation>Verwendung: orvanta %1 %2</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Befehle:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Unbekannte Option: %1</translation>
    </message>
    <message>
        <source>Missing argument.</source>
        <translation>Argument fehlt.</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Unerwartetes Argument: %1</translation>
    </message>
</context>
<context>
    <name>DictationCommand</name>
    <message>
        <source>Starts, stops, or starts or stops a recording in the running application (for a desktop shortcut: start on the key&apos;s press and stop on its release, or toggle on the press).</source>
        <translation>Startet, stoppt oder startet bzw. stoppt eine Aufnahme in der laufenden Anwendung (für ein Tastenkürzel des Desktops: start beim Drücken der Taste und stop beim Loslassen, oder toggle beim Drücken).</translation>
    </message>
    <message>
        <source>dictation takes start, stop or toggle.</source>
        <translation>dictation erwartet start, stop oder toggle.</translation>
    </message>
    <message>
        <source>Starts or stops a recording in the running application, as &apos;orvanta dictation toggle&apos;.</source>
        <translation>Startet oder stoppt eine Aufnahme in der laufenden Anwendung, wie „orvanta dictation toggle“.</translation>
    </message>
</context>
<context>
    <name>ModelsCommand</name>
    <message>
        <source>not installed</source>
        <translation>nicht installiert</translation>
    </message>
    <message>
        <source>* chosen model</source>
        <translation>* gewähltes Modell</translation>
    </message>
    <message>
        <source>Unknown speech model: %1 (small or large-v3-turbo)</source>
        <translation>Unbekanntes Sprachmodell: %1 (small oder large-v3-turbo)</translation>
    </message>
    <message>
        <source>orvanta: chosen speech model: %1</source>
        <translation>orvanta: gewähltes Sprachmodell: %1</translation>
    </message>
    <message>
        <source>orvanta: it is not installed yet; Orvanta downloads it when it next prepares it.</source>
        <translation>orvanta: Es ist noch nicht installiert; Orvanta lädt es herunter, wenn es das Modell das nächste Mal vorbereitet.</translation>
    </message>
    <message>
        <source>Chooses the speech model (small or large-v3-turbo, or the raw value).</source>
        <translation>Wählt das Sprachmodell (small oder large-v3-turbo oder der Rohwert).</translation>
    </message>
    <message>
        <source>models select takes a model.</source>
        <translation>models select erwartet ein Modell.</translation>
    </message>
    <message>
        <source>Installs a Whisper ggml file or model hub folder you already have as MODEL (small or large-v3-turbo, or the raw value) and prints where it went.</source>
        <translation>Installiert eine vorhandene Whisper-ggml-Datei oder einen Ordner aus dem Modell-Repository als MODELL (small oder large-v3-turbo, oder der Rohwert) und gibt aus, wohin sie kam.</translation>
    </message>
    <message>
        <source>also choose it</source>
        <translation>es auch wählen</translation>
    </message>
    <message>
        <source>models import takes a model and a file.</source>
        <translation>models import erwartet ein Modell und eine Datei.</translation>
    </message>
    <message>
        <source>orvanta: warning: installed a Whisper model of another size (%1) as the %2 model, because ORVANTA_ALLOW_MODEL_SHAPE_MISMATCH is set.</source>
        <translation>orvanta: Warnung: Ein Whisper-Modell anderer Größe (%1) wurde als Modell %2 installiert, weil ORVANTA_ALLOW_MODEL_SHAPE_MISMATCH gesetzt ist.</translation>
    </message>
    <message>
        <source>install a Whisper ggml file or model hub folder you already have as MODEL</source>
        <translation>eine vorhandene Whisper-ggml-Datei oder einen Ordner aus dem Modell-Repository als MODELL installieren</translation>
    </message>
    <message>
        <source>choose the speech model</source>
        <translation>das Sprachmodell wählen</translation>
    </message>
    <message>
        <source>Lists the speech models, where they are installed, and the chosen one (*).</source>
        <translation>Listet die Sprachmodelle auf, wo sie installiert sind, und das gewählte (*).</translation>
    </message>
    <message>
        <source>print JSON</source>
        <translation>JSON ausgeben</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Unerwartetes Argument: %1</translation>
    </message>
    <message>
        <source>Unknown models command: %1</source>
        <translation>Unbekannter models-Befehl: %1</translation>
    </message>
    <message>
        <source>download a speech model from the model hub and convert it</source>
        <translation>ein Sprachmodell aus dem Modell-Repository herunterladen und umwandeln</translation>
    </message>
    <message>
        <source>Downloads a speech model (small or large-v3-turbo) from the model hub, converts it and prints where it went. Stopped midway, the next run resumes the download.</source>
        <translation>Lädt ein Sprachmodell (small oder large-v3-turbo) aus dem Modell-Repository herunter, wandelt es um und gibt aus, wohin es kam. Unterbrochen, setzt der nächste Aufruf den Download fort.</translation>
    </message>
    <message>
        <source>models download takes a model.</source>
        <translation>models download erwartet ein Modell.</translation>
    </message>
</context>
<context>
    <name>NotesCommand</name>
    <message>
        <source>print JSON</source>
        <translation>JSON ausgeben</translation>
    </message>
    <message>
        <source>Cannot open the note store: %1</source>
        <translation>Die Notizdatenbank kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>processing (no longer running)</source>
        <translation>in Arbeit (läuft nicht mehr)</translation>
    </message>
    <message>
        <source>Prints a note&apos;s text and nothing else, so that it pipes into a clipboard tool unchanged. --latest: the newest waiting note.</source>
        <translation>Gibt den Text einer Notiz aus und sonst nichts, damit er unverändert an ein Zwischenablage-Werkzeug geht. --latest: die neueste wartende Notiz.</translation>
    </message>
    <message>
        <source>the newest waiting note</source>
        <translation>die neueste wartende Notiz</translation>
    </message>
    <message>
        <source>notes show takes a note id or --latest.</source>
        <translation>notes show erwartet eine Notiz-ID oder --latest.</translation>
    </message>
    <message>
        <source>No note is waiting.</source>
        <translation>Keine Notiz wartet.</translation>
    </message>
    <message>
        <source>Not a note id: %1</source>
        <translation>Keine Notiz-ID: %1</translation>
    </message>
    <message>
        <source>No note has the id %1</source>
        <translation>Keine Notiz hat die ID %1</translation>
    </message>
    <message>
        <source>This note failed: %1</source>
        <translation>Diese Notiz ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>This note is still being transcribed.</source>
        <translation>Diese Notiz wird noch transkribiert.</translation>
    </message>
    <message>
        <source>This note was never finished: its transcription stopped. It can be deleted.</source>
        <translation>Diese Notiz wurde nie fertig: ihre Transkription wurde abgebrochen. Sie kann gelöscht werden.</translation>
    </message>
    <message>
        <source>Deletes a note; through the running application when there is one.</source>
        <translation>Löscht eine Notiz; über die laufende Anwendung, wenn es eine gibt.</translation>
    </message>
    <message>
        <source>notes delete takes a note id.</source>
        <translation>notes delete erwartet eine Notiz-ID.</translation>
    </message>
    <message>
        <source>Orvanta is running but did not answer.</source>
        <translation>Orvanta läuft, hat aber nicht geantwortet.</translation>
    </message>
    <message>
        <source>Checks the note store (SQLite&apos;s integrity check); exit code 1 when it is damaged.</source>
        <translation>Prüft die Notizdatenbank (Integritätsprüfung von SQLite); Exit-Code 1, wenn sie beschädigt ist.</translation>
    </message>
    <message>
        <source>The note store is sound.</source>
        <translation>Die Notizdatenbank ist in Ordnung.</translation>
    </message>
    <message>
        <source>The note store is damaged:</source>
        <translation>Die Notizdatenbank ist beschädigt:</translation>
    </message>
    <message>
        <source>orvanta: &apos;orvanta notes repair&apos; writes a repaired copy beside it and leaves the store as it is.</source>
        <translation>orvanta: „orvanta notes repair“ schreibt daneben eine reparierte Kopie und lässt die Datenbank, wie sie ist.</translation>
    </message>
    <message>
        <source>Writes a repaired copy beside a damaged store and prints its path; the store stays as it is.</source>
        <translation>Schreibt eine reparierte Kopie neben eine beschädigte Datenbank und gibt ihren Pfad aus; die Datenbank bleibt, wie sie ist.</translation>
    </message>
    <message numerus="yes">
        <source>orvanta: the repaired copy holds all %n note(s).</source>
        <translation>
            <numerusform>orvanta: Die reparierte Kopie enthält die %n Notiz.</numerusform>
            <numerusform>orvanta: Die reparierte Kopie enthält alle %n Notizen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>orvanta: the repaired copy holds the %n note(s) that could still be read; the others are lost.</source>
        <translation>
            <numerusform>orvanta: Die reparierte Kopie enthält die %n Notiz, die noch lesbar war; die anderen sind verloren.</numerusform>
            <numerusform>orvanta: Die reparierte Kopie enthält die %n Notizen, die noch lesbar waren; die anderen sind verloren.</numerusform>
        </translation>
    </message>
    <message>
        <source>orvanta: to use it, quit Orvanta and put it in place of %1 (keep the damaged file until you are sure).</source>
        <translation>orvanta: Um sie zu verwenden, beenden Sie Orvanta und legen Sie sie an die Stelle von %1 (behalten Sie die beschädigte Datei, bis Sie sicher sind).</translation>
    </message>
    <message>
        <source>Lists the waiting notes, newest first; with --all, every note with its status.</source>
        <translation>Listet die wartenden Notizen auf, die neuesten zuerst; mit --all jede Notiz mit ihrem Status.</translation>
    </message>
    <message>
        <source>every note with its status: failed ones, and those still processing</source>
        <translation>jede Notiz mit ihrem Status: fehlgeschlagene und noch laufende</translation>
    </message>
    <message>
        <source>print a note&apos;s text, nothing else</source>
        <translation>den Text einer Notiz ausgeben, sonst nichts</translation>
    </message>
    <message>
        <source>delete a note</source>
        <translation>eine Notiz löschen</translation>
    </message>
    <message>
        <source>check the note store</source>
        <translation>die Notizdatenbank prüfen</translation>
    </message>
    <message>
        <source>write a repaired copy beside a damaged store</source>
        <translation>eine reparierte Kopie neben eine beschädigte Datenbank schreiben</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Unerwartetes Argument: %1</translation>
    </message>
    <message>
        <source>Unknown notes command: %1</source>
        <translation>Unbekannter notes-Befehl: %1</translation>
    </message>
</context>
<context>
    <name>PanelCommand</name>
    <message>
        <source>Opens the panel of waiting notes in the running application, or closes it when it is open.</source>
        <translation>Öffnet das Feld der wartenden Notizen in der laufenden Anwendung oder schließt es, wenn es offen ist.</translation>
    </message>
</context>
<context>
    <name>TranscribeCommand</name>
    <message>
        <source>The speech model %1 is not installed. Download it with &apos;orvanta models download %2&apos;, install a ggml file or model hub folder you already have with &apos;orvanta models import %2 FILE&apos;, or run this command again with --download.</source>
        <translation>Das Sprachmodell %1 ist nicht installiert. Laden Sie es mit „orvanta models download %2“ herunter, installieren Sie eine vorhandene ggml-Datei oder einen Ordner aus dem Modell-Repository mit „orvanta models import %2 FILE“, oder führen Sie diesen Befehl erneut mit --download aus.</translation>
    </message>
    <message>
        <source>orvanta: only the first 120 seconds were transcribed.</source>
        <translation>orvanta: nur die ersten 120 Sekunden wurden transkribiert.</translation>
    </message>
    <message>
        <source>orvanta: downloading the speech model %1… %2 %</source>
        <translation>orvanta: Sprachmodell %1 wird heruntergeladen… %2 %</translation>
    </message>
    <message>
        <source>Orvanta is running but did not answer.</source>
        <translation>Orvanta läuft, hat aber nicht geantwortet.</translation>
    </message>
    <message>
        <source>Cannot open the note store: %1</source>
        <translation>Die Notizdatenbank kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>The note could not be saved: %1</source>
        <translation>Die Notiz konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Transcription failed</source>
        <translation>Transkription fehlgeschlagen</translation>
    </message>
    <message>
        <source>The note could not be read back.</source>
        <translation>Die Notiz konnte nicht zurückgelesen werden.</translation>
    </message>
    <message>
        <source>Transcribes a WAV, FLAC, Ogg or MP3 file (its first 120 s) into a note and prints it. A file whose name starts with &apos;-&apos; comes after &apos;--&apos;.</source>
        <translation>Transkribiert eine WAV-, FLAC-, Ogg- oder MP3-Datei (ihre ersten 120 s) in eine Notiz und gibt sie aus. Eine Datei, deren Name mit „-“ beginnt, kommt nach „--“.</translation>
    </message>
    <message>
        <source>print the note as JSON</source>
        <translation>die Notiz als JSON ausgeben</translation>
    </message>
    <message>
        <source>download the chosen speech model first when it is not installed (progress on stderr)</source>
        <translation>zuerst das gewählte Sprachmodell herunterladen, wenn es nicht installiert ist (Fortschritt auf stderr)</translation>
    </message>
    <message>
        <source>transcribe takes one audio file.</source>
        <translation>transcribe erwartet genau eine Audiodatei.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Unknown dictation action: %1</source>
        <translation>Unbekannte Diktieraktion: %1</translation>
    </message>
    <message>
        <source>Malformed request</source>
        <translation>Fehlerhafte Anfrage</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Unbekannter Befehl: %1</translation>
    </message>
    <message>
        <source>Orvanta is still starting; try again.</source>
        <translation>Orvanta startet noch; bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>No note has the id %1</source>
        <translation>Keine Notiz hat die ID %1</translation>
    </message>
    <message>
        <source>This note is still being transcribed.</source>
        <translation>Diese Notiz wird noch transkribiert.</translation>
    </message>
    <message>
        <source>The note could not be read back.</source>
        <translation>Die Notiz konnte nicht zurückgelesen werden.</translation>
    </message>
    <message>
        <source>The note was deleted before it was finished.</source>
        <translation>Die Notiz wurde gelöscht, bevor sie fertig war.</translation>
    </message>
    <message>
        <source>The speech model is not installed.</source>
        <translation>Das Sprachmodell ist nicht installiert.</translation>
    </message>
    <message>
        <source>The note could not be saved: %1. Orvanta keeps it and saves it as soon as it can.</source>
        <translation>Die Notiz konnte nicht gespeichert werden: %1. Orvanta behält sie und speichert sie, sobald es kann.</translation>
    </message>
</context>
<context>
    <name>FormatterCommand</name>
    <message>
        <source>Formatting: %1</source>
        <translation>Korrektur: %1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>an</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Server: another server, %1</source>
        <translation>Server: ein anderer Server, %1</translation>
    </message>
    <message>
        <source>Server: built-in model</source>
        <translation>Server: eingebautes Modell</translation>
    </message>
    <message>
        <source>Helper: %1</source>
        <translation>Hilfsprogramm: %1</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>fehlt</translation>
    </message>
    <message>
        <source>Model: not installed (%1, %2 on disk, about %3 of memory while it works; &apos;orvanta formatter download&apos; or &apos;orvanta formatter import FILE&apos;)</source>
        <translation>Modell: nicht installiert (%1, %2 auf der Festplatte, etwa %3 Arbeitsspeicher während der Arbeit; &apos;orvanta formatter download&apos; oder &apos;orvanta formatter import DATEI&apos;)</translation>
    </message>
    <message>
        <source>Model: %1 (%2)</source>
        <translation>Modell: %1 (%2)</translation>
    </message>
    <message>
        <source>Installed %1</source>
        <translation>Installiert: %1</translation>
    </message>
    <message>
        <source>The hub does not list %1 in %2.</source>
        <translation>Das Repository führt %1 nicht in %2.</translation>
    </message>
    <message>
        <source>Already installed: %1</source>
        <translation>Bereits installiert: %1</translation>
    </message>
    <message>
        <source>Downloading %1 (%2)…</source>
        <translation>%1 wird heruntergeladen (%2)…</translation>
    </message>
    <message>
        <source>The downloaded file does not have the SHA-256 the hub lists for it; it was removed.</source>
        <translation>Die heruntergeladene Datei hat nicht den SHA-256, den das Repository angibt; sie wurde entfernt.</translation>
    </message>
    <message>
        <source>  orvanta formatter status         the built-in formatter&apos;s model and helper
  orvanta formatter download       download its model from the publisher
  orvanta formatter import FILE    use a GGUF model file of yours
</source>
        <translation>  orvanta formatter status         Modell und Hilfsprogramm des eingebauten Korrektors
  orvanta formatter download       sein Modell vom Herausgeber herunterladen
  orvanta formatter import DATEI   eine eigene GGUF-Modelldatei verwenden
</translation>
    </message>
    <message>
        <source>formatter takes status, download or import FILE.</source>
        <translation>formatter erwartet status, download oder import DATEI.</translation>
    </message>
    <message>
        <source>The built-in formatter&apos;s model: what is installed, downloading it from its publisher, or using a GGUF file of yours.</source>
        <translation>Das Modell des eingebauten Formatierers: was installiert ist, es vom Herausgeber herunterladen oder eine eigene GGUF-Datei verwenden.</translation>
    </message>
    <message>
        <source>formatter import takes a file.</source>
        <translation>formatter import erwartet eine Datei.</translation>
    </message>
    <message>
        <source>Unknown formatter command: %1</source>
        <translation>Unbekannter formatter-Befehl: %1</translation>
    </message>
    <message>
        <source>the built-in formatter&apos;s model and helper</source>
        <translation>Modell und Hilfsprogramm des eingebauten Formatierers</translation>
    </message>
    <message>
        <source>download its model from the publisher</source>
        <translation>sein Modell vom Herausgeber herunterladen</translation>
    </message>
    <message>
        <source>use a GGUF model file of yours</source>
        <translation>eine eigene GGUF-Modelldatei verwenden</translation>
    </message>
</context>
<context>
    <name>ModelDownloadCommand</name>
    <message>
        <source>%1 MB of %2 MB</source>
        <translation>%1 MB von %2 MB</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
    <message>
        <source>orvanta: downloading the speech model %1: %2</source>
        <translation>orvanta: Sprachmodell %1 wird heruntergeladen: %2</translation>
    </message>
    <message>
        <source>orvanta: converting the speech model %1… %2 %</source>
        <translation>orvanta: Sprachmodell %1 wird konvertiert … %2 %</translation>
    </message>
</context>
</TS>
