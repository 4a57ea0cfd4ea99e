<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>OnboardingModel</name>
    <message>
        <source>Large v3 Turbo</source>
        <translation>Large v3 Turbo</translation>
    </message>
    <message>
        <source>Best accuracy · %1</source>
        <translation>Máxima precisión · %1</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Recomendado</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Small</translation>
    </message>
    <message>
        <source>Lighter and faster · %1</source>
        <translation>Más ligero y rápido · %1</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Bienvenida</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Permisos</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Idiomas</translation>
    </message>
    <message>
        <source>Speech model</source>
        <translation>Modelo de voz</translation>
    </message>
    <message>
        <source>Try it</source>
        <translation>Pruébalo</translation>
    </message>
    <message>
        <source>Get started</source>
        <translation>Empezar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Hold %1, say something, then let go.</source>
        <translation>Mantén pulsado %1, di algo y suelta.</translation>
    </message>
</context>
<context>
    <name>OnboardingView</name>
    <message>
        <source>Formatting notes (optional)</source>
        <translation>Formato de las notas (opcional)</translation>
    </message>
    <message>
        <source>Dictation works once the speech model is ready.</source>
        <translation>El dictado funciona en cuanto el modelo de voz esté listo.</translation>
    </message>
    <message>
        <source>Capture ideas the moment they come</source>
        <translation>Captura tus ideas en cuanto surgen</translation>
    </message>
    <message>
        <source>Dictation needs a speech model. Download one, or use a model file you already have.</source>
        <translation>El dictado necesita un modelo de voz. Descarga uno o usa un archivo de modelo que ya tengas.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Speak a thought without leaving what you&apos;re doing, then paste it later wherever you type.</source>
        <translation>Di una idea sin dejar lo que estás haciendo y pégala después donde escribas.</translation>
    </message>
    <message>
        <source>Hold a shortcut and speak, from any app</source>
        <translation>Mantén pulsado un atajo y habla, desde cualquier aplicación</translation>
    </message>
    <message>
        <source>Get a clean note with a title, formatted on this computer</source>
        <translation>Obtén una nota limpia con título, formateada en este ordenador</translation>
    </message>
    <message>
        <source>Copy it in one keystroke, then paste it wherever you type</source>
        <translation>Cópiala con una sola tecla y pégala donde escribas</translation>
    </message>
    <message>
        <source>Private by design: your voice never leaves this computer</source>
        <translation>Privado por diseño: tu voz nunca sale de este ordenador</translation>
    </message>
    <message>
        <source>One quick permission</source>
        <translation>Un permiso rápido</translation>
    </message>
    <message>
        <source>Your voice and your fenniks stay on this computer.</source>
        <translation>Tu voz y tus fenniks se quedan en este ordenador.</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micrófono</translation>
    </message>
    <message>
        <source>Only while you hold the shortcut. Audio is never saved.</source>
        <translation>Solo mientras mantienes pulsado el atajo. El audio nunca se guarda.</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Abrir ajustes</translation>
    </message>
    <message>
        <source>Which languages do you speak?</source>
        <translation>¿Qué idiomas hablas?</translation>
    </message>
    <message>
        <source>Pick every language you might dictate in. Each fennik is written in the language you speak, among these.</source>
        <translation>Elige todos los idiomas en los que podrías dictar. Cada fennik se escribe en el idioma que hablas, entre estos.</translation>
    </message>
    <message>
        <source>Download the speech model</source>
        <translation>Descarga el modelo de voz</translation>
    </message>
    <message>
        <source>Transcription runs on this computer with Whisper. The model downloads once.</source>
        <translation>La transcripción se hace en este ordenador con Whisper. El modelo se descarga una sola vez.</translation>
    </message>
    <message>
        <source>You can continue. The download keeps going in the background.</source>
        <translation>Puedes continuar. La descarga sigue en segundo plano.</translation>
    </message>
    <message>
        <source>Try it</source>
        <translation>Pruébalo</translation>
    </message>
    <message>
        <source>Waiting for your voice…</source>
        <translation>Esperando tu voz…</translation>
    </message>
    <message>
        <source>Your first fennik</source>
        <translation>Tu primer fennik</translation>
    </message>
    <message>
        <source>That didn&apos;t work. Try again.</source>
        <translation>No ha funcionado. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Capture a fennik (hold):</source>
        <translation>Capturar un fennik (mantener):</translation>
    </message>
    <message>
        <source>Open your fenniks:</source>
        <translation>Abrir tus fenniks:</translation>
    </message>
    <message>
        <source>Open Orvanta at login</source>
        <translation>Abrir Orvanta al iniciar sesión</translation>
    </message>
</context>
<context>
    <name>OnboardingWindowController</name>
    <message>
        <source>Welcome to Orvanta</source>
        <translation>Te damos la bienvenida a Orvanta</translation>
    </message>
</context>
</TS>
