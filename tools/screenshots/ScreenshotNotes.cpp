/*
 * Builds the fixed set of sample notes, in French for "fr" and in English for any other language.
 * samples() lists them from newest to oldest and make() turns each row into a full note, dated
 * back from the current time so that the ages look the same whenever the pictures are taken. Both
 * lists hold six notes with matching ages and durations, so the two languages give comparable
 * pictures.
 */
#include "ScreenshotNotes.h"

namespace {
// The id is new on each call, so two calls of samples() give notes with equal text but different
// ids.
RetrievalNote make(int minutesAgo, const QString &title, const QString &text, const QString &lang, double seconds)
{
    RetrievalNote n;
    n.id = QUuid::createUuid();
    // Five seconds more than the whole minutes: 2 gives 125 seconds ago, so the age does not fall
    // short of the minutes asked for.
    n.createdAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo - 5);
    n.title = title;
    // Formatted and raw text are the same, as no formatting step runs here.
    n.formattedText = text;
    n.rawText = text;
    n.languageCode = lang;
    n.audioDuration = seconds;
    return n;
}
} // namespace

// Callers rely on the order: the saved-note HUD picture takes its title from index 1, the
// groceries note.
QList<RetrievalNote> ScreenshotNotes::samples(const QString &lang)
{
    if (lang == QLatin1String("fr")) {
        // The ages spread from minutes to days: 190 minutes is 3 h 10, 1500 is 25 hours and 9000
        // is 6 days and 6 hours. One note is in the other interface language, one is in Spanish
        // and the last has no language code.
        return {
            make(2, QStringLiteral("Appeler Anna pour le séminaire"),
                 QStringLiteral("Appeler Anna avant jeudi pour confirmer la salle du séminaire et lui demander si le dîner "
                                "d’équipe peut passer à 19 h.\n\nPenser aussi à réserver le train du vendredi matin."),
                 QStringLiteral("fr"), 12.4),
            make(48, QStringLiteral("Courses du week-end"), QStringLiteral("Lait, œufs, pain au levain, basilic et deux citrons."),
                 QStringLiteral("fr"), 6.2),
            make(190, QStringLiteral("Gift idea for Léa"),
                 QStringLiteral("A leather notebook and a fountain pen, maybe from the stationery shop downtown."),
                 QStringLiteral("en"), 8.0),
            make(1500, QStringLiteral("Plan de l’article de blog"),
                 QStringLiteral("Introduction sur la prise de notes à la voix, trois exemples concrets, puis une conclusion courte."),
                 QStringLiteral("fr"), 41.0),
            make(3100, QStringLiteral("Recordatorio: dentista"), QStringLiteral("Llamar al dentista el lunes para cambiar la cita."),
                 QStringLiteral("es"), 4.1),
            make(9000, QStringLiteral("Livres à lire"), QStringLiteral("Le Petit Prince, L’Écume des jours, Klara and the Sun."),
                 QString(), 5.5),
        };
    }
    return {
        make(2, QStringLiteral("Call Anna about the offsite"),
             QStringLiteral("Call Anna before Thursday to confirm the offsite venue and ask whether the team dinner can move "
                            "to 7 pm.\n\nAlso book the Friday morning train."),
             QStringLiteral("en"), 12.4),
        make(48, QStringLiteral("Groceries for the weekend"), QStringLiteral("Milk, eggs, sourdough bread, basil and two lemons."),
             QStringLiteral("en"), 6.2),
        make(190, QStringLiteral("Idée de cadeau pour Léa"),
             QStringLiteral("Un carnet en cuir et un stylo plume, peut-être chez la papeterie du centre-ville."),
             QStringLiteral("fr"), 8.0),
        make(1500, QStringLiteral("Blog post outline"),
             QStringLiteral("Open with why voice notes beat typing on the go, three concrete examples, then a short conclusion."),
             QStringLiteral("en"), 41.0),
        make(3100, QStringLiteral("Recordatorio: dentista"), QStringLiteral("Llamar al dentista el lunes para cambiar la cita."),
             QStringLiteral("es"), 4.1),
        make(9000, QStringLiteral("Books to read"), QStringLiteral("The Little Prince, Klara and the Sun, Piranesi."), QString(), 5.5),
    };
}
