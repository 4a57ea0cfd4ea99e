<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>GlobalShortcuts</name>
    <message>
        <source>Global shortcuts are not available in this session. Bind a desktop shortcut to “orvanta dictation toggle” to dictate.</source>
        <translation>Les raccourcis globaux ne sont pas disponibles dans cette session. Associez un raccourci du bureau à « orvanta dictation toggle » pour dicter.</translation>
    </message>
    <message>
        <source>Capture a fennik (hold)</source>
        <translation>Capturer un fennik (maintenir)</translation>
    </message>
    <message>
        <source>Open your fenniks</source>
        <translation>Ouvrir vos fenniks</translation>
    </message>
    <message>
        <source>%1 is used by another program. Choose another shortcut in the settings.</source>
        <translation>%1 est utilisé par un autre programme. Choisissez un autre raccourci dans les réglages.</translation>
    </message>
    <message>
        <source>The desktop refused Orvanta&apos;s global shortcuts. Allow them in its shortcut settings, or bind a key to “orvanta dictation toggle”.</source>
        <translation>Le bureau a refusé les raccourcis globaux d’Orvanta. Autorisez-les dans ses réglages de raccourcis, ou associez une touche à « orvanta dictation toggle ».</translation>
    </message>
    <message>
        <source>The desktop gave no keys to “%1”: they are taken or were cleared. Choose them in the desktop&apos;s shortcut settings.</source>
        <translation>Le bureau n’a attribué aucune touche à « %1 » : elles sont prises ou ont été effacées. Choisissez-les dans les réglages de raccourcis du bureau.</translation>
    </message>
    <message>
        <source>The desktop did not bind “%1”. Choose its keys in the desktop&apos;s shortcut settings.</source>
        <translation>Le bureau n’a pas lié « %1 ». Choisissez ses touches dans les réglages de raccourcis du bureau.</translation>
    </message>
</context>
<context>
    <name>DesktopBindings</name>
    <message>
        <source>GNOME did not take the shortcuts: %1</source>
        <translation>GNOME n’a pas accepté les raccourcis : %1</translation>
    </message>
    <message>
        <source>Added to GNOME&apos;s keyboard shortcuts. Press %1 to start a fennik and again to stop.</source>
        <translation>Ajouté aux raccourcis clavier de GNOME. Appuyez sur %1 pour commencer un fennik, et à nouveau pour arrêter.</translation>
    </message>
    <message>
        <source>This build cannot change GNOME&apos;s shortcuts.</source>
        <translation>Cette version ne peut pas modifier les raccourcis de GNOME.</translation>
    </message>
    <message>
        <source>Removed from GNOME&apos;s keyboard shortcuts.</source>
        <translation>Retiré des raccourcis clavier de GNOME.</translation>
    </message>
    <message>
        <source>Copied. Paste the lines into your configuration and reload it.</source>
        <translation>Copié. Collez les lignes dans votre configuration et rechargez-la.</translation>
    </message>
</context>
</TS>
