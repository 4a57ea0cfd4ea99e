#include "speech/TranscriptCleanup.h"

#include <string>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <vector>

namespace {

icu::UnicodeString toIcu(const QString &s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

// A case- and accent-free form of a text with, for each of its code units, the span of the
// original text it came from, so that a match found in the folded form removes the right range.
struct Folded
{
    icu::UnicodeString text;
    std::vector<int32_t> begin; // original start of the code point this unit came from
    std::vector<int32_t> end;   // original end of that code point
    std::vector<bool> first;    // unit is the first of its code point's folding
    std::vector<bool> last;     // unit is the last of its code point's folding
};

icu::UnicodeString foldCodePoint(UChar32 c)
{
    if (c < 0x80) // most of any transcript; spares the normaliser
        return icu::UnicodeString(UChar(c >= 'A' && c <= 'Z' ? c + 32 : c));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString decomposed;
    if (U_SUCCESS(status))
        nfd->normalize(icu::UnicodeString(c), decomposed, status);
    if (U_FAILURE(status))
        decomposed = icu::UnicodeString(c);
    icu::UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 d = decomposed.char32At(i);
        if (u_charType(d) != U_NON_SPACING_MARK)
            bare.append(d);
        i += U16_LENGTH(d);
    }
    bare.foldCase();
    return bare;
}

Folded fold(const icu::UnicodeString &s)
{
    Folded f;
    for (int32_t i = 0; i < s.length();) {
        const UChar32 c = s.char32At(i);
        const int32_t next = i + U16_LENGTH(c);
        const icu::UnicodeString part = foldCodePoint(c);
        // A lone combining mark folds to nothing: it belongs to the letter before it.
        if (part.isEmpty() && !f.end.empty())
            f.end.back() = next;
        for (int32_t k = 0; k < part.length(); ++k) {
            f.text.append(part.charAt(k));
            f.begin.push_back(i);
            f.end.push_back(next);
            f.first.push_back(k == 0);
            f.last.push_back(k == part.length() - 1);
        }
        i = next;
    }
    return f;
}

// Removes every non-overlapping occurrence of phrase, scanning left to right; f is text folded.
// Returns whether anything was removed.
bool removeAll(icu::UnicodeString &text, const Folded &f, const icu::UnicodeString &foldedPhrase)
{
    if (foldedPhrase.isEmpty())
        return false;
    icu::UnicodeString out;
    int32_t copied = 0; // original index up to which text has been copied or dropped
    int32_t from = 0;
    const int32_t n = foldedPhrase.length();
    while (from + n <= f.text.length()) {
        const int32_t at = f.text.indexOf(foldedPhrase, from);
        if (at < 0)
            break;
        const int32_t lastUnit = at + n - 1;
        // A match must cover whole code points of the original.
        if (!f.first[size_t(at)] || !f.last[size_t(lastUnit)] || f.begin[size_t(at)] < copied) {
            from = at + 1;
            continue;
        }
        out.append(text, copied, f.begin[size_t(at)] - copied);
        copied = f.end[size_t(lastUnit)];
        from = at + n;
    }
    if (copied == 0 && out.isEmpty())
        return false;
    out.append(text, copied, text.length() - copied);
    text = out;
    return true;
}

icu::UnicodeString replaceRegex(const icu::UnicodeString &text, const char *pattern, const icu::UnicodeString &with)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8(pattern), 0, status);
    if (U_FAILURE(status))
        return text;
    matcher.reset(text);
    icu::UnicodeString result = matcher.replaceAll(with, status);
    return U_SUCCESS(status) ? result : text;
}

// White space and newlines: the separators (Z*), the C0 controls TAB..CR and NEL.
bool isWhiteSpaceOrNewline(UChar32 c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85)
        return true;
    const int8_t t = u_charType(c);
    return t == U_SPACE_SEPARATOR || t == U_LINE_SEPARATOR || t == U_PARAGRAPH_SEPARATOR;
}

bool isPunctuation(UChar32 c)
{
    return (U_GET_GC_MASK(c) & U_GC_P_MASK) != 0;
}

template<typename Pred> icu::UnicodeString trim(const icu::UnicodeString &s, Pred drop)
{
    int32_t b = 0;
    int32_t e = s.length();
    while (b < e) {
        const UChar32 c = s.char32At(b);
        if (!drop(c))
            break;
        b += U16_LENGTH(c);
    }
    while (e > b) {
        const int32_t start = s.moveIndex32(e, -1);
        if (!drop(s.char32At(start)))
            break;
        e = start;
    }
    return icu::UnicodeString(s, b, e - b);
}

// whisper.cpp's own sound annotations, "(upbeat music)", "(speaking in foreign language)",
// "*music*": dropped where they stand apart from the words (at either end of the transcript or
// after a sentence), since the engine writes them as whole segments; between words they may be
// the user's, and stay.
icu::UnicodeString removeSoundAnnotations(icu::UnicodeString s)
{
    static const std::string annotation = "(?:\\([^()\\n]*\\)|\\*[^*\\n]+\\*)";
    static const std::string atStart = "^\\s*" + annotation;
    static const std::string afterSentence = "(?<=[.!?\u2026])(\\s*)" + annotation;
    static const std::string atEnd = "\\s*" + annotation + "(?=[\\s\\p{P}]*$)";
    for (;;) {
        icu::UnicodeString next = replaceRegex(s, atStart.c_str(), icu::UnicodeString());
        next = replaceRegex(next, afterSentence.c_str(), icu::UnicodeString(u"$1"));
        next = replaceRegex(next, atEnd.c_str(), icu::UnicodeString());
        if (next == s)
            return s;
        s = next;
    }
}

} // namespace

const QStringList &hallucinationPhrases()
{
    static const QStringList phrases = {
        QStringLiteral("sous-titres réalisés par la communauté d'amara.org"),
        QStringLiteral("sous-titrage st' 501"),
        QStringLiteral("sous-titrage société radio-canada"),
        QStringLiteral("merci d'avoir regardé cette vidéo"),
        QStringLiteral("merci d'avoir regardé"),
        QStringLiteral("thank you for watching"),
        QStringLiteral("thanks for watching"),
        QStringLiteral("subtítulos realizados por la comunidad de amara.org"),
        QStringLiteral("gracias por ver el video"),
        QStringLiteral("gracias por ver"),
        QStringLiteral("untertitel der amara.org-community"),
        QStringLiteral("untertitel im auftrag des zdf"),
        QStringLiteral("vielen dank fürs zuschauen"),
    };
    return phrases;
}

QString cleanTranscript(const QString &text)
{
    static const std::vector<icu::UnicodeString> foldedPhrases = [] {
        std::vector<icu::UnicodeString> v;
        for (const QString &p : hallucinationPhrases())
            v.push_back(fold(toIcu(p)).text);
        return v;
    }();

    icu::UnicodeString s = toIcu(text);
    Folded f = fold(s);
    for (const icu::UnicodeString &p : foldedPhrases) {
        if (removeAll(s, f, p))
            f = fold(s);
    }
    s = replaceRegex(s, "\\[[^\\]]*\\]", icu::UnicodeString());
    s = removeSoundAnnotations(s);
    s = replaceRegex(s, "\\s{2,}", icu::UnicodeString(u' '));
    const icu::UnicodeString r = trim(s, isWhiteSpaceOrNewline);
    const icu::UnicodeString core = trim(r, [](UChar32 c) { return isWhiteSpaceOrNewline(c) || isPunctuation(c); });
    if (core.isEmpty())
        return QString();
    return fromIcu(r);
}
