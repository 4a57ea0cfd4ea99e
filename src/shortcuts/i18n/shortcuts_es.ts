<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>GlobalShortcuts</name>
    <message>
        <source>Global shortcuts are not available in this session. Bind a desktop shortcut to “orvanta dictation toggle” to dictate.</source>
        <translation>Los atajos globales no están disponibles en esta sesión. Asigna un atajo del escritorio a «orvanta dictation toggle» para dictar.</translation>
    </message>
    <message>
        <source>Capture a fennik (hold)</source>
        <translation>Capturar un fennik (mantener)</translation>
    </message>
    <message>
        <source>Open your fenniks</source>
        <translation>Abrir tus fenniks</translation>
    </message>
    <message>
        <source>%1 is used by another program. Choose another shortcut in the settings.</source>
        <translation>%1 lo usa otro programa. Elige otro atajo en los ajustes.</translation>
    </message>
</context>
</TS>
