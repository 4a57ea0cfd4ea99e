#pragma once

#include "formatting/RecipientPrefix.h"

#include <QString>

#include <optional>

// The title made of a text's first words: at most `limit` words, punctuation trimmed from both
// ends, and "…" when words were left out.
QString firstWords(const QString &text, int limit);

// The one title rule of notes, for the pipeline's raw transcripts and the formatter's results:
// a leading recipient comes first ("Julie – topic"), the rest is the first words.
namespace NoteTitle {

inline constexpr int words = 6;
inline constexpr int wordsAfterRecipient = 5;

// The title of a transcript from its own words: "Recipient – five words", else six words.
QString fromWords(const QString &text);
// The title of a formatted note: `proposed`, or the body's first words when it is empty, after
// the dictation's recipient when it named one.
QString forFormatted(const std::optional<RecipientPrefix::Split> &split, const QString &proposed, const QString &body);

} // namespace NoteTitle
