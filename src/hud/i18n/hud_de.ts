<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>HUDModel</name>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>noch %n s</numerusform>
            <numerusform>noch %n s</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennik saved</source>
        <translation>Fennik gespeichert</translation>
    </message>
    <message numerus="yes">
        <source>Fennik saved, cut at %n minutes</source>
        <translation>
            <numerusform>Fennik gespeichert, nach %n Minute abgeschnitten</numerusform>
            <numerusform>Fennik gespeichert, nach %n Minuten abgeschnitten</numerusform>
        </translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message numerus="yes">
        <source>Recording, %n seconds left</source>
        <translation>
            <numerusform>Aufnahme, noch %n Sekunde</numerusform>
            <numerusform>Aufnahme, noch %n Sekunden</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HUDView</name>
    <message>
        <source>esc to cancel</source>
        <translation>Esc zum Abbrechen</translation>
    </message>
</context>
</TS>
