<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ModelRecommendation</name>
    <message>
        <source>Recommended here: this computer has a graphics processor (%1), which the most accurate model needs to keep up with dictation.</source>
        <translation>Recommandé ici : cet ordinateur a un processeur graphique (%1), dont le modèle le plus précis a besoin pour suivre la dictée.</translation>
    </message>
    <message>
        <source>Recommended here: without a graphics processor, Small gives the text of a short dictation in about a second; Large v3 Turbo takes over ten times as long.</source>
        <translation>Recommandé ici : sans processeur graphique, Small donne le texte d'une courte dictée en une seconde environ ; Large v3 Turbo met plus de dix fois plus longtemps.</translation>
    </message>
</context>
<context>
    <name>ModelDownloader</name>
    <message>
        <location filename="../ModelDownloader.cpp" line="35"/>
        <source>The model repository cannot be reached (%1)</source>
        <translation>Le dépôt de modèles est injoignable (%1)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="38"/>
        <source>The model download failed (%1)</source>
        <translation>Le téléchargement du modèle a échoué (%1)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="93"/>
        <source>The folder %1 cannot be created</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="134"/>
        <source>Not enough disk space for the speech model (%1 MB needed)</source>
        <translation>Espace disque insuffisant pour le modèle vocal (%1 Mo nécessaires)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="152"/>
        <source>The speech model cannot be saved: %1 (is the disk full?)</source>
        <translation>Impossible d'enregistrer le modèle vocal : %1 (le disque est-il plein ?)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="153"/>
        <source>The speech model cannot be saved: %1</source>
        <translation>Impossible d'enregistrer le modèle vocal : %1</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="179"/>
        <source>The model repository answered with HTTP status %1</source>
        <translation>Le dépôt de modèles a répondu avec le statut HTTP %1</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="185"/>
        <source>The model download failed</source>
        <translation>Le téléchargement du modèle a échoué</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="188"/>
        <source>The model repository gave an unexpected answer (HTTP status %1)</source>
        <translation>Réponse inattendue du dépôt de modèles (statut HTTP %1)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="193"/>
        <source>The model download stopped early (%1 of %2 bytes)</source>
        <translation>Le téléchargement du modèle s'est interrompu (%1 octets sur %2)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="196"/>
        <source>The downloaded model file has the wrong size</source>
        <translation>Le fichier du modèle téléchargé n'a pas la bonne taille</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="200"/>
        <source>The downloaded model is damaged (checksum mismatch)</source>
        <translation>Le modèle téléchargé est endommagé (somme de contrôle incorrecte)</translation>
    </message>
    <message>
        <location filename="../ModelDownloader.cpp" line="204"/>
        <source>The speech model cannot be moved into place: %1</source>
        <translation>Impossible de mettre le modèle vocal en place : %1</translation>
    </message>
</context>
<context>
    <name>ModelFileCheck</name>
    <message>
        <location filename="../ModelFileCheck.cpp" line="89"/>
        <source>The model file cannot be read: %1</source>
        <translation>Impossible de lire le fichier du modèle : %1</translation>
    </message>
    <message>
        <location filename="../ModelFileCheck.cpp" line="93"/>
        <source>The file is not a Whisper model in ggml format</source>
        <translation>Ce fichier n'est pas un modèle Whisper au format ggml</translation>
    </message>
    <message>
        <location filename="../ModelFileCheck.cpp" line="94"/>
        <source>The model file is damaged or incomplete</source>
        <translation>Le fichier du modèle est endommagé ou incomplet</translation>
    </message>
</context>
<context>
    <name>TranscriptionError</name>
    <message>
        <location filename="../Transcribing.h" line="44"/>
        <source>Speech model unavailable: </source>
        <translation>Modèle vocal indisponible : </translation>
    </message>
    <message>
        <location filename="../Transcribing.h" line="46"/>
        <source>No speech detected</source>
        <translation>Aucune parole détectée</translation>
    </message>
</context>
<context>
    <name>TranscriptionService</name>
    <message>
        <location filename="../TranscriptionService.cpp" line="135"/>
        <source>The folder %1 cannot be created</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
</context>
<context>
    <name>WhisperEngine</name>
    <message>
        <location filename="../WhisperEngine.cpp" line="51"/>
        <source>The speech model could not be loaded</source>
        <translation>Le modèle vocal n'a pas pu être chargé</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="56"/>
        <source>Not enough memory to load the speech model</source>
        <translation>Mémoire insuffisante pour charger le modèle vocal</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="107"/>
        <source>Language detection failed</source>
        <translation>La détection de la langue a échoué</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="127"/>
        <source>Unsupported language: %1</source>
        <translation>Langue non prise en charge : %1</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="158"/>
        <source>The transcription failed</source>
        <translation>La transcription a échoué</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="217"/>
        <source>The recording is longer than 120 seconds</source>
        <translation>L'enregistrement dépasse 120 secondes</translation>
    </message>
    <message>
        <location filename="../WhisperEngine.cpp" line="220"/>
        <source>The recording holds invalid samples</source>
        <translation>L'enregistrement contient des échantillons invalides</translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <location filename="../WhisperModel.cpp" line="55"/>
        <source>Small (lighter, 220 MB)</source>
        <translation>Small (plus léger, 220 Mo)</translation>
    </message>
    <message>
        <location filename="../WhisperModel.cpp" line="56"/>
        <source>Large v3 Turbo (recommended, 630 MB)</source>
        <translation>Large v3 Turbo (recommandé, 630 Mo)</translation>
    </message>
</context>
</TS>
