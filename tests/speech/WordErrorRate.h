/*
 * Counts the cheapest word edits with a dynamic programming table cut down to two rows, whose
 * length depends only on the hypothesis.
 */
#pragma once

// Word error rate between a reference and a hypothesis, after lower-casing and removing
// punctuation: (substitutions + deletions + insertions) / reference words.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

inline QStringList werWords(const QString &text)
{
    // Marks become spaces, so an apostrophe splits a word: "don't" counts as "don" and "t".
    static const QRegularExpression punctuation(QStringLiteral("[\\p{P}\\p{S}]"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.toLower().replace(punctuation, QStringLiteral(" ")).split(space, Qt::SkipEmptyParts);
}

inline double wordErrorRate(const QString &reference, const QString &hypothesis)
{
    const QStringList r = werWords(reference);
    const QStringList h = werWords(hypothesis);
    // An empty reference would divide by zero, so it scores 0 or 1 directly.
    if (r.isEmpty())
        return h.isEmpty() ? 0.0 : 1.0;
    std::vector<int> prev(size_t(h.size()) + 1), cur(prev.size());
    for (size_t j = 0; j < prev.size(); ++j)
        prev[j] = int(j);
    for (qsizetype i = 1; i <= r.size(); ++i) {
        cur[0] = int(i);
        for (qsizetype j = 1; j <= h.size(); ++j) {
            const int sub = prev[size_t(j - 1)] + (r[i - 1] == h[j - 1] ? 0 : 1);
            cur[size_t(j)] = std::min({sub, prev[size_t(j)] + 1, cur[size_t(j - 1)] + 1});
        }
        // The finished row moves to prev, which is why the result is read from there.
        std::swap(prev, cur);
    }
    // Can exceed 1: "a" against "a b c" gives 2 / 1 = 2.
    return double(prev[size_t(h.size())]) / double(r.size());
}
