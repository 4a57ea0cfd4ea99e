<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>NoteStoreSource</name>
    <message>
        <source>The note store is closed.</source>
        <translation>El almacenamiento de notas está cerrado.</translation>
    </message>
</context>
<context>
    <name>RetrievalPanelController</name>
    <message>
        <source>Copied. The fennik stays in your list</source>
        <translation>Copiado. El fennik sigue en tu lista</translation>
    </message>
    <message>
        <source>Copied, but not pasted: this desktop lets no application type into another. The fennik is on the clipboard.</source>
        <translation>Copiado, pero no pegado: este escritorio no deja que una aplicación escriba en otra. El fennik está en el portapapeles.</translation>
    </message>
</context>
<context>
    <name>RetrievalView</name>
    <message>
        <source>Selected: %1, %2. %3 of %4.</source>
        <translation>Seleccionado: %1, %2. %3 de %4.</translation>
    </message>
    <message>
        <source>Fenniks</source>
        <translation>Fenniks</translation>
    </message>
    <message>
        <source>Search fenniks</source>
        <translation>Buscar fenniks</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n en espera</numerusform>
            <numerusform>%n en espera</numerusform>
        </translation>
    </message>
    <message>
        <source>No fenniks waiting</source>
        <translation>No hay fenniks en espera</translation>
    </message>
    <message>
        <source>Hold %1 and speak to capture one.</source>
        <translation>Mantén %1 y habla para capturar uno.</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Sin resultados</translation>
    </message>
    <message>
        <source>No fennik contains “%1”.</source>
        <translation>Ningún fennik contiene «%1».</translation>
    </message>
    <message numerus="yes">
        <source>%n processing…</source>
        <translation>
            <numerusform>%n procesando…</numerusform>
            <numerusform>%n procesando…</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
</TS>
