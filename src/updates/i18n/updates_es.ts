<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Software Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version of Orvanta is available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateService</name>
    <message>
        <source>Orvanta %1 is available. You have %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re up to date. Orvanta %1 is the newest version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading Orvanta %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvanta %1 is installed. Restart to use it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update was opened. Follow its installer to finish.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update&apos;s signature could not be verified. Nothing was installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update could not be installed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the download is too large.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the download folder cannot be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the download cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the download does not have the announced size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no program opens the download.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the running AppImage was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the AppImage&apos;s folder is not writable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the AppImage&apos;s permissions cannot be kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
