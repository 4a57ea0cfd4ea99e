#include "notes/SearchText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <utility>

namespace {
// Letters that do not decompose but that a primary-strength collator equates with plain ones
// (a stroke is a diacritic; æ and œ expand). Lower case: the text is case-folded before.
constexpr std::pair<UChar32, const char *> plainLetters[] = {
    {0x00E6, "ae"}, // æ
    {0x0153, "oe"}, // œ
    {0x00F8, "o"},  // ø
    {0x0142, "l"},  // ł
    {0x0111, "d"},  // đ
    {0x00F0, "d"},  // ð
    {0x0127, "h"},  // ħ
    {0x0167, "t"},  // ŧ
};

QString fold(const QString &text, bool turkic)
{
    if (text.isEmpty())
        return {};
    // Plain ASCII only needs lower case (Turkic rules fold I differently, so they take ICU's way).
    if (!turkic) {
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            return text.toLower();
    }
    const uint32_t options = turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    // Case first, so that a Turkish dotted capital I folds to i before its dot is split off.
    icu::UnicodeString s(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    s.foldCase(options);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfkd = icu::Normalizer2::getNFKDInstance(status);
    icu::UnicodeString decomposed;
    if (U_SUCCESS(status))
        decomposed = nfkd->normalize(s, status);
    if (U_FAILURE(status))
        return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
    const UChar *in = decomposed.getBuffer();
    const int32_t length = decomposed.length();
    icu::UnicodeString stripped;
    // Twice the length: a replacement below turns one unit into at most two.
    UChar *out = stripped.getBuffer(length * 2);
    int32_t kept = 0;
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U16_NEXT(in, i, length, c);
        if (u_charType(c) == U_NON_SPACING_MARK)
            continue;
        const char *plain = nullptr;
        for (const auto &[letter, replacement] : plainLetters)
            if (c == letter)
                plain = replacement;
        if (plain) {
            for (; *plain; ++plain)
                out[kept++] = UChar(*plain);
            continue;
        }
        for (int32_t k = start; k < i; ++k)
            out[kept++] = in[k];
    }
    stripped.releaseBuffer(kept);
    // Compatibility decomposition can yield capitals again (ℌ gives H).
    stripped.foldCase(options);
    return QString(reinterpret_cast<const QChar *>(stripped.getBuffer()), stripped.length());
}
} // namespace

namespace SearchText {

bool usesTurkicCase(const QLocale &locale)
{
    return locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani;
}

QString fold(const QString &text, const QLocale &locale)
{
    return ::fold(text, usesTurkicCase(locale));
}

QString noteText(const QString &title, const QString &displayText)
{
    return title + QLatin1Char('\n') + displayText;
}

QStringList tokens(const QString &query, const QLocale &locale)
{
    const bool turkic = usesTurkicCase(locale);
    QStringList out;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= query.size(); ++i) {
        if (i == query.size() || query.at(i).isSpace()) {
            if (start >= 0)
                out.append(::fold(query.mid(start, i - start), turkic));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return out;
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
