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
        <source>Recommended here: this computer's processor gives the text of a 5-second dictation in about %1 s even with the most accurate model.</source>
        <translation>Hier empfohlen: Der Prozessor dieses Computers liefert den Text eines 5-Sekunden-Diktats selbst mit dem genauesten Modell in etwa %1 s.</translation>
    </message>
    <message>
        <source>Recommended here: without a graphics processor, Small keeps up with dictation; Large v3 Turbo takes many times as long.</source>
        <translation>Hier empfohlen: Ohne Grafikprozessor hält Small mit dem Diktat Schritt; Large v3 Turbo braucht ein Vielfaches davon.</translation>
    </message>
    <message>
        <source>Recommended here: on this computer's processor, without a graphics processor, Small gives the text of a 5-second dictation in about %1 s; Large v3 Turbo would take about %2 s.</source>
        <translation>Hier empfohlen: Auf dem Prozessor dieses Computers, ohne Grafikprozessor, liefert Small den Text eines 5-Sekunden-Diktats in etwa %1 s; Large v3 Turbo bräuchte etwa %2 s.</translation>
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
    <name>Safetensors</name>
    <message>
        <location filename="../Safetensors.cpp" line="48"/>
        <location filename="../Safetensors.cpp" line="138"/>
        <source>The weights file is too short to be a safetensors file</source>
        <translation>Die Gewichtsdatei ist zu kurz für eine safetensors-Datei</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="51"/>
        <source>The weights file&apos;s header length (%1 bytes) does not fit in the file (%2 bytes): it is truncated or not a safetensors file</source>
        <translation>Die Kopflänge der Gewichtsdatei (%1 Byte) passt nicht in die Datei (%2 Byte): Sie ist abgeschnitten oder keine safetensors-Datei</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="58"/>
        <source>The weights file&apos;s header could not be read in full</source>
        <translation>Der Kopf der Gewichtsdatei konnte nicht vollständig gelesen werden</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="64"/>
        <source>The weights file&apos;s header is not JSON: %1</source>
        <translation>Der Kopf der Gewichtsdatei ist kein JSON: %1</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="67"/>
        <source>The weights file&apos;s header is not a JSON object</source>
        <translation>Der Kopf der Gewichtsdatei ist kein JSON-Objekt</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="87"/>
        <source>Tensor %1 has the type &quot;%2&quot;; only F32, F16 and BF16 weights can be converted</source>
        <translation>Der Tensor %1 hat den Typ „%2“; nur F32-, F16- und BF16-Gewichte lassen sich umwandeln</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="96"/>
        <location filename="../Safetensors.cpp" line="102"/>
        <location filename="../Safetensors.cpp" line="106"/>
        <source>Tensor %1 has no valid shape or data offsets</source>
        <translation>Der Tensor %1 hat keine gültige Form oder Datenpositionen</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="110"/>
        <source>Tensor %1 is larger than the file</source>
        <translation>Der Tensor %1 ist größer als die Datei</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="114"/>
        <source>Tensor %1 lies outside the file&apos;s data: the file is truncated or damaged</source>
        <translation>Der Tensor %1 liegt außerhalb der Daten der Datei: Die Datei ist abgeschnitten oder beschädigt</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="118"/>
        <source>Tensor %1 holds %2 bytes, its shape needs %3</source>
        <translation>Der Tensor %1 enthält %2 Byte, seine Form braucht %3</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="134"/>
        <location filename="../Safetensors.cpp" line="141"/>
        <source>The weights file cannot be read: %1</source>
        <translation>Die Gewichtsdatei kann nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>TranscriptionError</name>
    <message>
        <location filename="../Transcribing.h" line="44"/>
        <source>Speech model unavailable: %1</source>
        <translation>Sprachmodell nicht verfügbar: %1</translation>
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
    <name>WhisperConversion</name>
    <message>
        <location filename="../WhisperConversion.cpp" line="49"/>
        <source>The model folder has no readable %1</source>
        <translation>Der Modellordner enthält keine lesbare %1</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="54"/>
        <source>%1 in the model folder is not a JSON object</source>
        <translation>%1 im Modellordner ist kein JSON-Objekt</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="66"/>
        <source>config.json describes a &quot;%1&quot; model, not a Whisper model</source>
        <translation>config.json beschreibt ein „%1“-Modell, kein Whisper-Modell</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="80"/>
        <source>config.json has no valid &quot;%1&quot;</source>
        <translation>config.json hat kein gültiges „%1“</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="115"/>
        <source>The model&apos;s vocabulary is missing or unreadable (%1)</source>
        <translation>Das Vokabular des Modells fehlt oder ist unlesbar (%1)</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="121"/>
        <source>%1 gives a token an invalid id</source>
        <translation>%1 gibt einem Token eine ungültige Kennung</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="124"/>
        <source>%1 gives two tokens the id %2</source>
        <translation>%1 gibt zwei Tokens die Kennung %2</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="136"/>
        <source>The model&apos;s vocabulary has no &lt;|endoftext|&gt; token</source>
        <translation>Das Vokabular des Modells hat kein Token &lt;|endoftext|&gt;</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="144"/>
        <source>The model&apos;s vocabulary has no token for id %1</source>
        <translation>Das Vokabular des Modells hat kein Token für die Kennung %1</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="151"/>
        <source>Token %1 of the vocabulary is not byte-level BPE</source>
        <translation>Das Token %1 des Vokabulars ist kein Byte-BPE</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="375"/>
        <source>The converted model could not be loaded by the speech engine</source>
        <translation>Die Sprach-Engine konnte das umgewandelte Modell nicht laden</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="389"/>
        <source>config.json gives the encoder and the decoder different widths</source>
        <translation>config.json gibt Encoder und Decoder unterschiedliche Breiten</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="398"/>
        <source>The model&apos;s vocabulary has %1 ordinary tokens; a Whisper vocabulary has %2</source>
        <translation>Das Vokabular des Modells hat %1 gewöhnliche Tokens; ein Whisper-Vokabular hat %2</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="413"/>
        <source>config.json gives %1 encoder and %2 decoder layers, the weights hold %3 and %4</source>
        <translation>config.json nennt %1 Encoder- und %2 Decoder-Schichten, die Gewichte enthalten %3 und %4</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="426"/>
        <source>The weights have no tensor %1</source>
        <translation>Den Gewichten fehlt der Tensor %1</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="437"/>
        <source>Tensor %1 has the shape [%2], the model needs [%3]</source>
        <translation>Der Tensor %1 hat die Form [%2], das Modell braucht [%3]</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="442"/>
        <source>Tensor %1 cannot be quantised to %2</source>
        <translation>Der Tensor %1 lässt sich nicht auf %2 quantisieren</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="449"/>
        <location filename="../WhisperConversion.cpp" line="515"/>
        <location filename="../WhisperConversion.cpp" line="524"/>
        <source>The converted model cannot be written: %1</source>
        <translation>Das umgewandelte Modell kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="494"/>
        <source>Tensor %1 holds a value that is not a number</source>
        <translation>Der Tensor %1 enthält einen Wert, der keine Zahl ist</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="520"/>
        <location filename="../WhisperConversion.cpp" line="560"/>
        <source>The conversion was cancelled</source>
        <translation>Die Umwandlung wurde abgebrochen</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="563"/>
        <source>The converted model cannot be put in place at %1</source>
        <translation>Das umgewandelte Modell kann nicht nach %1 gelegt werden</translation>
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
<context>
    <name>ModelDownloader</name>
    <message>
        <source>Not enough disk space for the speech model (%1 MB needed, %2 MB free)</source>
        <translation>Nicht genug Speicherplatz für das Sprachmodell (%1 MB benötigt, %2 MB frei)</translation>
    </message>
    <message>
        <source>The model repository stopped sending data for %1 s; the download can resume later</source>
        <translation>Das Modell-Repository hat %1 s lang keine Daten gesendet; der Download kann später fortgesetzt werden</translation>
    </message>
    <message>
        <source>The downloaded file %1 is damaged (checksum mismatch); it was deleted</source>
        <translation>Die heruntergeladene Datei %1 ist beschädigt (Prüfsumme stimmt nicht); sie wurde gelöscht</translation>
    </message>
    <message>
        <source>The model repository&apos;s file has an unexpected size (%1 bytes, %2 expected)</source>
        <translation>Die Datei des Modell-Repositorys hat eine unerwartete Größe (%1 Bytes, %2 erwartet)</translation>
    </message>
</context>
<context>
    <name>ModelInstall</name>
    <message>
        <source>The folder %1 holds no Whisper model: it needs config.json and model.safetensors</source>
        <translation>Der Ordner %1 enthält kein Whisper-Modell: Er braucht config.json und model.safetensors</translation>
    </message>
</context>
<context>
    <name>TranscriptionService</name>
    <message>
        <source>Unknown speech model: %1</source>
        <translation>Unbekanntes Sprachmodell: %1</translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <source>Small (lighter, 264 MB)</source>
        <translation>Small (leichter, 264 MB)</translation>
    </message>
    <message>
        <source>Large v3 Turbo (recommended, 574 MB)</source>
        <translation>Large v3 Turbo (empfohlen, 574 MB)</translation>
    </message>
</context>
<context>
    <name>ModelInstall</name>
    <message>
        <source>%1 encoder layers, %2 decoder layers, width %3, %4 mels, %5</source>
        <translation>%1 Encoder-Schichten, %2 Decoder-Schichten, Breite %3, %4 Mels, %5</translation>
    </message>
    <message>
        <source>multilingual</source>
        <translation>mehrsprachig</translation>
    </message>
    <message>
        <source>English only</source>
        <translation>nur Englisch</translation>
    </message>
    <message>
        <source>The model file cannot be read: %1</source>
        <translation>Die Modelldatei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The model cannot be written to %1: %2</source>
        <translation>Das Modell kann nicht nach %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>No such file: %1</source>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Not a file: %1</source>
        <translation>Keine Datei: %1</translation>
    </message>
    <message>
        <source>This file is not the Whisper model %1: it has %2, where %1 has %3.</source>
        <translation>Diese Datei ist nicht das Whisper-Modell %1: Sie hat %2, %1 hat %3.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be created</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The model file changed while it was being copied</source>
        <translation>Die Modelldatei hat sich beim Kopieren geändert</translation>
    </message>
</context>
</TS>
