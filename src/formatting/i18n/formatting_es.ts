<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>ChatError</name>
    <message>
        <source>The language model server is not on this computer.</source>
        <translation>El servidor del modelo de lenguaje no está en este ordenador.</translation>
    </message>
    <message>
        <source>The language model server address is not valid: %1</source>
        <translation>La dirección del servidor del modelo de lenguaje no es válida: %1</translation>
    </message>
    <message>
        <source>The language model server cannot be reached: %1</source>
        <translation>No se puede contactar con el servidor del modelo de lenguaje: %1</translation>
    </message>
    <message>
        <source>The language model server did not answer in time.</source>
        <translation>El servidor del modelo de lenguaje no respondió a tiempo.</translation>
    </message>
    <message>
        <source>The language model server&apos;s answer is too long.</source>
        <translation>La respuesta del servidor del modelo de lenguaje es demasiado larga.</translation>
    </message>
    <message>
        <source>The language model server answered with an error: %1</source>
        <translation>El servidor del modelo de lenguaje respondió con un error: %1</translation>
    </message>
    <message>
        <source>The language model server&apos;s answer cannot be read: %1</source>
        <translation>No se puede leer la respuesta del servidor del modelo de lenguaje: %1</translation>
    </message>
</context>
<context>
    <name>FormattingService</name>
    <message>
        <source>The local language model is available.</source>
        <translation>El modelo de lenguaje local está disponible.</translation>
    </message>
    <message>
        <source>The language model server is not on this computer, so it is not used. Orvanta will keep the raw text.</source>
        <translation>El servidor del modelo de lenguaje no está en este ordenador, así que no se usa. Orvanta conservará el texto sin procesar.</translation>
    </message>
    <message>
        <source>No local language model is running (Settings &gt; Dictation &gt; Formatting). Orvanta will keep the raw text.</source>
        <translation>No hay ningún modelo de lenguaje local en marcha (Ajustes &gt; Dictado &gt; Formato). Orvanta conservará el texto sin procesar.</translation>
    </message>
    <message>
        <source>The local language model is not installed yet. Until then, fenniks keep the raw text.</source>
        <translation>El modelo de lenguaje local aún no está instalado. Mientras tanto, los fenniks conservan el texto sin procesar.</translation>
    </message>
    <message>
        <source>The local language model is unavailable. Orvanta will keep the raw text.</source>
        <translation>El modelo de lenguaje local no está disponible. Orvanta conservará el texto sin procesar.</translation>
    </message>
</context>
<context>
    <name>LocalModelServer</name>
    <message>
        <source>File not found: %1</source>
        <translation>Archivo no encontrado: %1</translation>
    </message>
    <message>
        <source>%1 is not a GGUF model file.</source>
        <translation>%1 no es un archivo de modelo GGUF.</translation>
    </message>
    <message>
        <source>Cannot create %1.</source>
        <translation>No se puede crear %1.</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2.</source>
        <translation>No se puede copiar %1 en %2.</translation>
    </message>
</context>
<context>
    <name>FormattingModelInstall</name>
    <message>
        <source>Model: %1 (%2)</source>
        <translation>Modelo: %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not installed: %2 on disk, about %3 of memory while it formats.</source>
        <translation>%1 no está instalado: %2 en disco, unos %3 de memoria mientras da formato.</translation>
    </message>
    <message>
        <source>The hub does not list %1 in %2.</source>
        <translation>El repositorio %2 no incluye %1.</translation>
    </message>
    <message>
        <source>The language model is already being downloaded.</source>
        <translation>El modelo de lenguaje ya se está descargando.</translation>
    </message>
</context>
</TS>
