<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Software Update</source>
        <translation>Actualización de software</translation>
    </message>
    <message>
        <source>A new version of Orvanta is available</source>
        <translation>Hay una nueva versión de Orvanta</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Omitir esta versión</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Restart now</source>
        <translation>Reiniciar ahora</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
</context>
<context>
    <name>UpdateService</name>
    <message>
        <source>Orvanta %1 is available. You have %2.</source>
        <translation>Orvanta %1 está disponible. Tienes la versión %2.</translation>
    </message>
    <message>
        <source>You&apos;re up to date. Orvanta %1 is the newest version.</source>
        <translation>Estás al día. Orvanta %1 es la versión más reciente.</translation>
    </message>
    <message>
        <source>Downloading Orvanta %1…</source>
        <translation>Descargando Orvanta %1…</translation>
    </message>
    <message>
        <source>Orvanta %1 is installed. Restart to use it.</source>
        <translation>Orvanta %1 está instalado. Reinicia para usarlo.</translation>
    </message>
    <message>
        <source>The update was opened. Follow its installer to finish.</source>
        <translation>Se ha abierto la actualización. Sigue su instalador para terminar.</translation>
    </message>
    <message>
        <source>The update&apos;s signature could not be verified. Nothing was installed.</source>
        <translation>No se ha podido verificar la firma de la actualización. No se ha instalado nada.</translation>
    </message>
    <message>
        <source>The update could not be installed: %1</source>
        <translation>No se ha podido instalar la actualización: %1</translation>
    </message>
    <message>
        <source>the download is too large.</source>
        <translation>la descarga es demasiado grande.</translation>
    </message>
    <message>
        <source>the download folder cannot be created.</source>
        <translation>no se puede crear la carpeta de descargas.</translation>
    </message>
    <message>
        <source>the download cannot be written.</source>
        <translation>no se puede guardar la descarga.</translation>
    </message>
    <message>
        <source>the download does not have the announced size.</source>
        <translation>la descarga no tiene el tamaño anunciado.</translation>
    </message>
    <message>
        <source>no program opens the download.</source>
        <translation>ningún programa abre la descarga.</translation>
    </message>
    <message>
        <source>the running AppImage was not found.</source>
        <translation>no se encuentra la AppImage en ejecución.</translation>
    </message>
    <message>
        <source>the AppImage&apos;s folder is not writable.</source>
        <translation>no se puede escribir en la carpeta de la AppImage.</translation>
    </message>
    <message>
        <source>the AppImage&apos;s permissions cannot be kept.</source>
        <translation>no se pueden conservar los permisos de la AppImage.</translation>
    </message>
</context>
</TS>
