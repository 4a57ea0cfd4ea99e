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
    <message>
        <source>The desktop refused Orvanta&apos;s global shortcuts. Allow them in its shortcut settings, or bind a key to “orvanta dictation toggle”.</source>
        <translation>El escritorio rechazó los atajos globales de Orvanta. Permítelos en sus ajustes de atajos, o asigna una tecla a «orvanta dictation toggle».</translation>
    </message>
    <message>
        <source>The desktop gave no keys to “%1”: they are taken or were cleared. Choose them in the desktop&apos;s shortcut settings.</source>
        <translation>El escritorio no asignó teclas a «%1»: están ocupadas o se borraron. Elígelas en los ajustes de atajos del escritorio.</translation>
    </message>
    <message>
        <source>The desktop did not bind “%1”. Choose its keys in the desktop&apos;s shortcut settings.</source>
        <translation>El escritorio no vinculó «%1». Elige sus teclas en los ajustes de atajos del escritorio.</translation>
    </message>
</context>
<context>
    <name>DesktopBindings</name>
    <message>
        <source>GNOME did not take the shortcuts: %1</source>
        <translation>GNOME no aceptó los atajos: %1</translation>
    </message>
    <message>
        <source>Added to GNOME&apos;s keyboard shortcuts. Press %1 to start a fennik and again to stop.</source>
        <translation>Añadido a los atajos de teclado de GNOME. Pulsa %1 para empezar un fennik y otra vez para parar.</translation>
    </message>
    <message>
        <source>This build cannot change GNOME&apos;s shortcuts.</source>
        <translation>Esta versión no puede cambiar los atajos de GNOME.</translation>
    </message>
    <message>
        <source>Removed from GNOME&apos;s keyboard shortcuts.</source>
        <translation>Quitado de los atajos de teclado de GNOME.</translation>
    </message>
    <message>
        <source>Copied. Paste the lines into your configuration and reload it.</source>
        <translation>Copiado. Pega las líneas en tu configuración y recárgala.</translation>
    </message>
</context>
</TS>
