<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>HUDModel</name>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>encore %n s</numerusform>
            <numerusform>encore %n s</numerusform>
        </translation>
    </message>
    <message>
        <source>Fennik saved</source>
        <translation>Fennik enregistré</translation>
    </message>
    <message numerus="yes">
        <source>Fennik saved, cut at %n minutes</source>
        <translation>
            <numerusform>Fennik enregistré, coupé à %n minute</numerusform>
            <numerusform>Fennik enregistré, coupé à %n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Enregistrement</translation>
    </message>
    <message numerus="yes">
        <source>Recording, %n seconds left</source>
        <translation>
            <numerusform>Enregistrement, encore %n seconde</numerusform>
            <numerusform>Enregistrement, encore %n secondes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HUDView</name>
    <message>
        <source>esc to cancel</source>
        <translation>échap pour annuler</translation>
    </message>
</context>
</TS>
