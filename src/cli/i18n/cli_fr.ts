<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AudioFile</name>
    <message>
        <source>No such file: %1</source>
        <translation>Fichier introuvable : %1</translation>
    </message>
    <message>
        <source>Not a file: %1</source>
        <translation>Ce n&apos;est pas un fichier : %1</translation>
    </message>
    <message>
        <source>The file is empty: %1</source>
        <translation>Le fichier est vide : %1</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>Not an audio file Orvanta can read (WAV, FLAC, Ogg or MP3): %1</source>
        <translation>Ce n&apos;est pas un fichier audio lisible par Orvanta (WAV, FLAC, Ogg ou MP3) : %1</translation>
    </message>
    <message>
        <source>The file holds no audio.</source>
        <translation>Le fichier ne contient pas d&apos;audio.</translation>
    </message>
    <message>
        <source>Cannot resample the audio: %1</source>
        <translation>Impossible de rééchantillonner l&apos;audio : %1</translation>
    </message>
    <message>
        <source>Cannot resample the audio.</source>
        <translation>Impossible de rééchantillonner l&apos;audio.</translation>
    </message>
    <message>
        <source>Cannot decode the audio: %1</source>
        <translation>Impossible de décoder l&apos;audio : %1</translation>
    </message>
    <message>
        <source>Orvanta reads audio recorded at %1 to %2 Hz with at most %3 channels; this file says %4 Hz and %5 channels.</source>
        <translation>Orvanta lit l&apos;audio enregistré de %1 à %2 Hz avec au plus %3 canaux ; ce fichier indique %4 Hz et %5 canaux.</translation>
    </message>
    <message>
        <source>The file holds samples that are not numbers (NaN or infinite).</source>
        <translation>Le fichier contient des échantillons qui ne sont pas des nombres (NaN ou infinis).</translation>
    </message>
    <message>
        <source>Orvanta reads audio recorded at %1 to %2 Hz with at most %3 channels; this file says %4 Hz and 1 channel.</source>
        <translation>Orvanta lit l&apos;audio enregistré de %1 à %2 Hz avec au plus %3 canaux ; ce fichier indique %4 Hz et 1 canal.</translation>
    </message>
    <message>
        <source>Cannot decode the audio.</source>
        <translation>Impossible de décoder l&apos;audio.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage:
  orvanta                          start the desktop application
  orvanta transcribe FILE [--json] [--download]
                                   transcribe a WAV, FLAC, Ogg or MP3 file (first 120 s) into a note;
                                   --download fetches the chosen speech model first when it is
                                   not installed (progress on stderr)
  orvanta notes [--json]           list the waiting notes, newest first
  orvanta notes show ID|--latest   print a note&apos;s text, nothing else
  orvanta notes delete ID          delete a note
  orvanta models [--json]          list the speech models, where they are installed, the chosen one (*)
  orvanta models download MODEL    download a speech model from the model hub and convert it
  orvanta models import MODEL FILE [--select]
                                   install a Whisper ggml file or model hub folder you already have as MODEL
                                   (small or large-v3-turbo, or the raw value); --select also chooses it
  orvanta models select MODEL      choose the speech model
  orvanta dictation start|stop|toggle
                                   start, stop, or start or stop a recording in the running
                                   application (for a desktop shortcut: start on the key&apos;s
                                   press and stop on its release, or toggle on the press)
  orvanta panel                    open or close the panel of waiting notes
  orvanta --help | --version

Exit codes: 0 done, 1 failed, 2 wrong usage, 3 no such note, 4 unusable audio file,
5 speech model not installed.
</source>
        <translation>Utilisation :
  orvanta                          lance l&apos;application de bureau
  orvanta transcribe FILE [--json] [--download]
                                   transcrit un fichier WAV, FLAC, Ogg ou MP3 (120 premières s) en note ;
                                   --download télécharge d&apos;abord le modèle vocal choisi s&apos;il
                                   n&apos;est pas installé (progression sur la sortie d&apos;erreur)
  orvanta notes [--json]           liste les notes en attente, les plus récentes d&apos;abord
  orvanta notes show ID|--latest   affiche le texte d&apos;une note, rien d&apos;autre
  orvanta notes delete ID          supprime une note
  orvanta models [--json]          liste les modèles vocaux, leur dossier d&apos;installation, le modèle choisi (*)
  orvanta models download MODEL    télécharge un modèle vocal depuis le dépôt de modèles et le convertit
  orvanta models import MODEL FILE [--select]
                                   installe comme MODEL un fichier ggml Whisper ou un dossier du dépôt de modèles que vous avez déjà
                                   (small ou large-v3-turbo, ou la valeur brute) ; --select le choisit aussi
  orvanta models select MODEL      choisit le modèle vocal
  orvanta dictation start|stop|toggle
                                   démarre, arrête, ou démarre ou arrête un enregistrement dans
                                   l&apos;application lancée (pour un raccourci du bureau : start à
                                   l&apos;appui et stop au relâchement, ou toggle à l&apos;appui)
  orvanta panel                    ouvre ou ferme le panneau des notes en attente
  orvanta --help | --version

Codes de sortie : 0 terminé, 1 échec, 2 utilisation incorrecte, 3 note introuvable, 4 fichier audio inutilisable,
5 modèle vocal non installé.
</translation>
    </message>
    <message>
        <source>Looking after the notes:
  orvanta notes --all [--json]     every note with its status: failed ones, and those still processing
  orvanta notes check              check the note store (SQLite&apos;s integrity check)
  orvanta notes repair             write a repaired copy beside a damaged store; the store stays as it is.
</source>
        <translation>Entretien des notes :
  orvanta notes --all [--json]     toutes les notes avec leur statut : en échec, et encore en traitement
  orvanta notes check              vérifie la base de notes (contrôle d&apos;intégrité de SQLite)
  orvanta notes repair             écrit une copie réparée à côté d&apos;une base endommagée ; la base reste telle quelle.
</translation>
    </message>
    <message>
        <source>Each command has its own help: orvanta COMMAND --help.</source>
        <translation>Chaque commande a son aide : orvanta COMMANDE --help.</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Commande inconnue : %1</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Option inconnue : %1</translation>
    </message>
    <message>
        <source>The built-in formatter:
</source>
        <translation>Le correcteur intégré :
</translation>
    </message>
</context>
<context>
    <name>CommandOutput</name>
    <message>
        <source>Try &apos;orvanta --help&apos;.</source>
        <translation>Essayez « orvanta --help ».</translation>
    </message>
    <message>
        <source>Try &apos;orvanta %1 --help&apos;.</source>
        <translation>Essayez « orvanta %1 --help ».</translation>
    </message>
    <message>
        <source>orvanta: the note store is damaged. &apos;orvanta notes check&apos; says what is damaged; &apos;orvanta notes repair&apos; writes a repaired copy beside it and leaves the store as it is.</source>
        <translation>orvanta : la base de notes est endommagée. « orvanta notes check » dit ce qui est endommagé ; « orvanta notes repair » écrit à côté une copie réparée et laisse la base telle quelle.</translation>
    </message>
    <message>
        <source>Orvanta is not running.</source>
        <translation>Orvanta n&apos;est pas lancé.</translation>
    </message>
</context>
<context>
    <name>CommandParser</name>
    <message>
        <source>show this help</source>
        <translation>afficher cette aide</translation>
    </message>
    <message>
        <source>Usage: orvanta %1 %2</source>
        <translation>Utilisation : orvanta %1 %2</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Commandes :</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options :</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Option inconnue : %1</translation>
    </message>
    <message>
        <source>Missing argument.</source>
        <translation>Argument manquant.</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Argument inattendu : %1</translation>
    </message>
</context>
<context>
    <name>DictationCommand</name>
    <message>
        <source>Starts, stops, or starts or stops a recording in the running application (for a desktop shortcut: start on the key&apos;s press and stop on its release, or toggle on the press).</source>
        <translation>Démarre, arrête, ou démarre ou arrête un enregistrement dans l&apos;application en cours (pour un raccourci du bureau : start à l&apos;appui de la touche et stop à son relâchement, ou toggle à l&apos;appui).</translation>
    </message>
    <message>
        <source>dictation takes start, stop or toggle.</source>
        <translation>dictation attend start, stop ou toggle.</translation>
    </message>
    <message>
        <source>Starts or stops a recording in the running application, as &apos;orvanta dictation toggle&apos;.</source>
        <translation>Démarre ou arrête un enregistrement dans l&apos;application en cours, comme « orvanta dictation toggle ».</translation>
    </message>
</context>
<context>
    <name>ModelsCommand</name>
    <message>
        <source>not installed</source>
        <translation>non installé</translation>
    </message>
    <message>
        <source>* chosen model</source>
        <translation>* modèle choisi</translation>
    </message>
    <message>
        <source>Unknown speech model: %1 (small or large-v3-turbo)</source>
        <translation>Modèle vocal inconnu : %1 (small ou large-v3-turbo)</translation>
    </message>
    <message>
        <source>orvanta: chosen speech model: %1</source>
        <translation>orvanta : modèle vocal choisi : %1</translation>
    </message>
    <message>
        <source>orvanta: it is not installed yet; Orvanta downloads it when it next prepares it.</source>
        <translation>orvanta : il n&apos;est pas encore installé ; Orvanta le téléchargera quand il le préparera.</translation>
    </message>
    <message>
        <source>Chooses the speech model (small or large-v3-turbo, or the raw value).</source>
        <translation>Choisit le modèle vocal (small ou large-v3-turbo, ou la valeur brute).</translation>
    </message>
    <message>
        <source>models select takes a model.</source>
        <translation>models select attend un modèle.</translation>
    </message>
    <message>
        <source>Installs a Whisper ggml file or model hub folder you already have as MODEL (small or large-v3-turbo, or the raw value) and prints where it went.</source>
        <translation>Installe un fichier ggml Whisper ou un dossier du dépôt de modèles que vous avez déjà comme MODÈLE (small ou large-v3-turbo, ou la valeur brute) et écrit où il a été mis.</translation>
    </message>
    <message>
        <source>also choose it</source>
        <translation>le choisir aussi</translation>
    </message>
    <message>
        <source>models import takes a model and a file.</source>
        <translation>models import attend un modèle et un fichier.</translation>
    </message>
    <message>
        <source>orvanta: warning: installed a Whisper model of another size (%1) as the %2 model, because ORVANTA_ALLOW_MODEL_SHAPE_MISMATCH is set.</source>
        <translation>orvanta : attention : un modèle Whisper d&apos;une autre taille (%1) a été installé comme modèle %2, car ORVANTA_ALLOW_MODEL_SHAPE_MISMATCH est défini.</translation>
    </message>
    <message>
        <source>install a Whisper ggml file or model hub folder you already have as MODEL</source>
        <translation>installer un fichier ggml Whisper ou un dossier du dépôt de modèles que vous avez déjà comme MODÈLE</translation>
    </message>
    <message>
        <source>choose the speech model</source>
        <translation>choisir le modèle vocal</translation>
    </message>
    <message>
        <source>Lists the speech models, where they are installed, and the chosen one (*).</source>
        <translation>Liste les modèles vocaux, où ils sont installés, et celui qui est choisi (*).</translation>
    </message>
    <message>
        <source>print JSON</source>
        <translation>écrire du JSON</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Argument inattendu : %1</translation>
    </message>
    <message>
        <source>Unknown models command: %1</source>
        <translation>Commande models inconnue : %1</translation>
    </message>
    <message>
        <source>download a speech model from the model hub and convert it</source>
        <translation>télécharger un modèle vocal depuis le dépôt de modèles et le convertir</translation>
    </message>
    <message>
        <source>Downloads a speech model (small or large-v3-turbo) from the model hub, converts it and prints where it went. Stopped midway, the next run resumes the download.</source>
        <translation>Télécharge un modèle vocal (small ou large-v3-turbo) depuis le dépôt de modèles, le convertit et écrit où il a été mis. Interrompu, le téléchargement reprend à la prochaine exécution.</translation>
    </message>
    <message>
        <source>models download takes a model.</source>
        <translation>models download attend un modèle.</translation>
    </message>
</context>
<context>
    <name>NotesCommand</name>
    <message>
        <source>print JSON</source>
        <translation>écrire du JSON</translation>
    </message>
    <message>
        <source>Cannot open the note store: %1</source>
        <translation>Impossible d&apos;ouvrir la base de notes : %1</translation>
    </message>
    <message>
        <source>processing (no longer running)</source>
        <translation>en traitement (plus en cours)</translation>
    </message>
    <message>
        <source>Prints a note&apos;s text and nothing else, so that it pipes into a clipboard tool unchanged. --latest: the newest waiting note.</source>
        <translation>Écrit le texte d&apos;une note et rien d&apos;autre, pour qu&apos;il passe tel quel à un outil de presse-papiers. --latest : la note en attente la plus récente.</translation>
    </message>
    <message>
        <source>the newest waiting note</source>
        <translation>la note en attente la plus récente</translation>
    </message>
    <message>
        <source>notes show takes a note id or --latest.</source>
        <translation>notes show attend un identifiant de note ou --latest.</translation>
    </message>
    <message>
        <source>No note is waiting.</source>
        <translation>Aucune note en attente.</translation>
    </message>
    <message>
        <source>Not a note id: %1</source>
        <translation>Ce n&apos;est pas un identifiant de note : %1</translation>
    </message>
    <message>
        <source>No note has the id %1</source>
        <translation>Aucune note n&apos;a l&apos;identifiant %1</translation>
    </message>
    <message>
        <source>This note failed: %1</source>
        <translation>Cette note a échoué : %1</translation>
    </message>
    <message>
        <source>This note is still being transcribed.</source>
        <translation>Cette note est encore en cours de transcription.</translation>
    </message>
    <message>
        <source>This note was never finished: its transcription stopped. It can be deleted.</source>
        <translation>Cette note n&apos;a jamais été terminée : sa transcription s&apos;est arrêtée. Elle peut être supprimée.</translation>
    </message>
    <message>
        <source>Deletes a note; through the running application when there is one.</source>
        <translation>Supprime une note ; par l&apos;application en cours quand il y en a une.</translation>
    </message>
    <message>
        <source>notes delete takes a note id.</source>
        <translation>notes delete attend un identifiant de note.</translation>
    </message>
    <message>
        <source>Orvanta is running but did not answer.</source>
        <translation>Orvanta est lancé mais n&apos;a pas répondu.</translation>
    </message>
    <message>
        <source>Checks the note store (SQLite&apos;s integrity check); exit code 1 when it is damaged.</source>
        <translation>Vérifie la base de notes (contrôle d&apos;intégrité de SQLite) ; code de sortie 1 si elle est endommagée.</translation>
    </message>
    <message>
        <source>The note store is sound.</source>
        <translation>La base de notes est intacte.</translation>
    </message>
    <message>
        <source>The note store is damaged:</source>
        <translation>La base de notes est endommagée :</translation>
    </message>
    <message>
        <source>orvanta: &apos;orvanta notes repair&apos; writes a repaired copy beside it and leaves the store as it is.</source>
        <translation>orvanta : « orvanta notes repair » écrit à côté une copie réparée et laisse la base telle quelle.</translation>
    </message>
    <message>
        <source>Writes a repaired copy beside a damaged store and prints its path; the store stays as it is.</source>
        <translation>Écrit une copie réparée à côté d&apos;une base endommagée et en écrit le chemin ; la base reste telle quelle.</translation>
    </message>
    <message numerus="yes">
        <source>orvanta: the repaired copy holds all %n note(s).</source>
        <translation>
            <numerusform>orvanta : la copie réparée contient toutes les notes (%n).</numerusform>
            <numerusform>orvanta : la copie réparée contient toutes les notes (%n).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>orvanta: the repaired copy holds the %n note(s) that could still be read; the others are lost.</source>
        <translation>
            <numerusform>orvanta : la copie réparée contient la note encore lisible (%n) ; les autres sont perdues.</numerusform>
            <numerusform>orvanta : la copie réparée contient les %n notes encore lisibles ; les autres sont perdues.</numerusform>
        </translation>
    </message>
    <message>
        <source>orvanta: to use it, quit Orvanta and put it in place of %1 (keep the damaged file until you are sure).</source>
        <translation>orvanta : pour l&apos;utiliser, quittez Orvanta et mettez-la à la place de %1 (gardez le fichier endommagé jusqu&apos;à en être sûr).</translation>
    </message>
    <message>
        <source>Lists the waiting notes, newest first; with --all, every note with its status.</source>
        <translation>Liste les notes en attente, les plus récentes d&apos;abord ; avec --all, toutes les notes avec leur état.</translation>
    </message>
    <message>
        <source>every note with its status: failed ones, and those still processing</source>
        <translation>toutes les notes avec leur état : celles qui ont échoué, et celles encore en cours</translation>
    </message>
    <message>
        <source>print a note&apos;s text, nothing else</source>
        <translation>écrire le texte d&apos;une note, rien d&apos;autre</translation>
    </message>
    <message>
        <source>delete a note</source>
        <translation>supprimer une note</translation>
    </message>
    <message>
        <source>check the note store</source>
        <translation>vérifier la base de notes</translation>
    </message>
    <message>
        <source>write a repaired copy beside a damaged store</source>
        <translation>écrire une copie réparée à côté d&apos;une base endommagée</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Argument inattendu : %1</translation>
    </message>
    <message>
        <source>Unknown notes command: %1</source>
        <translation>Commande notes inconnue : %1</translation>
    </message>
</context>
<context>
    <name>PanelCommand</name>
    <message>
        <source>Opens the panel of waiting notes in the running application, or closes it when it is open.</source>
        <translation>Ouvre le panneau des notes en attente dans l&apos;application en cours, ou le ferme s&apos;il est ouvert.</translation>
    </message>
</context>
<context>
    <name>TranscribeCommand</name>
    <message>
        <source>The speech model %1 is not installed. Download it with &apos;orvanta models download %2&apos;, install a ggml file or model hub folder you already have with &apos;orvanta models import %2 FILE&apos;, or run this command again with --download.</source>
        <translation>Le modèle vocal %1 n&apos;est pas installé. Téléchargez-le avec « orvanta models download %2 », installez un fichier ggml ou un dossier du dépôt de modèles que vous avez déjà avec « orvanta models import %2 FILE », ou relancez cette commande avec --download.</translation>
    </message>
    <message>
        <source>orvanta: only the first 120 seconds were transcribed.</source>
        <translation>orvanta : seules les 120 premières secondes ont été transcrites.</translation>
    </message>
    <message>
        <source>orvanta: downloading the speech model %1… %2 %</source>
        <translation>orvanta : téléchargement du modèle vocal %1… %2 %</translation>
    </message>
    <message>
        <source>Orvanta is running but did not answer.</source>
        <translation>Orvanta est lancé mais n&apos;a pas répondu.</translation>
    </message>
    <message>
        <source>Cannot open the note store: %1</source>
        <translation>Impossible d&apos;ouvrir la base de notes : %1</translation>
    </message>
    <message>
        <source>The note could not be saved: %1</source>
        <translation>La note n&apos;a pas pu être enregistrée : %1</translation>
    </message>
    <message>
        <source>Transcription failed</source>
        <translation>Échec de la transcription</translation>
    </message>
    <message>
        <source>The note could not be read back.</source>
        <translation>La note n&apos;a pas pu être relue.</translation>
    </message>
    <message>
        <source>Transcribes a WAV, FLAC, Ogg or MP3 file (its first 120 s) into a note and prints it. A file whose name starts with &apos;-&apos; comes after &apos;--&apos;.</source>
        <translation>Transcrit un fichier WAV, FLAC, Ogg ou MP3 (ses 120 premières secondes) en une note et l&apos;écrit. Un fichier dont le nom commence par « - » vient après « -- ».</translation>
    </message>
    <message>
        <source>print the note as JSON</source>
        <translation>écrire la note en JSON</translation>
    </message>
    <message>
        <source>download the chosen speech model first when it is not installed (progress on stderr)</source>
        <translation>télécharger d&apos;abord le modèle vocal choisi s&apos;il n&apos;est pas installé (progression sur stderr)</translation>
    </message>
    <message>
        <source>transcribe takes one audio file.</source>
        <translation>transcribe attend un seul fichier audio.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Unknown dictation action: %1</source>
        <translation>Action de dictée inconnue : %1</translation>
    </message>
    <message>
        <source>Malformed request</source>
        <translation>Requête mal formée</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Commande inconnue : %1</translation>
    </message>
    <message>
        <source>Orvanta is still starting; try again.</source>
        <translation>Orvanta est encore en train de démarrer ; réessayez.</translation>
    </message>
    <message>
        <source>No note has the id %1</source>
        <translation>Aucune note n&apos;a l&apos;identifiant %1</translation>
    </message>
    <message>
        <source>This note is still being transcribed.</source>
        <translation>Cette note est encore en cours de transcription.</translation>
    </message>
    <message>
        <source>The note could not be read back.</source>
        <translation>La note n&apos;a pas pu être relue.</translation>
    </message>
    <message>
        <source>The note was deleted before it was finished.</source>
        <translation>La note a été supprimée avant d&apos;être terminée.</translation>
    </message>
    <message>
        <source>The speech model is not installed.</source>
        <translation>Le modèle vocal n&apos;est pas installé.</translation>
    </message>
    <message>
        <source>The note could not be saved: %1. Orvanta keeps it and saves it as soon as it can.</source>
        <translation>La note n&apos;a pas pu être enregistrée : %1. Orvanta la garde et l&apos;enregistre dès qu&apos;il le peut.</translation>
    </message>
</context>
<context>
    <name>FormatterCommand</name>
    <message>
        <source>Formatting: %1</source>
        <translation>Mise en forme : %1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>activée</translation>
    </message>
    <message>
        <source>off</source>
        <translation>désactivée</translation>
    </message>
    <message>
        <source>Server: another server, %1</source>
        <translation>Serveur : un autre serveur, %1</translation>
    </message>
    <message>
        <source>Server: built-in model</source>
        <translation>Serveur : modèle intégré</translation>
    </message>
    <message>
        <source>Helper: %1</source>
        <translation>Programme auxiliaire : %1</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>absent</translation>
    </message>
    <message>
        <source>Model: not installed (%1, %2 on disk, about %3 of memory while it works; &apos;orvanta formatter download&apos; or &apos;orvanta formatter import FILE&apos;)</source>
        <translation>Modèle : non installé (%1, %2 sur le disque, environ %3 de mémoire pendant qu&apos;il travaille ; &apos;orvanta formatter download&apos; ou &apos;orvanta formatter import FICHIER&apos;)</translation>
    </message>
    <message>
        <source>Model: %1 (%2)</source>
        <translation>Modèle : %1 (%2)</translation>
    </message>
    <message>
        <source>Installed %1</source>
        <translation>Installé : %1</translation>
    </message>
    <message>
        <source>The hub does not list %1 in %2.</source>
        <translation>Le dépôt ne contient pas %1 dans %2.</translation>
    </message>
    <message>
        <source>Already installed: %1</source>
        <translation>Déjà installé : %1</translation>
    </message>
    <message>
        <source>Downloading %1 (%2)…</source>
        <translation>Téléchargement de %1 (%2)…</translation>
    </message>
    <message>
        <source>The downloaded file does not have the SHA-256 the hub lists for it; it was removed.</source>
        <translation>Le fichier téléchargé n&apos;a pas le SHA-256 que le dépôt indique ; il a été supprimé.</translation>
    </message>
    <message>
        <source>  orvanta formatter status         the built-in formatter&apos;s model and helper
  orvanta formatter download       download its model from the publisher
  orvanta formatter import FILE    use a GGUF model file of yours
</source>
        <translation>  orvanta formatter status         le modèle et le programme auxiliaire du correcteur intégré
  orvanta formatter download       télécharger son modèle chez son éditeur
  orvanta formatter import FICHIER utiliser un fichier de modèle GGUF à vous
</translation>
    </message>
    <message>
        <source>formatter takes status, download or import FILE.</source>
        <translation>formatter prend status, download ou import FICHIER.</translation>
    </message>
    <message>
        <source>The built-in formatter&apos;s model: what is installed, downloading it from its publisher, or using a GGUF file of yours.</source>
        <translation>Le modèle du correcteur intégré : ce qui est installé, son téléchargement depuis son éditeur, ou l’emploi d’un fichier GGUF à vous.</translation>
    </message>
    <message>
        <source>formatter import takes a file.</source>
        <translation>formatter import attend un fichier.</translation>
    </message>
    <message>
        <source>Unknown formatter command: %1</source>
        <translation>Commande formatter inconnue : %1</translation>
    </message>
    <message>
        <source>the built-in formatter&apos;s model and helper</source>
        <translation>le modèle et l’assistant du correcteur intégré</translation>
    </message>
    <message>
        <source>download its model from the publisher</source>
        <translation>télécharger son modèle depuis l’éditeur</translation>
    </message>
    <message>
        <source>use a GGUF model file of yours</source>
        <translation>utiliser un fichier de modèle GGUF à vous</translation>
    </message>
</context>
<context>
    <name>ModelDownloadCommand</name>
    <message>
        <source>%1 MB of %2 MB</source>
        <translation>%1 Mo sur %2 Mo</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 Mo/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>%1 restantes</translation>
    </message>
    <message>
        <source>orvanta: downloading the speech model %1: %2</source>
        <translation>orvanta : téléchargement du modèle vocal %1 : %2</translation>
    </message>
    <message>
        <source>orvanta: converting the speech model %1… %2 %</source>
        <translation>orvanta : conversion du modèle vocal %1… %2 %</translation>
    </message>
</context>
</TS>
