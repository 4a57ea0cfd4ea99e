#include "core/Translations.h"

#include "core/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

namespace Translations {

namespace {
// The catalogues a previous call installed, so that a second call swaps rather than stacks.
QList<QPointer<QTranslator>> &installed()
{
    static QList<QPointer<QTranslator>> list;
    return list;
}

QPointer<QTranslator> &ahead()
{
    static QPointer<QTranslator> translator;
    return translator;
}

// The last installed is asked first.
void putAhead()
{
    if (!ahead())
        return;
    QCoreApplication::removeTranslator(ahead());
    QCoreApplication::installTranslator(ahead());
}
} // namespace

void keepAhead(QTranslator *translator)
{
    ahead() = translator;
    putAhead();
}

int install(QCoreApplication &app, const QString &languageCode)
{
    for (const QPointer<QTranslator> &t : std::as_const(installed()))
        if (t) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    installed().clear();

    const QString base = languageCode.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
    // Only a plain code may become part of a resource name pattern.
    static const QRegularExpression plain(QStringLiteral("^[a-z]{2,3}$"));
    if (!plain.match(base).hasMatch())
        return 0;
    // Language names, dates and numbers follow the interface language; the system's own locale
    // is kept when it speaks it, for its region's formats.
    const QLocale wanted(base);
    QLocale::setDefault(QLocale::system().language() == wanted.language() ? QLocale::system() : wanted);
    if (base == QLatin1String("en"))
        return 0;

    const QDir dir(QStringLiteral(":/i18n"));
    int count = 0;
    for (const QString &file : dir.entryList({QStringLiteral("*_%1.qm").arg(base)}, QDir::Files, QDir::Name)) {
        auto *translator = new QTranslator(&app);
        if (translator->load(dir.filePath(file)) && QCoreApplication::installTranslator(translator)) {
            installed().append(translator);
            ++count;
        } else {
            qCWarning(lcApp).noquote() << QStringLiteral("Traduction illisible : %1").arg(file);
            delete translator;
        }
    }
    if (count > 0)
        putAhead();
    return count;
}

} // namespace Translations
