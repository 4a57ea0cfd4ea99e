<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>DictationHudPresenter</name>
    <message>
        <source>Transcribing…</source>
        <translation>Transcribiendo…</translation>
    </message>
    <message>
        <source>Formatting…</source>
        <translation>Dando formato…</translation>
    </message>
    <message numerus="yes">
        <source>Transcribing %n fenniks…</source>
        <translation>
            <numerusform>Transcribiendo %n fennik…</numerusform>
            <numerusform>Transcribiendo %n fenniks…</numerusform>
        </translation>
    </message>
    <message>
        <source>The fennik could not be saved: %1</source>
        <translation>No se pudo guardar el fennik: %1</translation>
    </message>
</context>
<context>
    <name>NotePipeline</name>
    <message>
        <source>Transcribing…</source>
        <translation>Transcribiendo…</translation>
    </message>
    <message>
        <source>No speech detected</source>
        <translation>No se ha detectado voz</translation>
    </message>
    <message>
        <source>Transcription failed</source>
        <translation>Error de transcripción</translation>
    </message>
    <message>
        <source>The note store is closed.</source>
        <translation>La base de notas está cerrada.</translation>
    </message>
</context>
<context>
    <name>DictationController</name>
    <message>
        <source>Microphone allowed. Hold the shortcut again to dictate</source>
        <translation>Micrófono permitido. Mantén pulsado el atajo de nuevo para dictar</translation>
    </message>
    <message>
        <source>Microphone access is off. Turn it on in your system settings</source>
        <translation>El acceso al micrófono está desactivado. Actívalo en los ajustes del sistema</translation>
    </message>
    <message>
        <source>Too short, nothing was recorded</source>
        <translation>Demasiado corto, no se grabó nada</translation>
    </message>
    <message>
        <source>Dictation canceled</source>
        <translation>Dictado cancelado</translation>
    </message>
    <message>
        <source>run the command again to stop</source>
        <translation>ejecuta el comando otra vez para parar</translation>
    </message>
    <message>
        <source>%1 again to stop</source>
        <translation>%1 otra vez para parar</translation>
    </message>
    <message>
        <source>let go to finish</source>
        <translation>suelta para terminar</translation>
    </message>
</context>
</TS>
