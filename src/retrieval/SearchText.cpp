#include "retrieval/SearchText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {
icu::UnicodeString toIcu(const QString &s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

bool usesTurkicCase(const QLocale &locale)
{
    const auto lang = locale.language();
    return lang == QLocale::Turkish || lang == QLocale::Azerbaijani;
}
} // namespace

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
    if (text.isEmpty())
        return {};
    const uint32_t caseOptions = usesTurkicCase(locale) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    // Case first, so a Turkish dotted capital I folds to i before its dot is split off.
    icu::UnicodeString s = toIcu(text);
    s.foldCase(caseOptions);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfkd = icu::Normalizer2::getNFKDInstance(status);
    if (U_FAILURE(status))
        return fromIcu(s);
    icu::UnicodeString decomposed = nfkd->normalize(s, status);
    if (U_FAILURE(status))
        return fromIcu(s);
    icu::UnicodeString stripped;
    stripped.getBuffer(decomposed.length());
    stripped.releaseBuffer(0);
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK)
            stripped.append(c);
        i += U16_LENGTH(c);
    }
    // Decomposition can yield capitals again (compatibility letters such as ℌ).
    stripped.foldCase(caseOptions);
    return fromIcu(stripped);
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
