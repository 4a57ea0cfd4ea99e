<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>PortalShortcutBackend</name>
    <message>
        <source>Cancel the dictation</source>
        <translation>Cancelar el dictado</translation>
    </message>
</context>
</TS>
