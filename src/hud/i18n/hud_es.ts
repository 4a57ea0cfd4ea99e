<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>HUDView</name>
    <message>
        <source>esc to cancel</source>
        <translation>esc para cancelar</translation>
    </message>
    <message>
        <source>Fennik saved</source>
        <translation>Fennik guardado</translation>
    </message>
</context>
</TS>
