#pragma once

#include <QString>
#include <QStringList>

// Phrases Whisper invents on silence (subtitle credits, sign-offs), lower case, longer phrases
// before the shorter ones they contain.
const QStringList &hallucinationPhrases();

// Removes those phrases, bracketed annotations and the engine's sound annotations in parentheses
// or between asterisks that stand apart from the words, tidies white space; empty when nothing
// but punctuation and white space is left.
QString cleanTranscript(const QString &text);
