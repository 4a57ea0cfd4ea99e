<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>OnboardingModel</name>
    <message>
        <source>Large v3 Turbo</source>
        <translation>Large v3 Turbo</translation>
    </message>
    <message>
        <source>Best accuracy · %1</source>
        <translation>Meilleure précision · %1</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Recommandé</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Small</translation>
    </message>
    <message>
        <source>Lighter and faster · %1</source>
        <translation>Plus léger et plus rapide · %1</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Autorisations</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Langues</translation>
    </message>
    <message>
        <source>Speech model</source>
        <translation>Modèle vocal</translation>
    </message>
    <message>
        <source>Try it</source>
        <translation>Essayer</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Commencer</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Hold %1, say something, then let go.</source>
        <translation>Maintenez %1, dites quelque chose, puis relâchez.</translation>
    </message>
</context>
<context>
    <name>OnboardingView</name>
    <message>
        <source>Formatting notes (optional)</source>
        <translation>Mise en forme des notes (facultatif)</translation>
    </message>
    <message>
        <source>Dictation works once the speech model is ready.</source>
        <translation>La dictée fonctionne dès que le modèle vocal est prêt.</translation>
    </message>
    <message>
        <source>Capture ideas the moment they come</source>
        <translation>Capturez vos idées dès qu’elles viennent</translation>
    </message>
    <message>
        <source>Dictation needs a speech model. Download one, or use a model file you already have.</source>
        <translation>La dictée a besoin d’un modèle vocal. Téléchargez-en un, ou utilisez un fichier de modèle que vous avez déjà.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Speak a thought without leaving what you&apos;re doing, then paste it later wherever you type.</source>
        <translation>Dites une idée sans quitter ce que vous faites, puis collez-la plus tard là où vous écrivez.</translation>
    </message>
    <message>
        <source>Hold a shortcut and speak, from any app</source>
        <translation>Maintenez un raccourci et parlez, depuis n’importe quelle application</translation>
    </message>
    <message>
        <source>Get a clean note with a title, formatted on this computer</source>
        <translation>Obtenez une note propre et titrée, mise en forme sur cet ordinateur</translation>
    </message>
    <message>
        <source>Copy it in one keystroke, then paste it wherever you type</source>
        <translation>Copiez-la d’une touche, puis collez-la là où vous écrivez</translation>
    </message>
    <message>
        <source>Private by design: your voice never leaves this computer</source>
        <translation>Confidentiel par conception : votre voix ne quitte jamais cet ordinateur</translation>
    </message>
    <message>
        <source>One quick permission</source>
        <translation>Une autorisation, rapidement</translation>
    </message>
    <message>
        <source>Your voice and your fenniks stay on this computer.</source>
        <translation>Votre voix et vos fenniks restent sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>Only while you hold the shortcut. Audio is never saved.</source>
        <translation>Seulement pendant que vous maintenez le raccourci. Le son n’est jamais enregistré.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Autorisé</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Autoriser</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Ouvrir les réglages</translation>
    </message>
    <message>
        <source>Which languages do you speak?</source>
        <translation>Quelles langues parlez-vous ?</translation>
    </message>
    <message>
        <source>Pick every language you might dictate in. Each fennik is written in the language you speak, among these.</source>
        <translation>Choisissez toutes les langues dans lesquelles vous pourriez dicter. Chaque fennik est écrit dans celle que vous parlez, parmi celles-ci.</translation>
    </message>
    <message>
        <source>Download the speech model</source>
        <translation>Téléchargez le modèle vocal</translation>
    </message>
    <message>
        <source>Transcription runs on this computer with Whisper. The model downloads once.</source>
        <translation>La transcription se fait sur cet ordinateur avec Whisper. Le modèle n’est téléchargé qu’une fois.</translation>
    </message>
    <message>
        <source>You can continue. The download keeps going in the background.</source>
        <translation>Vous pouvez continuer. Le téléchargement se poursuit en arrière-plan.</translation>
    </message>
    <message>
        <source>Try it</source>
        <translation>Essayer</translation>
    </message>
    <message>
        <source>Waiting for your voice…</source>
        <translation>En attente de votre voix…</translation>
    </message>
    <message>
        <source>Your first fennik</source>
        <translation>Votre premier fennik</translation>
    </message>
    <message>
        <source>That didn&apos;t work. Try again.</source>
        <translation>Ça n’a pas marché. Réessayez.</translation>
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
        <source>Open Orvanta at login</source>
        <translation>Ouvrir Orvanta à la connexion</translation>
    </message>
</context>
<context>
    <name>OnboardingWindowController</name>
    <message>
        <source>Welcome to Orvanta</source>
        <translation>Bienvenue dans Orvanta</translation>
    </message>
</context>
</TS>
