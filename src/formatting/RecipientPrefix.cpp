/*
 * Finds the person a dictation is addressed to and builds titles around that name. split matches
 * an opening such as "message to" with an ICU regular expression, reads one or two capitalised
 * names after it, skips separators and returns what is left, or nothing when a step fails. combine
 * puts a recipient before a title, first removing the name if the title already starts with it.
 * Offsets are in UTF-16 units, while characters are read as code points through TextUnits.
 */
#include "formatting/RecipientPrefix.h"

#include "core/Logging.h"
#include "formatting/TextUnits.h"

#include <memory>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace RecipientPrefix {

namespace {

// Seven lines; comments mode ignores the line breaks and spaces inside the pattern.
constexpr char16_t prefixPattern[] =
    u"^\\s*\n"
    u"(?:(?:euh|alors|bon|ok|okay|so|um|uh|eh|pues|äh|ähm|allora)[\\s,]+)?\n"
    u"(?:(?:un|une|a|an|una|uno|eine|ein|uma|um|petit|petite|quick|short|kurze)\\s+){0,2}\n"
    u"(?:message|mail|e-mail|email|sms|texto|note|text|mensaje|correo|nota|nachricht|"
    u"notiz|messaggio|mensagem)\n"
    u"\\s+\n"
    u"(?:pour|à|a|to|for|para|an|für|per)\n"
    u"\\s+";

// Apostrophes and hyphens may follow the first letter, so "D'Artagnan" and "Jean-Pierre" each
// count as one word. Case is tested separately, in capitalisedNameLength.
constexpr char16_t namePattern[] = u"^[\\p{L}][\\p{L}'’\\-]*";

std::unique_ptr<icu::RegexPattern> compile(const char16_t *pattern, uint32_t flags)
{
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString(pattern), flags, parseError, status));
    if (U_FAILURE(status)) {
        qCWarning(lcFormatting) << "Expression invalide :" << u_errorName(status) << "ligne" << parseError.line;
        // The calling function stores this null in its static, so a failed compile is logged once
        // and matchLength answers -1 from then on.
        return nullptr;
    }
    return compiled;
}

// Compiled once, on first use; a const pattern may hand out matchers on any thread.
const icu::RegexPattern *prefixExpression()
{
    static const std::unique_ptr<icu::RegexPattern> pattern =
        compile(prefixPattern, UREGEX_CASE_INSENSITIVE | UREGEX_COMMENTS);
    return pattern.get();
}

const icu::RegexPattern *nameExpression()
{
    static const std::unique_ptr<icu::RegexPattern> pattern = compile(namePattern, 0);
    return pattern.get();
}

// Length in UTF-16 units of the expression's match at the start of `text`, or -1.
qsizetype matchLength(const icu::RegexPattern *pattern, QStringView text)
{
    if (!pattern)
        return -1;
    const icu::UnicodeString input = TextUnits::alias(text);
    UErrorCode status = U_ZERO_ERROR;
    // The matcher keeps a reference to its input instead of copying it, so `input` must be a named
    // local that outlives the matcher.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status))
        return -1;
    const int32_t start = matcher->start(status);
    const int32_t end = matcher->end(status);
    if (U_FAILURE(status) || start != 0)
        return -1;
    return end;
}

// The name word at the start of `text` when it begins with an upper-case letter.
qsizetype capitalisedNameLength(QStringView text)
{
    const qsizetype length = matchLength(nameExpression(), text);
    // The length test has to come first, because codePointAt reads index 0 unchecked. Letters of
    // scripts without case are refused here too.
    if (length <= 0 || !u_isUUppercase(TextUnits::codePointAt(text, 0)))
        return -1;
    return length;
}

bool isSeparator(char32_t c)
{
    switch (c) {
    case U',':
    case U':':
    case U';':
    case U'.':
    case U'!':
    case U'\u2014':
    case U'\u2013':
    case U'-':
        return true;
    default:
        return u_isUWhiteSpace(c);
    }
}

} // namespace

std::optional<Split> split(const QString &text)
{
    const qsizetype prefixLength = matchLength(prefixExpression(), text);
    if (prefixLength < 0)
        return std::nullopt;

    QStringView rest = QStringView(text).mid(prefixLength);
    QStringList names;
    int count = 0;
    // Each turn takes one name and looks ahead for another. In "Marie Curie: call me" the first
    // turn sees "Curie" and moves on to it; the second stops at the colon, leaving ": call me" in
    // rest.
    while (true) {
        const qsizetype wordLength = capitalisedNameLength(rest);
        if (wordLength < 0)
            break;
        names.append(rest.left(wordLength).toString());
        const QStringView after = rest.mid(wordLength);
        rest = after;
        // Two names must be joined by ordinary spaces; a comma, a line break or a no-break space
        // ends the recipient.
        if (after.isEmpty() || after.front() != u' ')
            break;
        qsizetype spaces = 0;
        while (spaces < after.size() && after[spaces] == u' ')
            ++spaces;
        const QStringView next = after.mid(spaces);
        if (capitalisedNameLength(next) < 0)
            break;
        ++count;
        rest = next;
        // A third capitalised word is left in rest without being added: "Marie Curie Demain matin"
        // gives the recipient "Marie Curie" and the remainder "Demain matin".
        if (count == 2)
            break;
    }
    if (names.isEmpty())
        return std::nullopt;

    qsizetype kept = 0;
    while (kept < rest.size()) {
        const char32_t c = TextUnits::codePointAt(rest, kept);
        if (!isSeparator(c))
            break;
        kept += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    const QStringView left = rest.mid(kept);
    // A single remaining word is not enough: "message to Julie: thanks" is not split, and
    // fromWords then titles the whole text.
    if (TextUnits::wordCount(left) < 2)
        return std::nullopt;
    return Split{names.join(u' '), capitalizeFirstLetter(left.toString())};
}

QString combine(const QString &recipient, const QString &title)
{
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    auto isTitleJoin = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\u2013' || c == u'\u2014' || c == u'-' || c == u':' || c == u',';
    };
    QStringView t = TextUnits::trimmed(QStringView(title), isBlank);

    const QString lowerTitle = TextUnits::lowercased(t);
    const QString lowerRecipient = TextUnits::lowercased(recipient);
    // Every string starts with the empty string, hence the first test.
    if (!recipient.isEmpty() && lowerTitle.startsWith(lowerRecipient)) {
        // Drop as many code points as the recipient has, but only a whole word: "Julien" is not "Julie".
        const qsizetype cut = TextUnits::offsetOfCodePoint(t, TextUnits::codePointCount(recipient));
        // For "Julie: réunion" and "Julie", cut is 5 and the colon ends the word, so the name and
        // the colon go and the result is "Julie – Réunion". The size test guards codePointAt when
        // the title is just the name.
        if (cut >= t.size() || !TextUnits::isWordCharacter(TextUnits::codePointAt(t, cut)))
            t = TextUnits::trimmed(t.mid(cut), isTitleJoin);
    }
    if (t.isEmpty())
        return recipient;
    return recipient + QStringLiteral(" \u2013 ") + capitalizeFirstLetter(t.toString());
}

QString capitalizeFirstLetter(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = TextUnits::codePointAt(text, i);
        const qsizetype width = QChar::requiresSurrogates(c) ? 2 : 1;
        if (u_isalpha(c)) {
            // Upper-casing can lengthen the text ("ß" becomes "SS"), so the letter is replaced by
            // a string. The root locale makes "i" become "I" whatever the system language.
            icu::UnicodeString letter{static_cast<UChar32>(c)};
            letter.toUpper(icu::Locale::getRoot());
            return text.left(i) + TextUnits::toQString(letter) + text.mid(i + width);
        }
        i += width;
    }
    return text;
}

} // namespace RecipientPrefix
