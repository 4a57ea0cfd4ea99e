<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>OnboardingModel</name>
    <message>
        <source>Large v3 Turbo</source>
        <translation>Large v3 Turbo</translation>
    </message>
    <message>
        <source>Best accuracy · %1</source>
        <translation>Höchste Genauigkeit · %1</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Empfohlen</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Small</translation>
    </message>
    <message>
        <source>Lighter and faster · %1</source>
        <translation>Leichter und schneller · %1</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Berechtigungen</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Speech model</source>
        <translation>Spracherkennung</translation>
    </message>
    <message>
        <source>Try it</source>
        <translation>Ausprobieren</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Los geht’s</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Hold %1, say something, then let go.</source>
        <translation>Halten Sie %1 gedrückt, sagen Sie etwas und lassen Sie dann los.</translation>
    </message>
</context>
<context>
    <name>OnboardingView</name>
    <message>
        <source>Formatting notes (optional)</source>
        <translation>Notizen formatieren (optional)</translation>
    </message>
    <message>
        <source>Dictation works once the speech model is ready.</source>
        <translation>Das Diktat funktioniert, sobald das Sprachmodell bereit ist.</translation>
    </message>
    <message>
        <source>Capture ideas the moment they come</source>
        <translation>Halten Sie Ideen fest, sobald sie kommen</translation>
    </message>
    <message>
        <source>Dictation needs a speech model. Download one, or use a model file you already have.</source>
        <translation>Das Diktat braucht ein Sprachmodell. Laden Sie eines herunter oder verwenden Sie eine Modelldatei, die Sie schon haben.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Speak a thought without leaving what you&apos;re doing, then paste it later wherever you type.</source>
        <translation>Sprechen Sie einen Gedanken aus, ohne Ihre Arbeit zu verlassen, und fügen Sie ihn später dort ein, wo Sie schreiben.</translation>
    </message>
    <message>
        <source>Hold a shortcut and speak, from any app</source>
        <translation>Tastenkürzel halten und sprechen, in jeder App</translation>
    </message>
    <message>
        <source>Get a clean note with a title, formatted on this computer</source>
        <translation>Eine saubere Notiz mit Titel, formatiert auf diesem Computer</translation>
    </message>
    <message>
        <source>Copy it in one keystroke, then paste it wherever you type</source>
        <translation>Mit einem Tastendruck kopieren und überall einfügen, wo Sie schreiben</translation>
    </message>
    <message>
        <source>Private by design: your voice never leaves this computer</source>
        <translation>Privat von Grund auf: Ihre Stimme verlässt diesen Computer nie</translation>
    </message>
    <message>
        <source>One quick permission</source>
        <translation>Eine kurze Berechtigung</translation>
    </message>
    <message>
        <source>Your voice and your fenniks stay on this computer.</source>
        <translation>Ihre Stimme und Ihre Fenniks bleiben auf diesem Computer.</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>Only while you hold the shortcut. Audio is never saved.</source>
        <translation>Nur solange Sie das Tastenkürzel halten. Audio wird nie gespeichert.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Erlaubt</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Erlauben</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Which languages do you speak?</source>
        <translation>Welche Sprachen sprechen Sie?</translation>
    </message>
    <message>
        <source>Pick every language you might dictate in. Each fennik is written in the language you speak, among these.</source>
        <translation>Wählen Sie alle Sprachen, in denen Sie diktieren könnten. Jeder Fennik wird in der Sprache geschrieben, die Sie sprechen, unter diesen.</translation>
    </message>
    <message>
        <source>Download the speech model</source>
        <translation>Spracherkennungsmodell laden</translation>
    </message>
    <message>
        <source>Transcription runs on this computer with Whisper. The model downloads once.</source>
        <translation>Die Transkription läuft mit Whisper auf diesem Computer. Das Modell wird nur einmal geladen.</translation>
    </message>
    <message>
        <source>You can continue. The download keeps going in the background.</source>
        <translation>Sie können fortfahren. Der Download läuft im Hintergrund weiter.</translation>
    </message>
    <message>
        <source>Try it</source>
        <translation>Ausprobieren</translation>
    </message>
    <message>
        <source>Waiting for your voice…</source>
        <translation>Warten auf Ihre Stimme…</translation>
    </message>
    <message>
        <source>Your first fennik</source>
        <translation>Ihr erster Fennik</translation>
    </message>
    <message>
        <source>That didn&apos;t work. Try again.</source>
        <translation>Das hat nicht geklappt. Versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>Capture a fennik (hold):</source>
        <translation>Einen Fennik aufnehmen (halten):</translation>
    </message>
    <message>
        <source>Open your fenniks:</source>
        <translation>Ihre Fenniks öffnen:</translation>
    </message>
    <message>
        <source>Open Orvanta at login</source>
        <translation>Orvanta bei der Anmeldung öffnen</translation>
    </message>
</context>
<context>
    <name>OnboardingWindowController</name>
    <message>
        <source>Welcome to Orvanta</source>
        <translation>Willkommen bei Orvanta</translation>
    </message>
</context>
</TS>
