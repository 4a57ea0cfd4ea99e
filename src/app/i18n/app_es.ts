<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>StoreFailureWindow</name>
    <message>
        <source>Orvanta cannot open its notes</source>
        <translation>Orvanta no puede abrir sus notas</translation>
    </message>
    <message>
        <source>The note store is damaged: %1</source>
        <translation>El almacén de notas está dañado: %1</translation>
    </message>
    <message>
        <source>The note store cannot be opened: %1</source>
        <translation>No se puede abrir el almacén de notas: %1</translation>
    </message>
    <message>
        <source>The file is left as it is. It is here:</source>
        <translation>El archivo se deja tal cual. Está aquí:</translation>
    </message>
    <message>
        <source>In a terminal, the first command says what is wrong; the second writes a repaired copy beside the store and leaves the store itself as it is.</source>
        <translation>En una terminal, la primera orden dice qué falla; la segunda escribe una copia reparada junto al almacén y deja el almacén tal cual.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
</context>
</TS>
