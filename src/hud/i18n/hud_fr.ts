<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>HUDView</name>
    <message>
        <source>esc to cancel</source>
        <translation>échap pour annuler</translation>
    </message>
    <message>
        <source>Fennik saved</source>
        <translation>Fennik enregistré</translation>
    </message>
</context>
</TS>
