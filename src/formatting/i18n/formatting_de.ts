<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ChatError</name>
    <message>
        <source>The language model server is not on this computer.</source>
        <translation>Der Sprachmodell-Server läuft nicht auf diesem Computer.</translation>
    </message>
    <message>
        <source>The language model server address is not valid: %1</source>
        <translation>Die Adresse des Sprachmodell-Servers ist ungültig: %1</translation>
    </message>
    <message>
        <source>The language model server cannot be reached: %1</source>
        <translation>Der Sprachmodell-Server ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>The language model server did not answer in time.</source>
        <translation>Der Sprachmodell-Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The language model server&apos;s answer is too long.</source>
        <translation>Die Antwort des Sprachmodell-Servers ist zu lang.</translation>
    </message>
    <message>
        <source>The language model server answered with an error: %1</source>
        <translation>Der Sprachmodell-Server hat mit einem Fehler geantwortet: %1</translation>
    </message>
    <message>
        <source>The language model server&apos;s answer cannot be read: %1</source>
        <translation>Die Antwort des Sprachmodell-Servers ist nicht lesbar: %1</translation>
    </message>
</context>
<context>
    <name>FormattingService</name>
    <message>
        <source>The local language model is available.</source>
        <translation>Das lokale Sprachmodell ist verfügbar.</translation>
    </message>
    <message>
        <source>The language model server is not on this computer, so it is not used. Orvanta will keep the raw text.</source>
        <translation>Der Sprachmodell-Server läuft nicht auf diesem Computer und wird daher nicht verwendet. Orvanta behält den Rohtext.</translation>
    </message>
    <message>
        <source>No local language model is running (Settings &gt; Dictation &gt; Formatting). Orvanta will keep the raw text.</source>
        <translation>Es läuft kein lokales Sprachmodell (Einstellungen &gt; Diktat &gt; Formatierung). Orvanta behält den Rohtext.</translation>
    </message>
    <message>
        <source>The local language model is not installed yet. Until then, fenniks keep the raw text.</source>
        <translation>Das lokale Sprachmodell ist noch nicht installiert. Bis dahin behalten Fenniks den Rohtext.</translation>
    </message>
    <message>
        <source>The local language model is unavailable. Orvanta will keep the raw text.</source>
        <translation>Das lokale Sprachmodell ist nicht verfügbar. Orvanta behält den Rohtext.</translation>
    </message>
</context>
<context>
    <name>LocalModelServer</name>
    <message>
        <source>File not found: %1</source>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>%1 is not a GGUF model file.</source>
        <translation>%1 ist keine GGUF-Modelldatei.</translation>
    </message>
    <message>
        <source>Cannot create %1.</source>
        <translation>%1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2.</source>
        <translation>%1 kann nicht nach %2 kopiert werden.</translation>
    </message>
</context>
<context>
    <name>FormattingModelInstall</name>
    <message>
        <source>Model: %1 (%2)</source>
        <translation>Modell: %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not installed: %2 on disk, about %3 of memory while it formats.</source>
        <translation>%1 ist nicht installiert: %2 auf der Festplatte, etwa %3 Arbeitsspeicher beim Formatieren.</translation>
    </message>
    <message>
        <source>The hub does not list %1 in %2.</source>
        <translation>Das Repository %2 enthält %1 nicht.</translation>
    </message>
    <message>
        <source>The language model is already being downloaded.</source>
        <translation>Das Sprachmodell wird bereits heruntergeladen.</translation>
    </message>
</context>
</TS>
