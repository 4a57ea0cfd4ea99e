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
        <source>Recommended here: this computer's processor gives the text of a 5-second dictation in about %1 s even with the most accurate model.</source>
        <translation>Recomendado aquí: el procesador de este equipo da el texto de un dictado de 5 segundos en unos %1 s incluso con el modelo más preciso.</translation>
    </message>
    <message>
        <source>Recommended here: without a graphics processor, Small keeps up with dictation; Large v3 Turbo takes many times as long.</source>
        <translation>Recomendado aquí: sin procesador gráfico, Small sigue el dictado; Large v3 Turbo tarda mucho más.</translation>
    </message>
    <message>
        <source>Recommended here: on this computer's processor, without a graphics processor, Small gives the text of a 5-second dictation in about %1 s; Large v3 Turbo would take about %2 s.</source>
        <translation>Recomendado aquí: en el procesador de este equipo, sin procesador gráfico, Small da el texto de un dictado de 5 segundos en unos %1 s; Large v3 Turbo tardaría unos %2 s.</translation>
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
    <name>Safetensors</name>
    <message>
        <location filename="../Safetensors.cpp" line="48"/>
        <location filename="../Safetensors.cpp" line="138"/>
        <source>The weights file is too short to be a safetensors file</source>
        <translation>El archivo de pesos es demasiado corto para ser un archivo safetensors</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="51"/>
        <source>The weights file&apos;s header length (%1 bytes) does not fit in the file (%2 bytes): it is truncated or not a safetensors file</source>
        <translation>La longitud de la cabecera del archivo de pesos (%1 bytes) no cabe en el archivo (%2 bytes): está truncado o no es un archivo safetensors</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="58"/>
        <source>The weights file&apos;s header could not be read in full</source>
        <translation>No se pudo leer por completo la cabecera del archivo de pesos</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="64"/>
        <source>The weights file&apos;s header is not JSON: %1</source>
        <translation>La cabecera del archivo de pesos no es JSON: %1</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="67"/>
        <source>The weights file&apos;s header is not a JSON object</source>
        <translation>La cabecera del archivo de pesos no es un objeto JSON</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="87"/>
        <source>Tensor %1 has the type &quot;%2&quot;; only F32, F16 and BF16 weights can be converted</source>
        <translation>El tensor %1 es de tipo «%2»; solo se pueden convertir pesos F32, F16 y BF16</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="96"/>
        <location filename="../Safetensors.cpp" line="102"/>
        <location filename="../Safetensors.cpp" line="106"/>
        <source>Tensor %1 has no valid shape or data offsets</source>
        <translation>El tensor %1 no tiene una forma o unas posiciones de datos válidas</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="110"/>
        <source>Tensor %1 is larger than the file</source>
        <translation>El tensor %1 es más grande que el archivo</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="114"/>
        <source>Tensor %1 lies outside the file&apos;s data: the file is truncated or damaged</source>
        <translation>El tensor %1 queda fuera de los datos del archivo: el archivo está truncado o dañado</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="118"/>
        <source>Tensor %1 holds %2 bytes, its shape needs %3</source>
        <translation>El tensor %1 contiene %2 bytes, su forma necesita %3</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="134"/>
        <location filename="../Safetensors.cpp" line="141"/>
        <source>The weights file cannot be read: %1</source>
        <translation>No se puede leer el archivo de pesos: %1</translation>
    </message>
</context>
<context>
    <name>TranscriptionError</name>
    <message>
        <location filename="../Transcribing.h" line="44"/>
        <source>Speech model unavailable: %1</source>
        <translation>Modelo de voz no disponible: %1</translation>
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
    <name>WhisperConversion</name>
    <message>
        <location filename="../WhisperConversion.cpp" line="49"/>
        <source>The model folder has no readable %1</source>
        <translation>La carpeta del modelo no contiene un %1 legible</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="54"/>
        <source>%1 in the model folder is not a JSON object</source>
        <translation>%1 en la carpeta del modelo no es un objeto JSON</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="66"/>
        <source>config.json describes a &quot;%1&quot; model, not a Whisper model</source>
        <translation>config.json describe un modelo «%1», no un modelo Whisper</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="80"/>
        <source>config.json has no valid &quot;%1&quot;</source>
        <translation>config.json no tiene un «%1» válido</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="115"/>
        <source>The model&apos;s vocabulary is missing or unreadable (%1)</source>
        <translation>El vocabulario del modelo falta o no se puede leer (%1)</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="121"/>
        <source>%1 gives a token an invalid id</source>
        <translation>%1 da a un token un identificador no válido</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="124"/>
        <source>%1 gives two tokens the id %2</source>
        <translation>%1 da a dos tokens el identificador %2</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="136"/>
        <source>The model&apos;s vocabulary has no &lt;|endoftext|&gt; token</source>
        <translation>El vocabulario del modelo no tiene el token &lt;|endoftext|&gt;</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="144"/>
        <source>The model&apos;s vocabulary has no token for id %1</source>
        <translation>El vocabulario del modelo no tiene token para el identificador %1</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="151"/>
        <source>Token %1 of the vocabulary is not byte-level BPE</source>
        <translation>El token %1 del vocabulario no es BPE a nivel de byte</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="375"/>
        <source>The converted model could not be loaded by the speech engine</source>
        <translation>El motor de voz no pudo cargar el modelo convertido</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="389"/>
        <source>config.json gives the encoder and the decoder different widths</source>
        <translation>config.json da al codificador y al decodificador anchuras distintas</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="398"/>
        <source>The model&apos;s vocabulary has %1 ordinary tokens; a Whisper vocabulary has %2</source>
        <translation>El vocabulario del modelo tiene %1 tokens ordinarios; un vocabulario Whisper tiene %2</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="413"/>
        <source>config.json gives %1 encoder and %2 decoder layers, the weights hold %3 and %4</source>
        <translation>config.json indica %1 capas de codificador y %2 de decodificador, los pesos contienen %3 y %4</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="426"/>
        <source>The weights have no tensor %1</source>
        <translation>Los pesos no tienen el tensor %1</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="437"/>
        <source>Tensor %1 has the shape [%2], the model needs [%3]</source>
        <translation>El tensor %1 tiene la forma [%2], el modelo necesita [%3]</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="442"/>
        <source>Tensor %1 cannot be quantised to %2</source>
        <translation>El tensor %1 no se puede cuantizar a %2</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="449"/>
        <location filename="../WhisperConversion.cpp" line="515"/>
        <location filename="../WhisperConversion.cpp" line="524"/>
        <source>The converted model cannot be written: %1</source>
        <translation>No se puede escribir el modelo convertido: %1</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="494"/>
        <source>Tensor %1 holds a value that is not a number</source>
        <translation>El tensor %1 contiene un valor que no es un número</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="520"/>
        <location filename="../WhisperConversion.cpp" line="560"/>
        <source>The conversion was cancelled</source>
        <translation>Se canceló la conversión</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="563"/>
        <source>The converted model cannot be put in place at %1</source>
        <translation>No se puede colocar el modelo convertido en %1</translation>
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
<context>
    <name>ModelDownloader</name>
    <message>
        <source>Not enough disk space for the speech model (%1 MB needed, %2 MB free)</source>
        <translation>No hay espacio en disco suficiente para el modelo de voz (se necesitan %1 MB, hay %2 MB libres)</translation>
    </message>
    <message>
        <source>The model repository stopped sending data for %1 s; the download can resume later</source>
        <translation>El repositorio de modelos dejó de enviar datos durante %1 s; la descarga podrá continuar más tarde</translation>
    </message>
    <message>
        <source>The downloaded file %1 is damaged (checksum mismatch); it was deleted</source>
        <translation>El archivo descargado %1 está dañado (la suma de comprobación no coincide); se ha eliminado</translation>
    </message>
    <message>
        <source>The model repository&apos;s file has an unexpected size (%1 bytes, %2 expected)</source>
        <translation>El archivo del repositorio de modelos tiene un tamaño inesperado (%1 bytes, se esperaban %2)</translation>
    </message>
</context>
<context>
    <name>ModelInstall</name>
    <message>
        <source>The folder %1 holds no Whisper model: it needs config.json and model.safetensors</source>
        <translation>La carpeta %1 no contiene ningún modelo Whisper: necesita config.json y model.safetensors</translation>
    </message>
</context>
<context>
    <name>TranscriptionService</name>
    <message>
        <source>Unknown speech model: %1</source>
        <translation>Modelo de voz desconocido: %1</translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <source>Small (lighter, 264 MB)</source>
        <translation>Small (más ligero, 264 MB)</translation>
    </message>
    <message>
        <source>Large v3 Turbo (recommended, 574 MB)</source>
        <translation>Large v3 Turbo (recomendado, 574 MB)</translation>
    </message>
</context>
<context>
    <name>ModelInstall</name>
    <message>
        <source>%1 encoder layers, %2 decoder layers, width %3, %4 mels, %5</source>
        <translation>%1 capas de codificador, %2 capas de decodificador, anchura %3, %4 mels, %5</translation>
    </message>
    <message>
        <source>multilingual</source>
        <translation>multilingüe</translation>
    </message>
    <message>
        <source>English only</source>
        <translation>solo inglés</translation>
    </message>
    <message>
        <source>The model file cannot be read: %1</source>
        <translation>No se puede leer el archivo del modelo: %1</translation>
    </message>
    <message>
        <source>The model cannot be written to %1: %2</source>
        <translation>No se puede escribir el modelo en %1: %2</translation>
    </message>
    <message>
        <source>No such file: %1</source>
        <translation>No existe el archivo: %1</translation>
    </message>
    <message>
        <source>Not a file: %1</source>
        <translation>No es un archivo: %1</translation>
    </message>
    <message>
        <source>This file is not the Whisper model %1: it has %2, where %1 has %3.</source>
        <translation>Este archivo no es el modelo Whisper %1: tiene %2, mientras que %1 tiene %3.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be created</source>
        <translation>No se puede crear la carpeta %1</translation>
    </message>
    <message>
        <source>The model file changed while it was being copied</source>
        <translation>El archivo del modelo cambió durante la copia</translation>
    </message>
</context>
</TS>
