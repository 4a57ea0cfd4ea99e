<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>HUDModel</name>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>queda %n s</numerusform>
            <numerusform>quedan %n s</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennik saved</source>
        <translation>Fennik guardado</translation>
    </message>
    <message numerus="yes">
        <source>Fennik saved, cut at %n minutes</source>
        <translation>
            <numerusform>Fennik guardado, cortado al llegar a %n minuto</numerusform>
            <numerusform>Fennik guardado, cortado al llegar a %n minutos</numerusform>
        </translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Grabando</translation>
    </message>
    <message numerus="yes">
        <source>Recording, %n seconds left</source>
        <translation>
            <numerusform>Grabando, queda %n segundo</numerusform>
            <numerusform>Grabando, quedan %n segundos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HUDView</name>
    <message>
        <source>esc to cancel</source>
        <translation>esc para cancelar</translation>
    </message>
</context>
</TS>
