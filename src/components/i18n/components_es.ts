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
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Converting the model for this computer…</source>
        <translation>Convirtiendo el modelo para este equipo…</translation>
    </message>
    <message>
        <source>Downloading… %1</source>
        <translation>Descargando… %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t load: %1</source>
        <translation>No se pudo cargar: %1</translation>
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
<context>
    <name>ModelFileButton</name>
    <message>
        <source>Use a file…</source>
        <translation>Usar un archivo…</translation>
    </message>
    <message>
        <source>A whisper.cpp model file, or the config.json of a downloaded model folder</source>
        <translation>Un archivo de modelo de whisper.cpp, o el config.json de una carpeta de modelo descargada</translation>
    </message>
    <message>
        <source>Choose a speech model</source>
        <translation>Elegir un modelo de voz</translation>
    </message>
    <message>
        <source>Speech models (*.bin config.json *.safetensors)</source>
        <translation>Modelos de voz (*.bin config.json *.safetensors)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>DownloadProgressText</name>
    <message>
        <source>%1 left</source>
        <comment>time left of a download</comment>
        <translation>quedan %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>hours then minutes</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>bytes done of the total</comment>
        <translation>%1 de %2</translation>
    </message>
</context>
</TS>
