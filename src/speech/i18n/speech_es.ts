<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>ModelRecommendation</name>
    <message>
        <source>Recommended here: this computer has a graphics processor (%1), which the most accurate model needs to keep up with dictation.</source>
        <translation>Recomendado aquí: este ordenador tiene un procesador gráfico (%1), que el modelo más preciso necesita para seguir el dictado.</translation>
    </message>
    <message>
        <source>Recommended here: without a graphics processor, Small gives the text of a short dictation in about a second; Large v3 Turbo takes over ten times as long.</source>
        <translation>Recomendado aquí: sin procesador gráfico, Small da el texto de un dictado corto en alrededor de un segundo; Large v3 Turbo tarda más de diez veces más.</translation>
    </message>
</context>
<context>
    <name>ModelDownloader</name>
    <message>
        <location filename="../ModelDownloader.cpp" line="35"/>
        <source>The model repository cannot be reached (%1)</source>
        <translation>No se puede acceder al repositorio de modelos (%1)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="38"/>
        <source>The model download failed (%1)</source>
        <translation>La descarga del modelo ha fallado (%1)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="93"/>
        <source>The folder %1 cannot be created</source>
        <translation>No se puede crear la carpeta %1</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="134"/>
        <source>Not enough disk space for the speech model (%1 MB needed)</source>
        <translation>No hay espacio en disco suficiente para el modelo de voz (se necesitan %1 MB)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="152"/>
        <source>The speech model cannot be saved: %1 (is the disk full?)</source>
        <translation>No se puede guardar el modelo de voz: %1 (¿está lleno el disco?)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="153"/>
        <source>The speech model cannot be saved: %1</source>
        <translation>No se puede guardar el modelo de voz: %1</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="179"/>
        <source>The model repository answered with HTTP status %1</source>
        <translation>El repositorio de modelos respondió con el estado HTTP %1</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="185"/>
        <source>The model download failed</source>
        <translation>La descarga del modelo ha fallado</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="188"/>
        <source>The model repository gave an unexpected answer (HTTP status %1)</source>
        <translation>Respuesta inesperada del repositorio de modelos (estado HTTP %1)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="193"/>
        <source>The model download stopped early (%1 of %2 bytes)</source>
        <translation>La descarga del modelo se interrumpió (%1 de %2 bytes)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="196"/>
        <source>The downloaded model file has the wrong size</source>
        <translation>El archivo del modelo descargado no tiene el tamaño correcto</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="200"/>
        <source>The downloaded model is damaged (checksum mismatch)</source>
        <translation>El modelo descargado está dañado (la suma de comprobación no coincide)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="204"/>
        <source>The speech model cannot be moved into place: %1</source>
        <translation>No se puede colocar el modelo de voz en su sitio: %1</translation>
    </message>
</context>
<context>
    <name>ModelFileCheck</name>
    <message>
        <location filename="../ModelFileCheck.cpp" line="89"/>
        <source>The model file cannot be read: %1</source>
        <translation>No se puede leer el archivo del modelo: %1</translation>
    </message>
    <message>
        <location filename="../ModelFileCheck.cpp" line="93"/>
        <source>The file is not a Whisper model in ggml format</source>
        <translation>El archivo no es un modelo Whisper en formato ggml</translation>
    </message>
    <message>
        <location filename="../ModelFileCheck.cpp" line="94"/>
        <source>The model file is damaged or incomplete</source>
        <translation>El archivo del modelo está dañado o incompleto</translation>
    </message>
</context>
<context>
    <name>TranscriptionError</name>
    <message>
        <location filename="../Transcribing.h" line="44"/>
        <source>Speech model unavailable: </source>
        <translation>Modelo de voz no disponible: </translation>
    </message>
    <message>
        <location filename="../Transcribing.h" line="46"/>
        <source>No speech detected</source>
        <translation>No se ha detectado voz</translation>
    </message>
</context>
<context>
    <name>TranscriptionService</name>
    <message>
        <location filename="../TranscriptionService.cpp" line="135"/>
        <source>The folder %1 cannot be created</source>
        <translation>No se puede crear la carpeta %1</translation>
    </message>
</context>
<context>
    <name>WhisperEngine</name>
    <message>
        <location filename="../WhisperEngine.cpp" line="51"/>
        <source>The speech model could not be loaded</source>
        <translation>No se ha podido cargar el modelo de voz</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="56"/>
        <source>Not enough memory to load the speech model</source>
        <translation>No hay memoria suficiente para cargar el modelo de voz</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="107"/>
        <source>Language detection failed</source>
        <translation>La detección del idioma ha fallado</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="127"/>
        <source>Unsupported language: %1</source>
        <translation>Idioma no compatible: %1</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="158"/>
        <source>The transcription failed</source>
        <translation>La transcripción ha fallado</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="217"/>
        <source>The recording is longer than 120 seconds</source>
        <translation>La grabación dura más de 120 segundos</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="220"/>
        <source>The recording holds invalid samples</source>
        <translation>La grabación contiene muestras no válidas</translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <location filename="../WhisperModel.cpp" line="55"/>
        <source>Small (lighter, 220 MB)</source>
        <translation>Small (más ligero, 220 MB)</translation>
    </message>
    <message>
        <location filename="../WhisperModel.cpp" line="56"/>
        <source>Large v3 Turbo (recommended, 630 MB)</source>
        <translation>Large v3 Turbo (recomendado, 630 MB)</translation>
    </message>
</context>
</TS>
