<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ModelRecommendation</name>
    <message>
        <source>Recommended here: this computer has a graphics processor (%1), which the most accurate model needs to keep up with dictation.</source>
        <translation>Hier empfohlen: Dieser Computer hat einen Grafikprozessor (%1), den das genaueste Modell braucht, um mit dem Diktat Schritt zu halten.</translation>
    </message>
    <message>
        <source>Recommended here: without a graphics processor, Small gives the text of a short dictation in about a second; Large v3 Turbo takes over ten times as long.</source>
        <translation>Hier empfohlen: Ohne Grafikprozessor liefert Small den Text eines kurzen Diktats in etwa einer Sekunde; Large v3 Turbo braucht über zehnmal so lange.</translation>
    </message>
</context>
<context>
    <name>ModelDownloader</name>
    <message>
        <location filename="../ModelDownloader.cpp" line="35"/>
        <source>The model repository cannot be reached (%1)</source>
        <translation>Das Modell-Repository ist nicht erreichbar (%1)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="38"/>
        <source>The model download failed (%1)</source>
        <translation>Der Download des Modells ist fehlgeschlagen (%1)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="93"/>
        <source>The folder %1 cannot be created</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="134"/>
        <source>Not enough disk space for the speech model (%1 MB needed)</source>
        <translation>Nicht genug Speicherplatz für das Sprachmodell (%1 MB benötigt)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="152"/>
        <source>The speech model cannot be saved: %1 (is the disk full?)</source>
        <translation>Das Sprachmodell kann nicht gespeichert werden: %1 (ist der Datenträger voll?)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="153"/>
        <source>The speech model cannot be saved: %1</source>
        <translation>Das Sprachmodell kann nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="179"/>
        <source>The model repository answered with HTTP status %1</source>
        <translation>Das Modell-Repository antwortete mit HTTP-Status %1</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="185"/>
        <source>The model download failed</source>
        <translation>Der Download des Modells ist fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="188"/>
        <source>The model repository gave an unexpected answer (HTTP status %1)</source>
        <translation>Unerwartete Antwort des Modell-Repositorys (HTTP-Status %1)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="193"/>
        <source>The model download stopped early (%1 of %2 bytes)</source>
        <translation>Der Download des Modells brach ab (%1 von %2 Bytes)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="196"/>
        <source>The downloaded model file has the wrong size</source>
        <translation>Die heruntergeladene Modelldatei hat die falsche Größe</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="200"/>
        <source>The downloaded model is damaged (checksum mismatch)</source>
        <translation>Das heruntergeladene Modell ist beschädigt (Prüfsumme stimmt nicht)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="204"/>
        <source>The speech model cannot be moved into place: %1</source>
        <translation>Das Sprachmodell kann nicht an seinen Platz verschoben werden: %1</translation>
    </message>
</context>
<context>
    <name>ModelFileCheck</name>
    <message>
        <location filename="../ModelFileCheck.cpp" line="89"/>
        <source>The model file cannot be read: %1</source>
        <translation>Die Modelldatei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <location filename="../ModelFileCheck.cpp" line="93"/>
        <source>The file is not a Whisper model in ggml format</source>
        <translation>Die Datei ist kein Whisper-Modell im ggml-Format</translation>
    </message>
    <message>
        <location filename="../ModelFileCheck.cpp" line="94"/>
        <source>The model file is damaged or incomplete</source>
        <translation>Die Modelldatei ist beschädigt oder unvollständig</translation>
    </message>
</context>
<context>
    <name>TranscriptionError</name>
    <message>
        <location filename="../Transcribing.h" line="44"/>
        <source>Speech model unavailable: </source>
        <translation>Sprachmodell nicht verfügbar: </translation>
    </message>
    <message>
        <location filename="../Transcribing.h" line="46"/>
        <source>No speech detected</source>
        <translation>Keine Sprache erkannt</translation>
    </message>
</context>
<context>
    <name>TranscriptionService</name>
    <message>
        <location filename="../TranscriptionService.cpp" line="135"/>
        <source>The folder %1 cannot be created</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>WhisperEngine</name>
    <message>
        <location filename="../WhisperEngine.cpp" line="51"/>
        <source>The speech model could not be loaded</source>
        <translation>Das Sprachmodell konnte nicht geladen werden</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="56"/>
        <source>Not enough memory to load the speech model</source>
        <translation>Nicht genug Arbeitsspeicher, um das Sprachmodell zu laden</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="107"/>
        <source>Language detection failed</source>
        <translation>Die Spracherkennung ist fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="127"/>
        <source>Unsupported language: %1</source>
        <translation>Nicht unterstützte Sprache: %1</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="158"/>
        <source>The transcription failed</source>
        <translation>Die Transkription ist fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="217"/>
        <source>The recording is longer than 120 seconds</source>
        <translation>Die Aufnahme ist länger als 120 Sekunden</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="220"/>
        <source>The recording holds invalid samples</source>
        <translation>Die Aufnahme enthält ungültige Samples</translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <location filename="../WhisperModel.cpp" line="55"/>
        <source>Small (lighter, 220 MB)</source>
        <translation>Small (leichter, 220 MB)</translation>
    </message>
    <message>
        <location filename="../WhisperModel.cpp" line="56"/>
        <source>Large v3 Turbo (recommended, 630 MB)</source>
        <translation>Large v3 Turbo (empfohlen, 630 MB)</translation>
    </message>
</context>
</TS>
