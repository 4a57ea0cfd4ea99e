<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>NoteStore</name>
    <message>
        <source>Interrupted dictation</source>
        <translation>Unterbrochenes Diktat</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>There is no note store at %1</source>
        <translation>Unter %1 gibt es keine Notizdatenbank</translation>
    </message>
</context>
<context>
    <name>StoreSchema</name>
    <message>
        <source>the notes were written by a newer version of Orvanta (schema %1, this one knows %2)</source>
        <translation>die Notizen wurden von einer neueren Version von Orvanta geschrieben (Schema %1, diese kennt %2)</translation>
    </message>
</context>
</TS>
