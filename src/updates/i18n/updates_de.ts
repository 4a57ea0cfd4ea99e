<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Software Update</source>
        <translation>Softwareupdate</translation>
    </message>
    <message>
        <source>A new version of Orvanta is available</source>
        <translation>Eine neue Version von Orvanta ist verfügbar</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Restart now</source>
        <translation>Jetzt neu starten</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
</context>
<context>
    <name>UpdateService</name>
    <message>
        <source>Orvanta %1 is available. You have %2.</source>
        <translation>Orvanta %1 ist verfügbar. Sie haben Version %2.</translation>
    </message>
    <message>
        <source>You&apos;re up to date. Orvanta %1 is the newest version.</source>
        <translation>Sie sind auf dem neuesten Stand. Orvanta %1 ist die aktuelle Version.</translation>
    </message>
    <message>
        <source>Downloading Orvanta %1…</source>
        <translation>Orvanta %1 wird geladen…</translation>
    </message>
    <message>
        <source>Orvanta %1 is installed. Restart to use it.</source>
        <translation>Orvanta %1 ist installiert. Starten Sie neu, um es zu verwenden.</translation>
    </message>
    <message>
        <source>The update was opened. Follow its installer to finish.</source>
        <translation>Das Update wurde geöffnet. Folgen Sie seinem Installationsprogramm, um es abzuschließen.</translation>
    </message>
    <message>
        <source>The update&apos;s signature could not be verified. Nothing was installed.</source>
        <translation>Die Signatur des Updates konnte nicht geprüft werden. Es wurde nichts installiert.</translation>
    </message>
    <message>
        <source>The update could not be installed: %1</source>
        <translation>Das Update konnte nicht installiert werden: %1</translation>
    </message>
    <message>
        <source>the download is too large.</source>
        <translation>der Download ist zu groß.</translation>
    </message>
    <message>
        <source>the download folder cannot be created.</source>
        <translation>der Download-Ordner kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>the download cannot be written.</source>
        <translation>der Download kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>the download does not have the announced size.</source>
        <translation>der Download hat nicht die angekündigte Größe.</translation>
    </message>
    <message>
        <source>no program opens the download.</source>
        <translation>kein Programm öffnet den Download.</translation>
    </message>
    <message>
        <source>the running AppImage was not found.</source>
        <translation>das laufende AppImage wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>the AppImage&apos;s folder is not writable.</source>
        <translation>der Ordner des AppImage ist nicht beschreibbar.</translation>
    </message>
    <message>
        <source>the AppImage&apos;s permissions cannot be kept.</source>
        <translation>die Berechtigungen des AppImage können nicht erhalten werden.</translation>
    </message>
</context>
</TS>
