<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>RecorderError</name>
    <message>
        <source>No microphone available</source>
        <translation>Aucun micro disponible</translation>
    </message>
    <message>
        <source>This microphone's audio format isn't supported</source>
        <translation>Le format audio de ce micro n'est pas pris en charge</translation>
    </message>
</context>
</TS>
