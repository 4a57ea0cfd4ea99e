<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>StoreFailureWindow</name>
    <message>
        <source>Orvanta cannot open its notes</source>
        <translation>Orvanta kann seine Notizen nicht öffnen</translation>
    </message>
    <message>
        <source>The note store is damaged: %1</source>
        <translation>Der Notizspeicher ist beschädigt: %1</translation>
    </message>
    <message>
        <source>The note store cannot be opened: %1</source>
        <translation>Der Notizspeicher kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>The file is left as it is. It is here:</source>
        <translation>Die Datei bleibt unverändert. Sie liegt hier:</translation>
    </message>
    <message>
        <source>In a terminal, the first command says what is wrong; the second writes a repaired copy beside the store and leaves the store itself as it is.</source>
        <translation>In einem Terminal sagt der erste Befehl, was nicht stimmt; der zweite schreibt eine reparierte Kopie neben den Speicher und lässt den Speicher selbst unverändert.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
</TS>
