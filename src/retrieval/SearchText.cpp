#include "retrieval/SearchText.h"

#include "notes/VoiceNote.h"

namespace SearchText {

QStringList tokens(const QString &query)
{
    QStringList out;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= query.size(); ++i) {
        const bool space = i == query.size() || query.at(i).isSpace();
        if (space) {
            if (start >= 0)
                out.append(query.mid(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return out;
}

QString fold(const QString &text, const QLocale &locale)
{
    // The store caches each note's folded text with this same folding; one rule for both sides.
    return VoiceNote::foldForSearch(text, locale);
}

bool containsAll(const QString &foldedHaystack, const QStringList &foldedTokens)
{
    for (const QString &t : foldedTokens) {
        if (!foldedHaystack.contains(t))
            return false;
    }
    return true;
}

} // namespace SearchText
