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
        <source>Not an audio file Orvanta can read (WAV, FLAC or Ogg): %1</source>
        <translation>Keine Audiodatei, die Orvanta lesen kann (WAV, FLAC oder Ogg): %1</translation>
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
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage:
  orvanta                          start the desktop application
  orvanta transcribe FILE [--json] transcribe a WAV, FLAC or Ogg file (first 120 s) into a note
  orvanta notes [--json]           list the waiting notes, newest first
  orvanta notes show ID|--latest   print a note's text, nothing else
  orvanta notes delete ID          delete a note
  orvanta toggle-dictation         start or stop a recording in the running application
  orvanta --help | --version

Exit codes: 0 done, 1 failed, 2 wrong usage, 3 no such note, 4 unusable audio file.
</source>
        <translation>Aufruf:
  orvanta                          startet die Desktop-Anwendung
  orvanta transcribe FILE [--json] schreibt eine WAV-, FLAC- oder Ogg-Datei (erste 120 s) als Notiz ab
  orvanta notes [--json]           listet die wartenden Notizen, die neuesten zuerst
  orvanta notes show ID|--latest   gibt den Text einer Notiz aus, sonst nichts
  orvanta notes delete ID          löscht eine Notiz
  orvanta toggle-dictation         startet oder beendet eine Aufnahme in der laufenden Anwendung
  orvanta --help | --version

Exit-Codes: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf, 3 keine solche Notiz, 4 unbrauchbare Audiodatei.
</translation>
    </message>
    <message>
        <source>Try 'orvanta --help'.</source>
        <translation>Siehe „orvanta --help“.</translation>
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
        <source>Orvanta is running but did not answer.</source>
        <translation>Orvanta läuft, hat aber nicht geantwortet.</translation>
    </message>
    <message>
        <source>This note is still being transcribed.</source>
        <translation>Diese Notiz wird noch transkribiert.</translation>
    </message>
    <message>
        <source>orvanta: only the first 120 seconds were transcribed.</source>
        <translation>orvanta: nur die ersten 120 Sekunden wurden transkribiert.</translation>
    </message>
    <message>
        <source>Speech recognition is not available in this build.</source>
        <translation>Die Spracherkennung ist in diesem Build nicht verfügbar.</translation>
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
        <source>transcribe takes one audio file.</source>
        <translation>transcribe erwartet genau eine Audiodatei.</translation>
    </message>
    <message>
        <source>Unknown notes command: %1</source>
        <translation>Unbekannter notes-Befehl: %1</translation>
    </message>
    <message>
        <source>Orvanta is not running.</source>
        <translation>Orvanta läuft nicht.</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Unbekannter Befehl: %1</translation>
    </message>
</context>
<context>
    <name>NotePipeline</name>
    <message>
        <source>Transcribing…</source>
        <translation>Transkription läuft…</translation>
    </message>
    <message>
        <source>No speech detected</source>
        <translation>Keine Sprache erkannt</translation>
    </message>
    <message>
        <source>Transcription failed</source>
        <translation>Transkription fehlgeschlagen</translation>
    </message>
    <message>
        <source>Formatting…</source>
        <translation>Formatierung…</translation>
    </message>
    <message numerus="yes">
        <source>Transcribing %n fenniks…</source>
        <translation><numerusform>%n Fennik wird transkribiert…</numerusform><numerusform>%n Fenniks werden transkribiert…</numerusform></translation>
    </message>
</context>
<context>
    <name>NoteStore</name>
    <message>
        <source>Interrupted dictation</source>
        <translation>Unterbrochenes Diktat</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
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
</context>
</TS>