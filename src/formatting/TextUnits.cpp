/*
 * Bridges Qt and ICU strings and walks UTF-16 text by code point. codePointAt is the base of the
 * counting functions, which advance two units for a surrogate pair and one for anything else, lone
 * surrogates included.
 */
#include "formatting/TextUnits.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace TextUnits {

icu::UnicodeString alias(QStringView text)
{
    if (text.isEmpty())
        return icu::UnicodeString();
    // The false says that the units may not be NUL-terminated, as with a view into a longer
    // string.
    return icu::UnicodeString(false, reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

char32_t codePointAt(QStringView text, qsizetype index)
{
    // The index is not checked here; callers must keep it below the text's size.
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[index + 1]);
    return c.unicode();
}

qsizetype codePointCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++count)
        i += QChar::requiresSurrogates(codePointAt(text, i)) ? 2 : 1;
    return count;
}

qsizetype offsetOfCodePoint(QStringView text, qsizetype n)
{
    qsizetype i = 0;
    for (qsizetype k = 0; k < n && i < text.size(); ++k)
        i += QChar::requiresSurrogates(codePointAt(text, i)) ? 2 : 1;
    return i;
}

bool isWhiteSpace(char32_t c)
{
    return u_isUWhiteSpace(UChar32(c));
}

bool isWordCharacter(char32_t c)
{
    // Diacritics count so that a combining accent continues its word: a decomposed "René" is not
    // taken for "Rene" plus a boundary.
    return u_isalnum(UChar32(c)) || u_hasBinaryProperty(UChar32(c), UCHAR_DIACRITIC);
}

qsizetype wordCount(QStringView text)
{
    qsizetype words = 0;
    bool inWord = false;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = codePointAt(text, i);
        const bool space = isWhiteSpace(c);
        // A word is counted where it starts, so a dash standing alone between spaces counts as
        // one.
        if (!space && !inWord)
            ++words;
        inWord = !space;
        i += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    return words;
}

QStringView trimmed(QStringView text, const std::function<bool(QChar)> &drop)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && drop(text[begin]))
        ++begin;
    while (end > begin && drop(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString lowercased(QStringView text)
{
    // ICU copies the aliased units before changing them, so the caller's text stays intact. The
    // result may differ in length from the source.
    icu::UnicodeString lower = alias(text);
    lower.toLower(icu::Locale::getRoot());
    return toQString(lower);
}

} // namespace TextUnits
