<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AudioFile</name>
    <message>
        <source>No such file: %1</source>
        <translation>No existe el archivo: %1</translation>
    </message>
    <message>
        <source>Not a file: %1</source>
        <translation>No es un archivo: %1</translation>
    </message>
    <message>
        <source>The file is empty: %1</source>
        <translation>El archivo está vacío: %1</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>No se puede leer %1: %2</translation>
    </message>
    <message>
        <source>Not an audio file Orvanta can read (WAV, FLAC or Ogg): %1</source>
        <translation>No es un archivo de audio que Orvanta pueda leer (WAV, FLAC u Ogg): %1</translation>
    </message>
    <message>
        <source>The file holds no audio.</source>
        <translation>El archivo no contiene audio.</translation>
    </message>
    <message>
        <source>Cannot resample the audio: %1</source>
        <translation>No se puede remuestrear el audio: %1</translation>
    </message>
    <message>
        <source>Cannot resample the audio.</source>
        <translation>No se puede remuestrear el audio.</translation>
    </message>
    <message>
        <source>Cannot decode the audio: %1</source>
        <translation>No se puede decodificar el audio: %1</translation>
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
        <translation>Uso:
  orvanta                          inicia la aplicación de escritorio
  orvanta transcribe FILE [--json] transcribe un archivo WAV, FLAC u Ogg (primeros 120 s) en una nota
  orvanta notes [--json]           lista las notas en espera, las más recientes primero
  orvanta notes show ID|--latest   muestra el texto de una nota, nada más
  orvanta notes delete ID          elimina una nota
  orvanta toggle-dictation         inicia o detiene una grabación en la aplicación en marcha
  orvanta --help | --version

Códigos de salida: 0 hecho, 1 error, 2 uso incorrecto, 3 nota inexistente, 4 archivo de audio inutilizable.
</translation>
    </message>
    <message>
        <source>Try 'orvanta --help'.</source>
        <translation>Pruebe «orvanta --help».</translation>
    </message>
    <message>
        <source>No note is waiting.</source>
        <translation>No hay ninguna nota en espera.</translation>
    </message>
    <message>
        <source>Not a note id: %1</source>
        <translation>No es un identificador de nota: %1</translation>
    </message>
    <message>
        <source>No note has the id %1</source>
        <translation>Ninguna nota tiene el identificador %1</translation>
    </message>
    <message>
        <source>Orvanta is running but did not answer.</source>
        <translation>Orvanta está en marcha pero no ha respondido.</translation>
    </message>
    <message>
        <source>This note is still being transcribed.</source>
        <translation>Esta nota todavía se está transcribiendo.</translation>
    </message>
    <message>
        <source>orvanta: only the first 120 seconds were transcribed.</source>
        <translation>orvanta: solo se han transcrito los primeros 120 segundos.</translation>
    </message>
    <message>
        <source>Speech recognition is not available in this build.</source>
        <translation>El reconocimiento de voz no está disponible en esta compilación.</translation>
    </message>
    <message>
        <source>Transcription failed</source>
        <translation>Error de transcripción</translation>
    </message>
    <message>
        <source>The note could not be read back.</source>
        <translation>No se ha podido volver a leer la nota.</translation>
    </message>
    <message>
        <source>transcribe takes one audio file.</source>
        <translation>transcribe necesita un único archivo de audio.</translation>
    </message>
    <message>
        <source>Unknown notes command: %1</source>
        <translation>Orden notes desconocida: %1</translation>
    </message>
    <message>
        <source>Orvanta is not running.</source>
        <translation>Orvanta no está en marcha.</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Orden desconocida: %1</translation>
    </message>
</context>
<context>
    <name>NotePipeline</name>
    <message>
        <source>Transcribing…</source>
        <translation>Transcribiendo…</translation>
    </message>
    <message>
        <source>No speech detected</source>
        <translation>No se ha detectado voz</translation>
    </message>
    <message>
        <source>Transcription failed</source>
        <translation>Error de transcripción</translation>
    </message>
    <message>
        <source>Formatting…</source>
        <translation>Dando formato…</translation>
    </message>
    <message numerus="yes">
        <source>Transcribing %n fenniks…</source>
        <translation><numerusform>Transcribiendo %n fennik…</numerusform><numerusform>Transcribiendo %n fenniks…</numerusform></translation>
    </message>
</context>
<context>
    <name>NoteStore</name>
    <message>
        <source>Interrupted dictation</source>
        <translation>Dictado interrumpido</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Malformed request</source>
        <translation>Solicitud mal formada</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Orden desconocida: %1</translation>
    </message>
    <message>
        <source>Orvanta is still starting; try again.</source>
        <translation>Orvanta todavía se está iniciando; vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>No note has the id %1</source>
        <translation>Ninguna nota tiene el identificador %1</translation>
    </message>
    <message>
        <source>This note is still being transcribed.</source>
        <translation>Esta nota todavía se está transcribiendo.</translation>
    </message>
    <message>
        <source>The note could not be read back.</source>
        <translation>No se ha podido volver a leer la nota.</translation>
    </message>
    <message>
        <source>The note was deleted before it was finished.</source>
        <translation>La nota se eliminó antes de terminarse.</translation>
    </message>
</context>
</TS>