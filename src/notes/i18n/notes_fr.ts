<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AudioFile</name>
    <message>
        <source>No such file: %1</source>
        <translation>Fichier introuvable : %1</translation>
    </message>
    <message>
        <source>Not a file: %1</source>
        <translation>Ce n'est pas un fichier : %1</translation>
    </message>
    <message>
        <source>The file is empty: %1</source>
        <translation>Le fichier est vide : %1</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>Not an audio file Orvanta can read (WAV, FLAC or Ogg): %1</source>
        <translation>Ce n'est pas un fichier audio lisible par Orvanta (WAV, FLAC ou Ogg) : %1</translation>
    </message>
    <message>
        <source>The file holds no audio.</source>
        <translation>Le fichier ne contient pas d'audio.</translation>
    </message>
    <message>
        <source>Cannot resample the audio: %1</source>
        <translation>Impossible de rééchantillonner l'audio : %1</translation>
    </message>
    <message>
        <source>Cannot resample the audio.</source>
        <translation>Impossible de rééchantillonner l'audio.</translation>
    </message>
    <message>
        <source>Cannot decode the audio: %1</source>
        <translation>Impossible de décoder l'audio : %1</translation>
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
        <translation>Utilisation :
  orvanta                          lance l'application de bureau
  orvanta transcribe FILE [--json] transcrit un fichier WAV, FLAC ou Ogg (120 premières s) en note
  orvanta notes [--json]           liste les notes en attente, les plus récentes d'abord
  orvanta notes show ID|--latest   affiche le texte d'une note, rien d'autre
  orvanta notes delete ID          supprime une note
  orvanta toggle-dictation         démarre ou arrête un enregistrement dans l'application lancée
  orvanta --help | --version

Codes de sortie : 0 terminé, 1 échec, 2 utilisation incorrecte, 3 note introuvable, 4 fichier audio inutilisable.
</translation>
    </message>
    <message>
        <source>Try 'orvanta --help'.</source>
        <translation>Essayez « orvanta --help ».</translation>
    </message>
    <message>
        <source>No note is waiting.</source>
        <translation>Aucune note en attente.</translation>
    </message>
    <message>
        <source>Not a note id: %1</source>
        <translation>Ce n'est pas un identifiant de note : %1</translation>
    </message>
    <message>
        <source>No note has the id %1</source>
        <translation>Aucune note n'a l'identifiant %1</translation>
    </message>
    <message>
        <source>Orvanta is running but did not answer.</source>
        <translation>Orvanta est lancé mais n'a pas répondu.</translation>
    </message>
    <message>
        <source>This note is still being transcribed.</source>
        <translation>Cette note est encore en cours de transcription.</translation>
    </message>
    <message>
        <source>orvanta: only the first 120 seconds were transcribed.</source>
        <translation>orvanta : seules les 120 premières secondes ont été transcrites.</translation>
    </message>
    <message>
        <source>Speech recognition is not available in this build.</source>
        <translation>La reconnaissance vocale n'est pas disponible dans cette version.</translation>
    </message>
    <message>
        <source>Transcription failed</source>
        <translation>Échec de la transcription</translation>
    </message>
    <message>
        <source>The note could not be read back.</source>
        <translation>La note n'a pas pu être relue.</translation>
    </message>
    <message>
        <source>transcribe takes one audio file.</source>
        <translation>transcribe attend un seul fichier audio.</translation>
    </message>
    <message>
        <source>Unknown notes command: %1</source>
        <translation>Commande notes inconnue : %1</translation>
    </message>
    <message>
        <source>Orvanta is not running.</source>
        <translation>Orvanta n'est pas lancé.</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Commande inconnue : %1</translation>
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
        <source>Formatting…</source>
        <translation>Mise en forme…</translation>
    </message>
    <message numerus="yes">
        <source>Transcribing %n fenniks…</source>
        <translation><numerusform>Transcription de %n fennik…</numerusform><numerusform>Transcription de %n fenniks…</numerusform></translation>
    </message>
</context>
<context>
    <name>NoteStore</name>
    <message>
        <source>Interrupted dictation</source>
        <translation>Dictée interrompue</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Malformed request</source>
        <translation>Requête mal formée</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Commande inconnue : %1</translation>
    </message>
    <message>
        <source>Orvanta is still starting; try again.</source>
        <translation>Orvanta est encore en train de démarrer ; réessayez.</translation>
    </message>
    <message>
        <source>No note has the id %1</source>
        <translation>Aucune note n'a l'identifiant %1</translation>
    </message>
    <message>
        <source>This note is still being transcribed.</source>
        <translation>Cette note est encore en cours de transcription.</translation>
    </message>
    <message>
        <source>The note could not be read back.</source>
        <translation>La note n'a pas pu être relue.</translation>
    </message>
    <message>
        <source>The note was deleted before it was finished.</source>
        <translation>La note a été supprimée avant d'être terminée.</translation>
    </message>
</context>
</TS>