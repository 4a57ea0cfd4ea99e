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
        <source>Recommended here: this computer's processor gives the text of a 5-second dictation in about %1 s even with the most accurate model.</source>
        <translation>Recommandé ici : le processeur de cet ordinateur donne le texte d’une dictée de 5 secondes en %1 s environ, même avec le modèle le plus précis.</translation>
    </message>
    <message>
        <source>Recommended here: without a graphics processor, Small keeps up with dictation; Large v3 Turbo takes many times as long.</source>
        <translation>Recommandé ici : sans processeur graphique, Small suit la dictée ; Large v3 Turbo prend bien plus de temps.</translation>
    </message>
    <message>
        <source>Recommended here: on this computer's processor, without a graphics processor, Small gives the text of a 5-second dictation in about %1 s; Large v3 Turbo would take about %2 s.</source>
        <translation>Recommandé ici : sur le processeur de cet ordinateur, sans processeur graphique, Small donne le texte d’une dictée de 5 secondes en %1 s environ ; Large v3 Turbo prendrait %2 s environ.</translation>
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
    <name>Safetensors</name>
    <message>
        <location filename="../Safetensors.cpp" line="48"/>
        <location filename="../Safetensors.cpp" line="138"/>
        <source>The weights file is too short to be a safetensors file</source>
        <translation>Le fichier de poids est trop court pour être un fichier safetensors</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="51"/>
        <source>The weights file&apos;s header length (%1 bytes) does not fit in the file (%2 bytes): it is truncated or not a safetensors file</source>
        <translation>La longueur d&apos;en-tête du fichier de poids (%1 octets) dépasse le fichier (%2 octets) : il est tronqué ou n&apos;est pas un fichier safetensors</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="58"/>
        <source>The weights file&apos;s header could not be read in full</source>
        <translation>L&apos;en-tête du fichier de poids n&apos;a pas pu être lu en entier</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="64"/>
        <source>The weights file&apos;s header is not JSON: %1</source>
        <translation>L&apos;en-tête du fichier de poids n&apos;est pas du JSON : %1</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="67"/>
        <source>The weights file&apos;s header is not a JSON object</source>
        <translation>L&apos;en-tête du fichier de poids n&apos;est pas un objet JSON</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="87"/>
        <source>Tensor %1 has the type &quot;%2&quot;; only F32, F16 and BF16 weights can be converted</source>
        <translation>Le tenseur %1 est de type « %2 » ; seuls des poids F32, F16 et BF16 peuvent être convertis</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="96"/>
        <location filename="../Safetensors.cpp" line="102"/>
        <location filename="../Safetensors.cpp" line="106"/>
        <source>Tensor %1 has no valid shape or data offsets</source>
        <translation>Le tenseur %1 n&apos;a pas de forme ou de positions de données valides</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="110"/>
        <source>Tensor %1 is larger than the file</source>
        <translation>Le tenseur %1 est plus grand que le fichier</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="114"/>
        <source>Tensor %1 lies outside the file&apos;s data: the file is truncated or damaged</source>
        <translation>Le tenseur %1 sort des données du fichier : le fichier est tronqué ou endommagé</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="118"/>
        <source>Tensor %1 holds %2 bytes, its shape needs %3</source>
        <translation>Le tenseur %1 contient %2 octets, sa forme en demande %3</translation>
    </message>
    <message>
        <location filename="../Safetensors.cpp" line="134"/>
        <location filename="../Safetensors.cpp" line="141"/>
        <source>The weights file cannot be read: %1</source>
        <translation>Le fichier de poids ne peut pas être lu : %1</translation>
    </message>
</context>
<context>
    <name>TranscriptionError</name>
    <message>
        <location filename="../Transcribing.h" line="44"/>
        <source>Speech model unavailable: %1</source>
        <translation>Modèle vocal indisponible : %1</translation>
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
    <name>WhisperConversion</name>
    <message>
        <location filename="../WhisperConversion.cpp" line="49"/>
        <source>The model folder has no readable %1</source>
        <translation>Le dossier du modèle ne contient pas de %1 lisible</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="54"/>
        <source>%1 in the model folder is not a JSON object</source>
        <translation>%1 dans le dossier du modèle n&apos;est pas un objet JSON</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="66"/>
        <source>config.json describes a &quot;%1&quot; model, not a Whisper model</source>
        <translation>config.json décrit un modèle « %1 », pas un modèle Whisper</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="80"/>
        <source>config.json has no valid &quot;%1&quot;</source>
        <translation>config.json n&apos;a pas de « %1 » valide</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="115"/>
        <source>The model&apos;s vocabulary is missing or unreadable (%1)</source>
        <translation>Le vocabulaire du modèle manque ou est illisible (%1)</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="121"/>
        <source>%1 gives a token an invalid id</source>
        <translation>%1 donne à un jeton un identifiant invalide</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="124"/>
        <source>%1 gives two tokens the id %2</source>
        <translation>%1 donne à deux jetons l&apos;identifiant %2</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="136"/>
        <source>The model&apos;s vocabulary has no &lt;|endoftext|&gt; token</source>
        <translation>Le vocabulaire du modèle n&apos;a pas de jeton &lt;|endoftext|&gt;</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="144"/>
        <source>The model&apos;s vocabulary has no token for id %1</source>
        <translation>Le vocabulaire du modèle n&apos;a pas de jeton pour l&apos;identifiant %1</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="151"/>
        <source>Token %1 of the vocabulary is not byte-level BPE</source>
        <translation>Le jeton %1 du vocabulaire n&apos;est pas du BPE au niveau de l&apos;octet</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="375"/>
        <source>The converted model could not be loaded by the speech engine</source>
        <translation>Le moteur vocal n&apos;a pas pu charger le modèle converti</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="389"/>
        <source>config.json gives the encoder and the decoder different widths</source>
        <translation>config.json donne à l&apos;encodeur et au décodeur des largeurs différentes</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="398"/>
        <source>The model&apos;s vocabulary has %1 ordinary tokens; a Whisper vocabulary has %2</source>
        <translation>Le vocabulaire du modèle a %1 jetons ordinaires ; un vocabulaire Whisper en a %2</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="413"/>
        <source>config.json gives %1 encoder and %2 decoder layers, the weights hold %3 and %4</source>
        <translation>config.json indique %1 couches d&apos;encodeur et %2 de décodeur, les poids en contiennent %3 et %4</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="426"/>
        <source>The weights have no tensor %1</source>
        <translation>Les poids n&apos;ont pas de tenseur %1</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="437"/>
        <source>Tensor %1 has the shape [%2], the model needs [%3]</source>
        <translation>Le tenseur %1 a la forme [%2], le modèle demande [%3]</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="442"/>
        <source>Tensor %1 cannot be quantised to %2</source>
        <translation>Le tenseur %1 ne peut pas être quantifié en %2</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="449"/>
        <location filename="../WhisperConversion.cpp" line="515"/>
        <location filename="../WhisperConversion.cpp" line="524"/>
        <source>The converted model cannot be written: %1</source>
        <translation>Le modèle converti ne peut pas être écrit : %1</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="494"/>
        <source>Tensor %1 holds a value that is not a number</source>
        <translation>Le tenseur %1 contient une valeur qui n&apos;est pas un nombre</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="520"/>
        <location filename="../WhisperConversion.cpp" line="560"/>
        <source>The conversion was cancelled</source>
        <translation>La conversion a été annulée</translation>
    </message>
    <message>
        <location filename="../WhisperConversion.cpp" line="563"/>
        <source>The converted model cannot be put in place at %1</source>
        <translation>Le modèle converti ne peut pas être mis en place à %1</translation>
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
<context>
    <name>ModelDownloader</name>
    <message>
        <source>Not enough disk space for the speech model (%1 MB needed, %2 MB free)</source>
        <translation>Pas assez d&apos;espace disque pour le modèle vocal (%1 Mo nécessaires, %2 Mo libres)</translation>
    </message>
    <message>
        <source>The model repository stopped sending data for %1 s; the download can resume later</source>
        <translation>Le dépôt de modèles n&apos;envoie plus rien depuis %1 s ; le téléchargement pourra reprendre plus tard</translation>
    </message>
    <message>
        <source>The downloaded file %1 is damaged (checksum mismatch); it was deleted</source>
        <translation>Le fichier téléchargé %1 est endommagé (somme de contrôle différente) ; il a été supprimé</translation>
    </message>
    <message>
        <source>The model repository&apos;s file has an unexpected size (%1 bytes, %2 expected)</source>
        <translation>Le fichier du dépôt de modèles n&apos;a pas la taille attendue (%1 octets, %2 attendus)</translation>
    </message>
</context>
<context>
    <name>ModelInstall</name>
    <message>
        <source>The folder %1 holds no Whisper model: it needs config.json and model.safetensors</source>
        <translation>Le dossier %1 ne contient pas de modèle Whisper : il lui faut config.json et model.safetensors</translation>
    </message>
</context>
<context>
    <name>TranscriptionService</name>
    <message>
        <source>Unknown speech model: %1</source>
        <translation>Modèle vocal inconnu : %1</translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <source>Small (lighter, 264 MB)</source>
        <translation>Small (plus léger, 264 Mo)</translation>
    </message>
    <message>
        <source>Large v3 Turbo (recommended, 574 MB)</source>
        <translation>Large v3 Turbo (recommandé, 574 Mo)</translation>
    </message>
</context>
<context>
    <name>ModelInstall</name>
    <message>
        <source>%1 encoder layers, %2 decoder layers, width %3, %4 mels, %5</source>
        <translation>%1 couches d&apos;encodeur, %2 couches de décodeur, largeur %3, %4 mels, %5</translation>
    </message>
    <message>
        <source>multilingual</source>
        <translation>multilingue</translation>
    </message>
    <message>
        <source>English only</source>
        <translation>anglais seulement</translation>
    </message>
    <message>
        <source>The model file cannot be read: %1</source>
        <translation>Le fichier du modèle est illisible : %1</translation>
    </message>
    <message>
        <source>The model cannot be written to %1: %2</source>
        <translation>Impossible d&apos;écrire le modèle dans %1 : %2</translation>
    </message>
    <message>
        <source>No such file: %1</source>
        <translation>Fichier introuvable : %1</translation>
    </message>
    <message>
        <source>Not a file: %1</source>
        <translation>Ce n&apos;est pas un fichier : %1</translation>
    </message>
    <message>
        <source>This file is not the Whisper model %1: it has %2, where %1 has %3.</source>
        <translation>Ce fichier n&apos;est pas le modèle Whisper %1 : il a %2, là où %1 a %3.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be created</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>The model file changed while it was being copied</source>
        <translation>Le fichier du modèle a changé pendant la copie</translation>
    </message>
</context>
</TS>
