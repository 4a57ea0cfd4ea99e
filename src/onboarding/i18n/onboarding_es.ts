<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>OnboardingModel</name>
    <message>
        <source>Welcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speech model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, say something, then let go.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OnboardingView</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture ideas the moment they fennik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speak a thought without leaving what you&apos;re doing, then paste it later wherever you type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold a shortcut and speak, from any app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get a clean note with a title, formatted on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy it in one keystroke, then paste it wherever you type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private by design: your voice never leaves this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One quick permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your voice and your fenniks stay on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only while you hold the shortcut. Audio is never saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which languages do you speak?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick every language you might dictate in. Each fennik is written in the language you speak, among these.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download the speech model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription runs on this computer with Whisper. The model downloads once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large v3 Turbo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Best accuracy · 630 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lighter and faster · 220 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can continue. The download keeps going in the background.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for your voice…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your first fennik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That didn&apos;t work. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture a fennik (hold):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open your fenniks:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Orvanta at login</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OnboardingWindowController</name>
    <message>
        <source>Welcome to Orvanta</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
