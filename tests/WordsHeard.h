#pragma once

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

// How many of the words spoken in a test clip come back in its transcript. The real speech model
// hears the synthetic voice a little differently from run to run and build to build, so tests ask
// for part of the sentence; a hallucinated line ("Merci.", subtitle credits) shares none of it.
inline int wordsHeard(const QString &spoken, const QString &transcript)
{
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const QStringList said = spoken.toLower().split(separators, Qt::SkipEmptyParts);
    const QStringList heard = transcript.toLower().split(separators, Qt::SkipEmptyParts);
    const QSet<QString> heardSet(heard.begin(), heard.end());
    int count = 0;
    for (const QString &word : QSet<QString>(said.begin(), said.end()))
        count += heardSet.contains(word) ? 1 : 0;
    return count;
}
