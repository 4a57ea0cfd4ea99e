/*
 * Shortens text to a title. firstWords splits on white space, joins the kept words with single
 * spaces, then trims both ends. The two NoteTitle functions choose its input and word limit, and
 * pass the result through RecipientPrefix::combine when a recipient was found.
 */
#include "formatting/NoteTitle.h"

#include <QList>

namespace {
bool isPunctuation(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

bool isHorizontalSpace(char32_t c)
{
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

bool isTrimmed(char32_t c)
{
    return isPunctuation(c) || isHorizontalSpace(c);
}
} // namespace

QString firstWords(const QString &text, int limit)
{
    // Code points, so that a character outside the BMP is never split in two.
    const QList<uint> ucs4 = text.toUcs4();
    QList<std::u32string> words;
    std::u32string word;
    for (const uint c : ucs4) {
        if (QChar::isSpace(c)) {
            if (!word.empty())
                words.append(std::move(word));
            // A moved-from string has unspecified contents, so it must be cleared before the next
            // word is collected.
            word.clear();
        } else {
            word.push_back(char32_t(c));
        }
    }
    if (!word.empty())
        words.append(std::move(word));

    std::u32string joined;
    // A negative limit counts as zero; a text that has words then gives "…" alone.
    const qsizetype kept = std::min<qsizetype>(words.size(), std::max(limit, 0));
    for (qsizetype i = 0; i < kept; ++i) {
        if (i > 0)
            joined.push_back(U' ');
        joined += words[i];
    }
    size_t begin = 0;
    size_t end = joined.size();
    while (begin < end && isTrimmed(joined[begin]))
        ++begin;
    // Trimming before the ellipsis is added turns "one, two, three" with limit 2 into "one, two…".
    // Spaces must go too: "Bonjour –" leaves one behind once the dash is removed.
    while (end > begin && isTrimmed(joined[end - 1]))
        --end;
    QString result = QString::fromUcs4(joined.data() + begin, qsizetype(end - begin));
    if (words.size() > kept)
        result += QChar(0x2026);
    return result;
}

QString NoteTitle::fromWords(const QString &text)
{
    if (const auto split = RecipientPrefix::split(text))
        return RecipientPrefix::combine(split->recipient, firstWords(split->remainder, wordsAfterRecipient));
    return firstWords(text, words);
}

QString NoteTitle::forFormatted(const std::optional<RecipientPrefix::Split> &split, const QString &proposed,
                                const QString &body)
{
    // The fallback keeps six words even when a recipient goes in front, where fromWords keeps
    // five.
    const QString title = proposed.isEmpty() ? firstWords(body, words) : proposed;
    return split ? RecipientPrefix::combine(split->recipient, title) : title;
}
