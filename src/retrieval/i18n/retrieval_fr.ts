<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>NoteStoreSource</name>
    <message>
        <source>The note store is closed.</source>
        <translation>Le stockage des notes est fermé.</translation>
    </message>
</context>
<context>
    <name>RetrievalPanelController</name>
    <message>
        <source>Copied. The fennik stays in your list</source>
        <translation>Copié. Le fennik reste dans votre liste</translation>
    </message>
    <message>
        <source>Copied, but not pasted: this desktop lets no application type into another. The fennik is on the clipboard.</source>
        <translation>Copié, mais pas collé : ce bureau ne laisse aucune application écrire dans une autre. Le fennik est dans le presse-papiers.</translation>
    </message>
</context>
<context>
    <name>RetrievalView</name>
    <message>
        <source>Selected: %1, %2. %3 of %4.</source>
        <translation>Sélectionné : %1, %2. %3 sur %4.</translation>
    </message>
    <message>
        <source>Fenniks</source>
        <translation>Fenniks</translation>
    </message>
    <message>
        <source>Search fenniks</source>
        <translation>Rechercher des fenniks</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n en attente</numerusform>
            <numerusform>%n en attente</numerusform>
        </translation>
    </message>
    <message>
        <source>No fenniks waiting</source>
        <translation>Aucun fennik en attente</translation>
    </message>
    <message>
        <source>Hold %1 and speak to capture one.</source>
        <translation>Maintenez %1 et parlez pour en capturer un.</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>No fennik contains “%1”.</source>
        <translation>Aucun fennik ne contient « %1 ».</translation>
    </message>
    <message numerus="yes">
        <source>%n processing…</source>
        <translation>
            <numerusform>%n en cours…</numerusform>
            <numerusform>%n en cours…</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
</TS>
