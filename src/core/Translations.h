#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

// Every subsystem embeds its catalogues as :/i18n/<subsystem>_<code>.qm.
namespace Translations {

// Installs each embedded catalogue for `languageCode` ("fr", "fr-CA", "fr_FR": the base code
// counts) on `app`, replacing any installed by an earlier call; English, the source language,
// installs none. The language also becomes the default QLocale (the system's locale when that
// already speaks it). Returns how many were installed.
int install(QCoreApplication &app, const QString &languageCode);

// Installs `translator` on the application now and again after each install(), so that it is
// asked before every catalogue (the command line's per-request language).
void keepAhead(QTranslator *translator);

} // namespace Translations
