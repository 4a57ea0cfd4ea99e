#pragma once

#include <QString>

// The title made of a text's first words: at most `limit` words, punctuation trimmed from both
// ends, and "…" when words were left out.
QString firstWords(const QString &text, int limit);
