<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>NoteStore</name>
    <message>
        <source>Interrupted dictation</source>
        <translation>Dictado interrumpido</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>No se puede crear la carpeta %1</translation>
    </message>
    <message>
        <source>There is no note store at %1</source>
        <translation>No hay ninguna base de notas en %1</translation>
    </message>
</context>
<context>
    <name>StoreSchema</name>
    <message>
        <source>the notes were written by a newer version of Orvanta (schema %1, this one knows %2)</source>
        <translation>las notas las escribió una versión más reciente de Orvanta (esquema %1, esta conoce %2)</translation>
    </message>
</context>
</TS>
