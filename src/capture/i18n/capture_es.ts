<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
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
<context>
    <name>RecorderError</name>
    <message>
        <source>No microphone available</source>
        <translation>No hay ningún micrófono disponible</translation>
    </message>
    <message>
        <source>This microphone's audio format isn't supported</source>
        <translation>El formato de audio de este micrófono no es compatible</translation>
    </message>
</context>
</TS>
