#pragma once

#include <QLocale>
#include <QString>

// A language code shown by name: the locale's own name for it, capitalised the locale's way,
// or the code in capitals when the locale has no name for it.
namespace LanguageNames {

QString name(const QString &code, const QLocale &locale = QLocale());
// True when the locale has a real name for the code (not merely the code echoed back).
bool hasName(const QString &code, const QLocale &locale = QLocale());

} // namespace LanguageNames
