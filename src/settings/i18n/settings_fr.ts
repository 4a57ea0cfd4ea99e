<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>DictationSettings</name>
    <message>
        <source>Dictation</source>
        <translation>Dictée</translation>
    </message>
    <message>
        <source>Hold the shortcut while you speak, then let go. Press Esc to cancel.</source>
        <translation>Maintenez le raccourci pendant que vous parlez, puis relâchez. Appuyez sur Échap pour annuler.</translation>
    </message>
    <message>
        <source>Microphone:</source>
        <translation>Microphone :</translation>
    </message>
    <message>
        <source>Languages you speak</source>
        <translation>Langues que vous parlez</translation>
    </message>
    <message>
        <source>For each fennik, Orvanta picks the most likely of these languages. Choose one to always use it.</source>
        <translation>Pour chaque fennik, Orvanta choisit la plus probable de ces langues. Choisissez-en une pour toujours l’utiliser.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Retirer %1</translation>
    </message>
    <message>
        <source>Add a language</source>
        <translation>Ajouter une langue</translation>
    </message>
    <message>
        <source>Dictate in:</source>
        <translation>Dicter en :</translation>
    </message>
    <message>
        <source>Speech model</source>
        <translation>Modèle vocal</translation>
    </message>
    <message>
        <source>A model downloads once the first time you pick it. After that, everything runs on this computer.</source>
        <translation>Un modèle est téléchargé une seule fois, la première fois que vous le choisissez. Ensuite, tout se fait sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Model:</source>
        <translation>Modèle :</translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation>Mise en forme</translation>
    </message>
    <message>
        <source>Removes filler words, fixes punctuation, and adds a title, all on this computer.</source>
        <translation>Supprime les mots de remplissage, corrige la ponctuation et ajoute un titre, le tout sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Format with a local language model</source>
        <translation>Mettre en forme avec un modèle de langage local</translation>
    </message>
    <message>
        <source>Server:</source>
        <translation>Serveur :</translation>
    </message>
    <message>
        <source>Model name:</source>
        <translation>Nom du modèle :</translation>
    </message>
    <message>
        <source>Language model:</source>
        <translation>Modèle de langue :</translation>
    </message>
    <message>
        <source>Model file:</source>
        <translation>Fichier du modèle :</translation>
    </message>
    <message>
        <source>Use a file…</source>
        <translation>Utiliser un fichier…</translation>
    </message>
    <message>
        <source>Choose a GGUF language model</source>
        <translation>Choisir un modèle de langue GGUF</translation>
    </message>
    <message>
        <source>GGUF models (*.gguf)</source>
        <translation>Modèles GGUF (*.gguf)</translation>
    </message>
    <message>
        <source>Run speech on:</source>
        <translation>Calculer la parole sur :</translation>
    </message>
</context>
<context>
    <name>DictationSettingsModel</name>
    <message>
        <source>Enter an http or https address on this computer, such as http://127.0.0.1:11434/v1.</source>
        <translation>Saisissez une adresse http ou https de cet ordinateur, par exemple http://127.0.0.1:11434/v1.</translation>
    </message>
    <message>
        <source>System default (%1)</source>
        <translation>Par défaut du système (%1)</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Par défaut du système</translation>
    </message>
    <message>
        <source>Selected microphone (not connected)</source>
        <translation>Microphone choisi (non connecté)</translation>
    </message>
    <message>
        <source>Built-in model</source>
        <translation>Modèle intégré</translation>
    </message>
    <message>
        <source>Another server</source>
        <translation>Un autre serveur</translation>
    </message>
    <message>
        <source>Model: %1 (%2)</source>
        <translation>Modèle : %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not installed: %2 on disk, about %3 of memory while it formats. Download it with &quot;orvanta formatter download&quot;, or use a GGUF file you have.</source>
        <translation>%1 n&apos;est pas installé : %2 sur le disque, environ %3 de mémoire pendant la mise en forme. Téléchargez-le avec « orvanta formatter download », ou utilisez un fichier GGUF que vous avez.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>CPU only</source>
        <translation>Processeur seul</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Open Orvanta at login</source>
        <translation>Ouvrir Orvanta à la connexion</translation>
    </message>
    <message>
        <source>Show welcome guide…</source>
        <translation>Afficher le guide de bienvenue…</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Same as system</source>
        <translation>Comme le système</translation>
    </message>
    <message>
        <source>Restart to apply the new language.</source>
        <translation>Redémarrez pour appliquer la nouvelle langue.</translation>
    </message>
    <message>
        <source>Restart now</source>
        <translation>Redémarrer maintenant</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Raccourcis</translation>
    </message>
    <message>
        <source>Capture a fennik (hold):</source>
        <translation>Capturer un fennik (maintenir) :</translation>
    </message>
    <message>
        <source>Open your fenniks:</source>
        <translation>Ouvrir vos fenniks :</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Mises à jour</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Rechercher automatiquement les mises à jour</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Télécharger et installer automatiquement les mises à jour</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>%1 was added to your dictation languages.</source>
        <translation>%1 a été ajouté à vos langues de dictée.</translation>
    </message>
    <message>
        <source>just now</source>
        <translation>à l’instant</translation>
    </message>
    <message>
        <source>%1 minute ago</source>
        <translation>il y a %1 minute</translation>
    </message>
    <message>
        <source>%1 minutes ago</source>
        <translation>il y a %1 minutes</translation>
    </message>
    <message>
        <source>%1 hour ago</source>
        <translation>il y a %1 heure</translation>
    </message>
    <message>
        <source>%1 hours ago</source>
        <translation>il y a %1 heures</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>hier</translation>
    </message>
    <message>
        <source>%1 day ago</source>
        <translation>il y a %1 jour</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>il y a %1 jours</translation>
    </message>
    <message>
        <source>Last checked %1</source>
        <translation>Dernière vérification : %1</translation>
    </message>
    <message>
        <source>Paste after copying</source>
        <translation>Coller après la copie</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Orvanta Settings</source>
        <translation>Réglages d’Orvanta</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Dictation</source>
        <translation>Dictée</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Type a shortcut…</source>
        <translation>Tapez un raccourci…</translation>
    </message>
    <message>
        <source>Record Shortcut</source>
        <translation>Enregistrer un raccourci</translation>
    </message>
</context>
<context>
    <name>WhisperModel</name>
    <message>
        <source>Large v3 Turbo (recommended, 630 MB)</source>
        <translation>Large v3 Turbo (recommandé, 630 Mo)</translation>
    </message>
    <message>
        <source>Small (lighter, 220 MB)</source>
        <translation>Small (plus léger, 220 Mo)</translation>
    </message>
</context>
<context>
    <name>GeneralSettingsModel</name>
    <message>
        <source>Updates are off in this build: it has no valid key to verify a download with, so Orvanta never checks for one.</source>
        <translation>Les mises à jour sont désactivées dans cette version : elle n’a pas de clé valide pour vérifier un téléchargement, donc Orvanta n’en cherche jamais.</translation>
    </message>
</context>
<context>
    <name>FormattingModelCard</name>
    <message>
        <source>Downloading… </source>
        <translation>Téléchargement… </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Use a file…</source>
        <translation>Utiliser un fichier…</translation>
    </message>
    <message>
        <source>A GGUF language model file</source>
        <translation>Un fichier de modèle de langue GGUF</translation>
    </message>
    <message>
        <source>Choose a GGUF language model</source>
        <translation>Choisir un modèle de langue GGUF</translation>
    </message>
    <message>
        <source>GGUF models (*.gguf)</source>
        <translation>Modèles GGUF (*.gguf)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
</TS>
