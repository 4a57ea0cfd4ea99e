<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>ChatError</name>
    <message>
        <source>The language model server is not on this computer.</source>
        <translation>Le serveur du modèle de langue n&apos;est pas sur cet ordinateur.</translation>
    </message>
    <message>
        <source>The language model server address is not valid: %1</source>
        <translation>L&apos;adresse du serveur du modèle de langue n&apos;est pas valide : %1</translation>
    </message>
    <message>
        <source>The language model server cannot be reached: %1</source>
        <translation>Impossible de joindre le serveur du modèle de langue : %1</translation>
    </message>
    <message>
        <source>The language model server did not answer in time.</source>
        <translation>Le serveur du modèle de langue n&apos;a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The language model server&apos;s answer is too long.</source>
        <translation>La réponse du serveur du modèle de langue est trop longue.</translation>
    </message>
    <message>
        <source>The language model server answered with an error: %1</source>
        <translation>Le serveur du modèle de langue a répondu par une erreur : %1</translation>
    </message>
    <message>
        <source>The language model server&apos;s answer cannot be read: %1</source>
        <translation>La réponse du serveur du modèle de langue est illisible : %1</translation>
    </message>
</context>
<context>
    <name>FormattingService</name>
    <message>
        <source>The local language model is available.</source>
        <translation>Le modèle de langue local est disponible.</translation>
    </message>
    <message>
        <source>The language model server is not on this computer, so it is not used. Orvanta will keep the raw text.</source>
        <translation>Le serveur du modèle de langue n&apos;est pas sur cet ordinateur, il n&apos;est donc pas utilisé. Orvanta gardera le texte brut.</translation>
    </message>
    <message>
        <source>No local language model is running (Settings &gt; Dictation &gt; Formatting). Orvanta will keep the raw text.</source>
        <translation>Aucun modèle de langue local n&apos;est lancé (Réglages &gt; Dictée &gt; Mise en forme). Orvanta gardera le texte brut.</translation>
    </message>
    <message>
        <source>The local language model is not installed yet. Until then, fenniks keep the raw text.</source>
        <translation>Le modèle de langue local n&apos;est pas encore installé. D&apos;ici là, les fenniks gardent le texte brut.</translation>
    </message>
    <message>
        <source>The local language model is unavailable. Orvanta will keep the raw text.</source>
        <translation>Le modèle de langue local est indisponible. Orvanta gardera le texte brut.</translation>
    </message>
</context>
<context>
    <name>LocalModelServer</name>
    <message>
        <source>File not found: %1</source>
        <translation>Fichier introuvable : %1</translation>
    </message>
    <message>
        <source>%1 is not a GGUF model file.</source>
        <translation>%1 n&apos;est pas un fichier de modèle GGUF.</translation>
    </message>
    <message>
        <source>Cannot create %1.</source>
        <translation>Impossible de créer %1.</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2.</source>
        <translation>Impossible de copier %1 dans %2.</translation>
    </message>
</context>
<context>
    <name>FormattingModelInstall</name>
    <message>
        <source>Model: %1 (%2)</source>
        <translation>Modèle : %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is not installed: %2 on disk, about %3 of memory while it formats.</source>
        <translation>%1 n&apos;est pas installé : %2 sur le disque, environ %3 de mémoire pendant la mise en forme.</translation>
    </message>
    <message>
        <source>The hub does not list %1 in %2.</source>
        <translation>Le dépôt %2 ne contient pas %1.</translation>
    </message>
    <message>
        <source>The language model is already being downloaded.</source>
        <translation>Le modèle de langue est déjà en cours de téléchargement.</translation>
    </message>
</context>
</TS>
