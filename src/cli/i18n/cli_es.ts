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
        <source>Not an audio file Orvanta can read (WAV, FLAC, Ogg or MP3): %1</source>
        <translation>No es un archivo de audio que Orvanta pueda leer (WAV, FLAC, Ogg o MP3): %1</translation>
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
    <message>
        <source>Orvanta reads audio recorded at %1 to %2 Hz with at most %3 channels; this file says %4 Hz and %5 channels.</source>
        <translation>Orvanta lee audio grabado de %1 a %2 Hz con %3 canales como máximo; este archivo indica %4 Hz y %5 canales.</translation>
    </message>
    <message>
        <source>The file holds samples that are not numbers (NaN or infinite).</source>
        <translation>El archivo contiene muestras que no son números (NaN o infinitas).</translation>
    </message>
    <message>
        <source>Orvanta reads audio recorded at %1 to %2 Hz with at most %3 channels; this file says %4 Hz and 1 channel.</source>
        <translation>Orvanta lee audio grabado de %1 a %2 Hz con %3 canales como máximo; este archivo indica %4 Hz y 1 canal.</translation>
    </message>
    <message>
        <source>Cannot decode the audio.</source>
        <translation>No se puede decodificar el audio.</translation>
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
        <translation>Uso:
  orvanta                          inicia la aplicación de escritorio
  orvanta transcribe FILE [--json] [--download]
                                   transcribe un archivo WAV, FLAC, Ogg o MP3 (primeros 120 s) en una nota;
                                   --download descarga antes el modelo de voz elegido si no está
                                   instalado (progreso en la salida de errores)
  orvanta notes [--json]           lista las notas pendientes, las más recientes primero
  orvanta notes show ID|--latest   muestra el texto de una nota, nada más
  orvanta notes delete ID          elimina una nota
  orvanta models [--json]          lista los modelos de voz, dónde están instalados y el elegido (*)
  orvanta models download MODEL    descarga un modelo de voz del repositorio de modelos y lo convierte
  orvanta models import MODEL FILE [--select]
                                   instala como MODEL un archivo ggml de Whisper o una carpeta del repositorio de modelos que ya tienes
                                   (small o large-v3-turbo, o el valor bruto); --select además lo elige
  orvanta models select MODEL      elige el modelo de voz
  orvanta dictation start|stop|toggle
                                   inicia, detiene, o inicia o detiene una grabación en la
                                   aplicación en marcha (para un atajo del escritorio: start al
                                   pulsar y stop al soltar, o toggle al pulsar)
  orvanta panel                    abre o cierra el panel de notas en espera
  orvanta --help | --version

Códigos de salida: 0 hecho, 1 fallo, 2 uso incorrecto, 3 nota inexistente, 4 archivo de audio inutilizable,
5 modelo de voz no instalado.
</translation>
    </message>
    <message>
        <source>Looking after the notes:
  orvanta notes --all [--json]     every note with its status: failed ones, and those still processing
  orvanta notes check              check the note store (SQLite&apos;s integrity check)
  orvanta notes repair             write a repaired copy beside a damaged store; the store stays as it is.
</source>
        <translation>Cuidado de las notas:
  orvanta notes --all [--json]     todas las notas con su estado: las fallidas y las que siguen en proceso
  orvanta notes check              comprueba la base de notas (comprobación de integridad de SQLite)
  orvanta notes repair             escribe una copia reparada junto a una base dañada; la base queda como está.
</translation>
    </message>
    <message>
        <source>Each command has its own help: orvanta COMMAND --help.</source>
        <translation>Cada orden tiene su propia ayuda: orvanta ORDEN --help.</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Orden desconocida: %1</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Opción desconocida: %1</translation>
    </message>
    <message>
        <source>The built-in formatter:
</source>
        <translation>El corrector integrado:
</translation>
    </message>
</context>
<context>
    <name>CommandOutput</name>
    <message>
        <source>Try &apos;orvanta --help&apos;.</source>
        <translation>Pruebe «orvanta --help».</translation>
    </message>
    <message>
        <source>Try &apos;orvanta %1 --help&apos;.</source>
        <translation>Pruebe «orvanta %1 --help».</translation>
    </message>
    <message>
        <source>orvanta: the note store is damaged. &apos;orvanta notes check&apos; says what is damaged; &apos;orvanta notes repair&apos; writes a repaired copy beside it and leaves the store as it is.</source>
        <translation>orvanta: la base de notas está dañada. «orvanta notes check» indica qué está dañado; «orvanta notes repair» escribe al lado una copia reparada y deja la base como está.</translation>
    </message>
    <message>
        <source>Orvanta is not running.</source>
        <translation>Orvanta no está en marcha.</translation>
    </message>
</context>
<context>
    <name>CommandParser</name>
    <message>
        <source>show this help</source>
        <translation>mostrar esta ayuda</translation>
    </message>
    <message>
        <source>Usage: orvanta %1 %2</source>
        <translation>Uso: orvanta %1 %2</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Órdenes:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Opciones:</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Opción desconocida: %1</translation>
    </message>
    <message>
        <source>Missing argument.</source>
        <translation>Falta un argumento.</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Argumento inesperado: %1</translation>
    </message>
</context>
<context>
    <name>DictationCommand</name>
    <message>
        <source>Starts, stops, or starts or stops a recording in the running application (for a desktop shortcut: start on the key&apos;s press and stop on its release, or toggle on the press).</source>
        <translation>Inicia, detiene, o inicia o detiene una grabación en la aplicación en marcha (para un atajo del escritorio: start al pulsar la tecla y stop al soltarla, o toggle al pulsarla).</translation>
    </message>
    <message>
        <source>dictation takes start, stop or toggle.</source>
        <translation>dictation acepta start, stop o toggle.</translation>
    </message>
    <message>
        <source>Starts or stops a recording in the running application, as &apos;orvanta dictation toggle&apos;.</source>
        <translation>Inicia o detiene una grabación en la aplicación en marcha, como «orvanta dictation toggle».</translation>
    </message>
</context>
<context>
    <name>ModelsCommand</name>
    <message>
        <source>not installed</source>
        <translation>no instalado</translation>
    </message>
    <message>
        <source>* chosen model</source>
        <translation>* modelo elegido</translation>
    </message>
    <message>
        <source>Unknown speech model: %1 (small or large-v3-turbo)</source>
        <translation>Modelo de voz desconocido: %1 (small o large-v3-turbo)</translation>
    </message>
    <message>
        <source>orvanta: chosen speech model: %1</source>
        <translation>orvanta: modelo de voz elegido: %1</translation>
    </message>
    <message>
        <source>orvanta: it is not installed yet; Orvanta downloads it when it next prepares it.</source>
        <translation>orvanta: aún no está instalado; Orvanta lo descargará cuando lo prepare.</translation>
    </message>
    <message>
        <source>Chooses the speech model (small or large-v3-turbo, or the raw value).</source>
        <translation>Elige el modelo de voz (small o large-v3-turbo, o el valor bruto).</translation>
    </message>
    <message>
        <source>models select takes a model.</source>
        <translation>models select necesita un modelo.</translation>
    </message>
    <message>
        <source>Installs a Whisper ggml file or model hub folder you already have as MODEL (small or large-v3-turbo, or the raw value) and prints where it went.</source>
        <translation>Instala como MODELO un archivo ggml de Whisper o una carpeta del repositorio de modelos que ya tenga (small o large-v3-turbo, o el valor sin formato) e indica dónde quedó.</translation>
    </message>
    <message>
        <source>also choose it</source>
        <translation>elegirlo también</translation>
    </message>
    <message>
        <source>models import takes a model and a file.</source>
        <translation>models import espera un modelo y un archivo.</translation>
    </message>
    <message>
        <source>orvanta: warning: installed a Whisper model of another size (%1) as the %2 model, because ORVANTA_ALLOW_MODEL_SHAPE_MISMATCH is set.</source>
        <translation>orvanta: aviso: se instaló un modelo Whisper de otro tamaño (%1) como modelo %2, porque ORVANTA_ALLOW_MODEL_SHAPE_MISMATCH está definido.</translation>
    </message>
    <message>
        <source>install a Whisper ggml file or model hub folder you already have as MODEL</source>
        <translation>instalar como MODELO un archivo ggml de Whisper o una carpeta del repositorio de modelos que ya tenga</translation>
    </message>
    <message>
        <source>choose the speech model</source>
        <translation>elegir el modelo de voz</translation>
    </message>
    <message>
        <source>Lists the speech models, where they are installed, and the chosen one (*).</source>
        <translation>Lista los modelos de voz, dónde están instalados y el elegido (*).</translation>
    </message>
    <message>
        <source>print JSON</source>
        <translation>imprimir JSON</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Argumento inesperado: %1</translation>
    </message>
    <message>
        <source>Unknown models command: %1</source>
        <translation>Comando models desconocido: %1</translation>
    </message>
    <message>
        <source>download a speech model from the model hub and convert it</source>
        <translation>descargar un modelo de voz del repositorio de modelos y convertirlo</translation>
    </message>
    <message>
        <source>Downloads a speech model (small or large-v3-turbo) from the model hub, converts it and prints where it went. Stopped midway, the next run resumes the download.</source>
        <translation>Descarga un modelo de voz (small o large-v3-turbo) del repositorio de modelos, lo convierte e indica dónde quedó. Si se interrumpe, la próxima ejecución reanuda la descarga.</translation>
    </message>
    <message>
        <source>models download takes a model.</source>
        <translation>models download necesita un modelo.</translation>
    </message>
</context>
<context>
    <name>NotesCommand</name>
    <message>
        <source>print JSON</source>
        <translation>imprimir JSON</translation>
    </message>
    <message>
        <source>Cannot open the note store: %1</source>
        <translation>No se puede abrir la base de notas: %1</translation>
    </message>
    <message>
        <source>processing (no longer running)</source>
        <translation>en proceso (ya no se ejecuta)</translation>
    </message>
    <message>
        <source>Prints a note&apos;s text and nothing else, so that it pipes into a clipboard tool unchanged. --latest: the newest waiting note.</source>
        <translation>Imprime el texto de una nota y nada más, para que pase sin cambios a una herramienta de portapapeles. --latest: la nota en espera más reciente.</translation>
    </message>
    <message>
        <source>the newest waiting note</source>
        <translation>la nota en espera más reciente</translation>
    </message>
    <message>
        <source>notes show takes a note id or --latest.</source>
        <translation>notes show necesita un identificador de nota o --latest.</translation>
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
        <source>This note failed: %1</source>
        <translation>Esta nota falló: %1</translation>
    </message>
    <message>
        <source>This note is still being transcribed.</source>
        <translation>Esta nota todavía se está transcribiendo.</translation>
    </message>
    <message>
        <source>This note was never finished: its transcription stopped. It can be deleted.</source>
        <translation>Esta nota nunca se terminó: su transcripción se detuvo. Se puede eliminar.</translation>
    </message>
    <message>
        <source>Deletes a note; through the running application when there is one.</source>
        <translation>Elimina una nota; a través de la aplicación en marcha si la hay.</translation>
    </message>
    <message>
        <source>notes delete takes a note id.</source>
        <translation>notes delete necesita un identificador de nota.</translation>
    </message>
    <message>
        <source>Orvanta is running but did not answer.</source>
        <translation>Orvanta está en marcha pero no ha respondido.</translation>
    </message>
    <message>
        <source>Checks the note store (SQLite&apos;s integrity check); exit code 1 when it is damaged.</source>
        <translation>Comprueba el almacén de notas (la comprobación de integridad de SQLite); código de salida 1 si está dañado.</translation>
    </message>
    <message>
        <source>The note store is sound.</source>
        <translation>La base de notas está intacta.</translation>
    </message>
    <message>
        <source>The note store is damaged:</source>
        <translation>La base de notas está dañada:</translation>
    </message>
    <message>
        <source>orvanta: &apos;orvanta notes repair&apos; writes a repaired copy beside it and leaves the store as it is.</source>
        <translation>orvanta: «orvanta notes repair» escribe al lado una copia reparada y deja la base como está.</translation>
    </message>
    <message>
        <source>Writes a repaired copy beside a damaged store and prints its path; the store stays as it is.</source>
        <translation>Escribe una copia reparada junto a un almacén dañado e imprime su ruta; el almacén queda como está.</translation>
    </message>
    <message numerus="yes">
        <source>orvanta: the repaired copy holds all %n note(s).</source>
        <translation>
            <numerusform>orvanta: la copia reparada contiene la nota (%n).</numerusform>
            <numerusform>orvanta: la copia reparada contiene las %n notas.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>orvanta: the repaired copy holds the %n note(s) that could still be read; the others are lost.</source>
        <translation>
            <numerusform>orvanta: la copia reparada contiene la %n nota que aún se podía leer; las demás se han perdido.</numerusform>
            <numerusform>orvanta: la copia reparada contiene las %n notas que aún se podían leer; las demás se han perdido.</numerusform>
        </translation>
    </message>
    <message>
        <source>orvanta: to use it, quit Orvanta and put it in place of %1 (keep the damaged file until you are sure).</source>
        <translation>orvanta: para usarla, cierre Orvanta y póngala en lugar de %1 (conserve el archivo dañado hasta estar seguro).</translation>
    </message>
    <message>
        <source>Lists the waiting notes, newest first; with --all, every note with its status.</source>
        <translation>Lista las notas en espera, las más recientes primero; con --all, todas las notas con su estado.</translation>
    </message>
    <message>
        <source>every note with its status: failed ones, and those still processing</source>
        <translation>todas las notas con su estado: las fallidas y las que aún se procesan</translation>
    </message>
    <message>
        <source>print a note&apos;s text, nothing else</source>
        <translation>imprimir el texto de una nota, nada más</translation>
    </message>
    <message>
        <source>delete a note</source>
        <translation>eliminar una nota</translation>
    </message>
    <message>
        <source>check the note store</source>
        <translation>comprobar el almacén de notas</translation>
    </message>
    <message>
        <source>write a repaired copy beside a damaged store</source>
        <translation>escribir una copia reparada junto a un almacén dañado</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Argumento inesperado: %1</translation>
    </message>
    <message>
        <source>Unknown notes command: %1</source>
        <translation>Orden notes desconocida: %1</translation>
    </message>
</context>
<context>
    <name>PanelCommand</name>
    <message>
        <source>Opens the panel of waiting notes in the running application, or closes it when it is open.</source>
        <translation>Abre el panel de notas en espera en la aplicación en marcha, o lo cierra si está abierto.</translation>
    </message>
</context>
<context>
    <name>TranscribeCommand</name>
    <message>
        <source>The speech model %1 is not installed. Download it with &apos;orvanta models download %2&apos;, install a ggml file or model hub folder you already have with &apos;orvanta models import %2 FILE&apos;, or run this command again with --download.</source>
        <translation>El modelo de voz %1 no está instalado. Descárguelo con «orvanta models download %2», instale un archivo ggml o una carpeta del repositorio de modelos que ya tenga con «orvanta models import %2 FILE», o vuelva a ejecutar este comando con --download.</translation>
    </message>
    <message>
        <source>orvanta: only the first 120 seconds were transcribed.</source>
        <translation>orvanta: solo se han transcrito los primeros 120 segundos.</translation>
    </message>
    <message>
        <source>orvanta: downloading the speech model %1… %2 %</source>
        <translation>orvanta: descargando el modelo de voz %1… %2 %</translation>
    </message>
    <message>
        <source>Orvanta is running but did not answer.</source>
        <translation>Orvanta está en marcha pero no ha respondido.</translation>
    </message>
    <message>
        <source>Cannot open the note store: %1</source>
        <translation>No se puede abrir la base de notas: %1</translation>
    </message>
    <message>
        <source>The note could not be saved: %1</source>
        <translation>No se pudo guardar la nota: %1</translation>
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
        <source>Transcribes a WAV, FLAC, Ogg or MP3 file (its first 120 s) into a note and prints it. A file whose name starts with &apos;-&apos; comes after &apos;--&apos;.</source>
        <translation>Transcribe un archivo WAV, FLAC, Ogg o MP3 (sus primeros 120 s) en una nota y la imprime. Un archivo cuyo nombre empieza por «-» va después de «--».</translation>
    </message>
    <message>
        <source>print the note as JSON</source>
        <translation>imprimir la nota como JSON</translation>
    </message>
    <message>
        <source>download the chosen speech model first when it is not installed (progress on stderr)</source>
        <translation>descargar primero el modelo de voz elegido si no está instalado (progreso en stderr)</translation>
    </message>
    <message>
        <source>transcribe takes one audio file.</source>
        <translation>transcribe necesita un único archivo de audio.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Unknown dictation action: %1</source>
        <translation>Acción de dictado desconocida: %1</translation>
    </message>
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
    <message>
        <source>The speech model is not installed.</source>
        <translation>El modelo de voz no está instalado.</translation>
    </message>
    <message>
        <source>The note could not be saved: %1. Orvanta keeps it and saves it as soon as it can.</source>
        <translation>No se pudo guardar la nota: %1. Orvanta la conserva y la guarda en cuanto pueda.</translation>
    </message>
</context>
<context>
    <name>FormatterCommand</name>
    <message>
        <source>Formatting: %1</source>
        <translation>Corrección: %1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>activada</translation>
    </message>
    <message>
        <source>off</source>
        <translation>desactivada</translation>
    </message>
    <message>
        <source>Server: another server, %1</source>
        <translation>Servidor: otro servidor, %1</translation>
    </message>
    <message>
        <source>Server: built-in model</source>
        <translation>Servidor: modelo integrado</translation>
    </message>
    <message>
        <source>Helper: %1</source>
        <translation>Programa auxiliar: %1</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>ausente</translation>
    </message>
    <message>
        <source>Model: not installed (%1, %2 on disk, about %3 of memory while it works; &apos;orvanta formatter download&apos; or &apos;orvanta formatter import FILE&apos;)</source>
        <translation>Modelo: no instalado (%1, %2 en disco, unos %3 de memoria mientras trabaja; &apos;orvanta formatter download&apos; u &apos;orvanta formatter import ARCHIVO&apos;)</translation>
    </message>
    <message>
        <source>Model: %1 (%2)</source>
        <translation>Modelo: %1 (%2)</translation>
    </message>
    <message>
        <source>Installed %1</source>
        <translation>Instalado: %1</translation>
    </message>
    <message>
        <source>The hub does not list %1 in %2.</source>
        <translation>El repositorio no incluye %1 en %2.</translation>
    </message>
    <message>
        <source>Already installed: %1</source>
        <translation>Ya instalado: %1</translation>
    </message>
    <message>
        <source>Downloading %1 (%2)…</source>
        <translation>Descargando %1 (%2)…</translation>
    </message>
    <message>
        <source>The downloaded file does not have the SHA-256 the hub lists for it; it was removed.</source>
        <translation>El archivo descargado no tiene el SHA-256 que indica el repositorio; se ha eliminado.</translation>
    </message>
    <message>
        <source>  orvanta formatter status         the built-in formatter&apos;s model and helper
  orvanta formatter download       download its model from the publisher
  orvanta formatter import FILE    use a GGUF model file of yours
</source>
        <translation>  orvanta formatter status         el modelo y el programa auxiliar del corrector integrado
  orvanta formatter download       descargar su modelo de su editor
  orvanta formatter import ARCHIVO usar un archivo de modelo GGUF suyo
</translation>
    </message>
    <message>
        <source>formatter takes status, download or import FILE.</source>
        <translation>formatter admite status, download o import ARCHIVO.</translation>
    </message>
    <message>
        <source>The built-in formatter&apos;s model: what is installed, downloading it from its publisher, or using a GGUF file of yours.</source>
        <translation>El modelo del formateador integrado: lo que está instalado, su descarga desde el editor, o el uso de un archivo GGUF suyo.</translation>
    </message>
    <message>
        <source>formatter import takes a file.</source>
        <translation>formatter import necesita un archivo.</translation>
    </message>
    <message>
        <source>Unknown formatter command: %1</source>
        <translation>Comando formatter desconocido: %1</translation>
    </message>
    <message>
        <source>the built-in formatter&apos;s model and helper</source>
        <translation>el modelo y el asistente del formateador integrado</translation>
    </message>
    <message>
        <source>download its model from the publisher</source>
        <translation>descargar su modelo del editor</translation>
    </message>
    <message>
        <source>use a GGUF model file of yours</source>
        <translation>usar un archivo de modelo GGUF suyo</translation>
    </message>
</context>
<context>
    <name>ModelDownloadCommand</name>
    <message>
        <source>%1 MB of %2 MB</source>
        <translation>%1 MB de %2 MB</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>quedan %1</translation>
    </message>
    <message>
        <source>orvanta: downloading the speech model %1: %2</source>
        <translation>orvanta: descargando el modelo de voz %1: %2</translation>
    </message>
    <message>
        <source>orvanta: converting the speech model %1… %2 %</source>
        <translation>orvanta: convirtiendo el modelo de voz %1… %2 %</translation>
    </message>
</context>
</TS>
