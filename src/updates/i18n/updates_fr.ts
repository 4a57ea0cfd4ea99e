<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Software Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>A new version of Orvanta is available</source>
        <translation>Une nouvelle version d’Orvanta est disponible</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Ignorer cette version</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Restart now</source>
        <translation>Redémarrer maintenant</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
</context>
<context>
    <name>UpdateService</name>
    <message>
        <source>Orvanta %1 is available. You have %2.</source>
        <translation>Orvanta %1 est disponible. Vous avez la version %2.</translation>
    </message>
    <message>
        <source>You&apos;re up to date. Orvanta %1 is the newest version.</source>
        <translation>Vous êtes à jour. Orvanta %1 est la version la plus récente.</translation>
    </message>
    <message>
        <source>Downloading Orvanta %1…</source>
        <translation>Téléchargement d’Orvanta %1…</translation>
    </message>
    <message>
        <source>Orvanta %1 is installed. Restart to use it.</source>
        <translation>Orvanta %1 est installé. Redémarrez pour l’utiliser.</translation>
    </message>
    <message>
        <source>The update was opened. Follow its installer to finish.</source>
        <translation>La mise à jour a été ouverte. Suivez son programme d’installation pour terminer.</translation>
    </message>
    <message>
        <source>The update&apos;s signature could not be verified. Nothing was installed.</source>
        <translation>La signature de la mise à jour n’a pas pu être vérifiée. Rien n’a été installé.</translation>
    </message>
    <message>
        <source>The update could not be installed: %1</source>
        <translation>La mise à jour n’a pas pu être installée : %1</translation>
    </message>
    <message>
        <source>the download is too large.</source>
        <translation>le téléchargement est trop volumineux.</translation>
    </message>
    <message>
        <source>the download folder cannot be created.</source>
        <translation>le dossier de téléchargement ne peut pas être créé.</translation>
    </message>
    <message>
        <source>the download cannot be written.</source>
        <translation>le téléchargement ne peut pas être écrit.</translation>
    </message>
    <message>
        <source>the download does not have the announced size.</source>
        <translation>le téléchargement n’a pas la taille annoncée.</translation>
    </message>
    <message>
        <source>no program opens the download.</source>
        <translation>aucun programme n’ouvre le téléchargement.</translation>
    </message>
    <message>
        <source>the running AppImage was not found.</source>
        <translation>l’AppImage en cours d’exécution est introuvable.</translation>
    </message>
    <message>
        <source>the AppImage&apos;s folder is not writable.</source>
        <translation>le dossier de l’AppImage n’est pas accessible en écriture.</translation>
    </message>
    <message>
        <source>the AppImage&apos;s permissions cannot be kept.</source>
        <translation>les permissions de l’AppImage ne peuvent pas être conservées.</translation>
    </message>
</context>
</TS>
