<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>StoreFailureWindow</name>
    <message>
        <source>Orvanta cannot open its notes</source>
        <translation>Orvanta ne peut pas ouvrir ses notes</translation>
    </message>
    <message>
        <source>The note store is damaged: %1</source>
        <translation>La base de notes est endommagée : %1</translation>
    </message>
    <message>
        <source>The note store cannot be opened: %1</source>
        <translation>La base de notes ne peut pas être ouverte : %1</translation>
    </message>
    <message>
        <source>The file is left as it is. It is here:</source>
        <translation>Le fichier est laissé tel quel. Il se trouve ici :</translation>
    </message>
    <message>
        <source>In a terminal, the first command says what is wrong; the second writes a repaired copy beside the store and leaves the store itself as it is.</source>
        <translation>Dans un terminal, la première commande dit ce qui ne va pas ; la seconde écrit une copie réparée à côté de la base et laisse la base elle-même telle quelle.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
</TS>
