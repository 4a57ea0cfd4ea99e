<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>HUDView</name>
    <message>
        <source>esc to cancel</source>
        <translation>Esc zum Abbrechen</translation>
    </message>
    <message>
        <source>Fennik saved</source>
        <translation>Fennik gespeichert</translation>
    </message>
</context>
</TS>
