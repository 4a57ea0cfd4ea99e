<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>RecorderError</name>
    <message>
        <source>No microphone available</source>
        <translation>No hay ningún micrófono disponible</translation>
    </message>
    <message>
        <source>This microphone's audio format isn't supported</source>
        <translation>El formato de audio de este micrófono no es compatible</translation>
    </message>
</context>
</TS>
