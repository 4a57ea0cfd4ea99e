<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>TrayController</name>
    <message>
        <source>Ready · works offline</source>
        <translation>Listo · funciona sin conexión</translation>
    </message>
    <message>
        <source>No speech model</source>
        <translation>Sin modelo de voz</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Grabando</translation>
    </message>
    <message>
        <source>Downloading %1</source>
        <translation>Descargando %1</translation>
    </message>
    <message>
        <source>Model unavailable</source>
        <translation>Modelo no disponible</translation>
    </message>
    <message>
        <source>Optimizing…</source>
        <translation>Optimizando…</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>Preparando</translation>
    </message>
    <message>
        <source>Fenniks are not being saved: %1. Orvanta keeps them and tries again.</source>
        <translation>Los fenniks no se están guardando: %1. Orvanta los conserva y lo vuelve a intentar.</translation>
    </message>
    <message>
        <source>The note store is damaged (%1), so fenniks are not being saved. In a terminal, &apos;orvanta notes check&apos; says more and &apos;orvanta notes repair&apos; writes a repaired copy beside it.</source>
        <translation>La base de notas está dañada (%1), así que los fenniks no se guardan. En un terminal, «orvanta notes check» da más detalles y «orvanta notes repair» escribe al lado una copia reparada.</translation>
    </message>
</context>
<context>
    <name>TrayView</name>
    <message>
        <source>Dictation needs a speech model. Download one, or use a model file you already have.</source>
        <translation>El dictado necesita un modelo de voz. Descarga uno o usa un archivo de modelo que ya tengas.</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons, so Orvanta stays in this window. On GNOME, the AppIndicator extension adds the tray. Closed, the window comes back when you start Orvanta again.</source>
        <translation>Este escritorio no muestra iconos en la bandeja, así que Orvanta se queda en esta ventana. En GNOME, la extensión AppIndicator añade la bandeja. Si la cierras, la ventana vuelve al abrir Orvanta de nuevo.</translation>
    </message>
    <message>
        <source>Version %1 is available</source>
        <translation>La versión %1 está disponible</translation>
    </message>
    <message>
        <source>Update…</source>
        <translation>Actualizar…</translation>
    </message>
    <message>
        <source>The speech model couldn&apos;t load</source>
        <translation>No se pudo cargar el modelo de voz</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Hold %1 anywhere to capture a fennik</source>
        <translation>Mantén %1 en cualquier lugar para capturar un fennik</translation>
    </message>
    <message>
        <source>No fenniks waiting. Your next idea will show up here.</source>
        <translation>No hay fenniks en espera. Tu próxima idea aparecerá aquí.</translation>
    </message>
    <message numerus="yes">
        <source>Waiting · %n</source>
        <translation>
            <numerusform>En espera · %n</numerusform>
            <numerusform>En espera · %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Open notes</source>
        <translation>Abrir las notas</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Quit Orvanta</source>
        <translation>Salir de Orvanta</translation>
    </message>
    <message>
        <source>Click to copy</source>
        <translation>Haz clic para copiar</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Recording</source>
        <translation>Grabando</translation>
    </message>
    <message>
        <source>Transcribing a fennik</source>
        <translation>Transcribiendo un fennik</translation>
    </message>
    <message numerus="yes">
        <source>Transcribing %n fenniks</source>
        <translation>
            <numerusform>Transcribiendo %n fenniks</numerusform>
            <numerusform>Transcribiendo %n fenniks</numerusform>
        </translation>
    </message>
    <message>
        <source>Downloading the speech model (%1)</source>
        <translation>Descargando el modelo de voz (%1)</translation>
    </message>
    <message>
        <source>Loading the speech model…</source>
        <translation>Cargando el modelo de voz…</translation>
    </message>
    <message>
        <source>The speech model couldn&apos;t load</source>
        <translation>No se pudo cargar el modelo de voz</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>Preparando</translation>
    </message>
</context>
</TS>
