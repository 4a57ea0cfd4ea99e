<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>RecorderError</name>
    <message>
        <source>No microphone available</source>
        <translation>Kein Mikrofon verfügbar</translation>
    </message>
    <message>
        <source>This microphone's audio format isn't supported</source>
        <translation>Das Audioformat dieses Mikrofons wird nicht unterstützt</translation>
    </message>
</context>
</TS>
