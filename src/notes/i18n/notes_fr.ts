<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>NoteStore</name>
    <message>
        <source>Interrupted dictation</source>
        <translation>Dictée interrompue</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>There is no note store at %1</source>
        <translation>Il n&apos;y a pas de base de notes à %1</translation>
    </message>
</context>
<context>
    <name>StoreSchema</name>
    <message>
        <source>the notes were written by a newer version of Orvanta (schema %1, this one knows %2)</source>
        <translation>les notes ont été écrites par une version plus récente d&apos;Orvanta (schéma %1, celle-ci connaît %2)</translation>
    </message>
</context>
</TS>
