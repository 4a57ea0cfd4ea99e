#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// Containment that ignores case and diacritics and follows the locale's case rules, done by
// folding both sides once (ICU: case folding, compatibility decomposition, marks removed),
// so that a keystroke over thousands of notes is a plain substring scan.
namespace SearchText {

// The query's tokens: split at every whitespace character, empty pieces dropped.
QStringList tokens(const QString &query);

// The folded form of a text; equal folded forms compare equal under the search rule.
QString fold(const QString &text, const QLocale &locale = QLocale());

// True when every folded token occurs in the folded haystack (no tokens: true).
bool containsAll(const QString &foldedHaystack, const QStringList &foldedTokens);

} // namespace SearchText
