#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The search rule of notes: a query token matches when it occurs anywhere in the note's title
// or display text, ignoring case and diacritics under the locale's case rules (the equality of a
// primary-strength collator: "ete" finds "Été", "SHOP" finds "shopping", "strasse" finds
// "Straße", "fi" finds the ligature "ﬁ"). Both sides are folded once, so that a keystroke over
// thousands of notes is a plain substring scan; fold them only with this folding, or the two
// sides may disagree.
//
//     const QStringList tokens = SearchText::tokens(query);
//     if (SearchText::containsAll(note->searchText(), tokens)) …
namespace SearchText {

// Turkish and Azerbaijani fold I and İ their own way.
bool usesTurkicCase(const QLocale &locale);

// The folded form of a text (ICU: case folding, compatibility decomposition, nonspacing marks
// removed, stroked letters and æ, œ made plain, case folding again).
QString fold(const QString &text, const QLocale &locale = QLocale());

// What a note is searched by, before folding: the title, a line feed, then the display text.
QString noteText(const QString &title, const QString &displayText);

// The query split at every whitespace character (empty pieces dropped), each piece folded.
QStringList tokens(const QString &query, const QLocale &locale = QLocale());

// True when every folded token occurs in the folded haystack (no tokens: true).
bool containsAll(const QString &foldedHaystack, const QStringList &foldedTokens);

} // namespace SearchText
