<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>DictationSettings</name>
    <message>
        <source>Dictation</source>
        <translation>Dictado</translation>
    </message>
    <message>
        <source>Hold the shortcut while you speak, then let go. Press Esc to cancel.</source>
        <translation>Mantén pulsado el atajo mientras hablas y suéltalo. Pulsa Esc para cancelar.</translation>
    </message>
    <message>
        <source>Microphone:</source>
        <translation>Micrófono:</translation>
    </message>
    <message>
        <source>Languages you speak</source>
        <translation>Idiomas que hablas</translation>
    </message>
    <message>
        <source>For each fennik, Orvanta picks the most likely of these languages. Choose one to always use it.</source>
        <translation>Para cada fennik, Orvanta elige el más probable de estos idiomas. Elige uno para usarlo siempre.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Quitar %1</translation>
    </message>
    <message>
        <source>Add a language</source>
        <translation>Añadir un idioma</translation>
    </message>
    <message>
        <source>Dictate in:</source>
        <translation>Dictar en:</translation>
    </message>
    <message>
        <source>Speech model</source>
        <translation>Modelo de voz</translation>
    </message>
    <message>
        <source>A model downloads once the first time you pick it. After that, everything runs on this computer.</source>
        <translation>Un modelo se descarga una sola vez, la primera vez que lo eliges. Después, todo funciona en este ordenador.</translation>
    </message>
    <message>
        <source>Model:</source>
        <translation>Modelo:</translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Removes filler words, fixes punctuation, and adds a title, all on this computer.</source>
        <translation>Quita las muletillas, corrige la puntuación y añade un título, todo en este ordenador.</translation>
    </message>
    <message>
        <source>Format with a local language model</source>
        <translation>Formatear con un modelo de lenguaje local</translation>
    </message>
    <message>
        <source>Server:</source>
        <translation>Servidor:</translation>
    </message>
    <message>
        <source>Model name:</source>
        <translation>Nombre del modelo:</translation>
    </message>
    <message>
        <source>Language model:</source>
        <translation>Modelo de lenguaje:</translation>
    </message>
    <message>
        <source>Model file:</source>
        <translation>Archivo del modelo:</translation>
    </message>
    <message>
        <source>Use a file…</source>
        <translation>Usar un archivo…</translation>
    </message>
    <message>
        <source>Choose a GGUF language model</source>
        <translation>Elegir un modelo de lenguaje GGUF</translation>
    </message>
    <message>
        <source>GGUF models (*.gguf)</source>
        <translation>Modelos GGUF (*.gguf)</translation>
    </message>
    <message>
        <source>Run speech on:</source>
        <translation>Procesar la voz en:</translation>
    </message>
</context>
<context>
    <name>DictationSettingsModel</name>
    <message>
        <source>Enter an http or https address on this computer, such as http://127.0.0.1:11434/v1.</source>
        <translation>Escribe una dirección http o https de este ordenador, por ejemplo http://127.0.0.1:11434/v1.</translation>
    </message>
    <message>
        <source>System default (%1)</source>
        <translation>Predeterminado del sistema (%1)</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Predeterminado del sistema</translation>
    </message>
    <message>
        <source>Selected microphone (not connected)</source>
        <translation>Micrófono seleccionado (no conectado)</translation>
    </message>
    <message>
        <source>Built-in model</source>
        <translation>Modelo integrado</translation>
    </message>
    <message>
        <source>Another server</source>
        <translation>Otro servidor</translation>
    </message>
    <message>
        <source>Model: %1 (%2)</source>
        <translation>Modelo: %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not installed: %2 on disk, about %3 of memory while it formats. Download it with &quot;orvanta formatter download&quot;, or use a GGUF file you have.</source>
        <translation>%1 no está instalado: %2 en disco, unos %3 de memoria mientras corrige. Descárguelo con «orvanta formatter download» o use un archivo GGUF que tenga.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>CPU only</source>
        <translation>Solo el procesador</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Open Orvanta at login</source>
        <translation>Abrir Orvanta al iniciar sesión</translation>
    </message>
    <message>
        <source>Show welcome guide…</source>
        <translation>Mostrar la guía de bienvenida…</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Idioma:</translation>
    </message>
    <message>
        <source>Same as system</source>
        <translation>Igual que el sistema</translation>
    </message>
    <message>
        <source>Restart to apply the new language.</source>
        <translation>Reinicia para aplicar el nuevo idioma.</translation>
    </message>
    <message>
        <source>Restart now</source>
        <translation>Reiniciar ahora</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Atajos</translation>
    </message>
    <message>
        <source>Capture a fennik (hold):</source>
        <translation>Capturar un fennik (mantener):</translation>
    </message>
    <message>
        <source>Open your fenniks:</source>
        <translation>Abrir tus fenniks:</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Actualizaciones</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Buscar actualizaciones automáticamente</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Descargar e instalar actualizaciones automáticamente</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Comprobar ahora</translation>
    </message>
    <message>
        <source>%1 was added to your dictation languages.</source>
        <translation>%1 se ha añadido a tus idiomas de dictado.</translation>
    </message>
    <message>
        <source>just now</source>
        <translation>ahora mismo</translation>
    </message>
    <message>
        <source>%1 minute ago</source>
        <translation>hace %1 minuto</translation>
    </message>
    <message>
        <source>%1 minutes ago</source>
        <translation>hace %1 minutos</translation>
    </message>
    <message>
        <source>%1 hour ago</source>
        <translation>hace %1 hora</translation>
    </message>
    <message>
        <source>%1 hours ago</source>
        <translation>hace %1 horas</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>ayer</translation>
    </message>
    <message>
        <source>%1 day ago</source>
        <translation>hace %1 día</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>hace %1 días</translation>
    </message>
    <message>
        <source>Last checked %1</source>
        <translation>Última comprobación: %1</translation>
    </message>
    <message>
        <source>Paste after copying</source>
        <translation>Pegar después de copiar</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Orvanta Settings</source>
        <translation>Ajustes de Orvanta</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Dictation</source>
        <translation>Dictado</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Type a shortcut…</source>
        <translation>Pulsa un atajo…</translation>
    </message>
    <message>
        <source>Record Shortcut</source>
        <translation>Grabar atajo</translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <source>Large v3 Turbo (recommended, 630 MB)</source>
        <translation>Large v3 Turbo (recomendado, 630 MB)</translation>
    </message>
    <message>
        <source>Small (lighter, 220 MB)</source>
        <translation>Small (más ligero, 220 MB)</translation>
    </message>
</context>
<context>
    <name>GeneralSettingsModel</name>
    <message>
        <source>Updates are off in this build: it has no valid key to verify a download with, so Orvanta never checks for one.</source>
        <translation>Las actualizaciones están desactivadas en esta versión: no tiene una clave válida para verificar una descarga, así que Orvanta nunca las busca.</translation>
    </message>
</context>
<context>
    <name>FormattingModelCard</name>
    <message>
        <source>Downloading… </source>
        <translation>Descargando… </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Use a file…</source>
        <translation>Usar un archivo…</translation>
    </message>
    <message>
        <source>A GGUF language model file</source>
        <translation>Un archivo de modelo de lenguaje GGUF</translation>
    </message>
    <message>
        <source>Choose a GGUF language model</source>
        <translation>Elegir un modelo de lenguaje GGUF</translation>
    </message>
    <message>
        <source>GGUF models (*.gguf)</source>
        <translation>Modelos GGUF (*.gguf)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
</context>
</TS>
