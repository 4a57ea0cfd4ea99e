<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>LanguageLockPicker</name>
    <message>
        <source>Dictate in</source>
        <translation>Dictar en</translation>
    </message>
    <message>
        <source>Your dictation languages. Change them in Settings &gt; Dictation.</source>
        <translation>Tus idiomas de dictado. Cámbialos en Ajustes &gt; Dictado.</translation>
    </message>
    <message>
        <source>Add a language…</source>
        <translation>Añadir un idioma…</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
</context>
<context>
    <name>ModelStatusView</name>
    <message>
        <source>Downloading… </source>
        <translation>Descargando… </translation>
    </message>
    <message>
        <source>Couldn&apos;t load: </source>
        <translation>No se pudo cargar: </translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Loading the speech model…</source>
        <translation>Cargando el modelo de voz…</translation>
    </message>
    <message>
        <source>Model ready</source>
        <translation>Modelo listo</translation>
    </message>
    <message>
        <source>Load model</source>
        <translation>Cargar el modelo</translation>
    </message>
    <message>
        <source>Download model</source>
        <translation>Descargar el modelo</translation>
    </message>
</context>
<context>
    <name>DesktopBindingsBox</name>
    <message>
        <source>Remove Orvanta&apos;s keys from GNOME</source>
        <translation>Quitar las teclas de Orvanta de GNOME</translation>
    </message>
    <message>
        <source>Add Orvanta&apos;s keys to GNOME</source>
        <translation>Añadir las teclas de Orvanta a GNOME</translation>
    </message>
    <message>
        <source>For hold-to-talk, add these lines to hyprland.conf:</source>
        <translation>Para dictar manteniendo la tecla, añade estas líneas a hyprland.conf:</translation>
    </message>
    <message>
        <source>For hold-to-talk, add these lines to your sway configuration:</source>
        <translation>Para dictar manteniendo la tecla, añade estas líneas a tu configuración de sway:</translation>
    </message>
    <message>
        <source>Copy the lines</source>
        <translation>Copiar las líneas</translation>
    </message>
</context>
</TS>
