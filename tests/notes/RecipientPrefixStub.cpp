// Stands in for the formatting library's recipient rule until it is linked into these tests.
#include "formatting/RecipientPrefix.h"

#include <QRegularExpression>
#include <QStringList>

namespace RecipientPrefix {

namespace {
// Matches the spoken opening up to the name. In "Euh, un petit message pour Marie", it takes the
// filler with its comma, up to two small words, the noun and the preposition, and ends just before
// "Marie".
const QRegularExpression &prefix()
{
    // Extended syntax ignores the line breaks inside the pattern, so a space that must match has
    // to be written as \s.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*\n"
        "(?:(?:euh|alors|bon|ok|okay|so|um|uh|eh|pues|äh|ähm|allora)[\\s,]+)?\n"
        "(?:(?:un|une|a|an|una|uno|eine|ein|uma|um|petit|petite|quick|short|kurze)\\s+){0,2}\n"
        "(?:message|mail|e-mail|email|sms|texto|note|text|mensaje|correo|nota|nachricht|notiz|messaggio|mensagem)\n"
        "\\s+\n"
        "(?:pour|à|a|to|for|para|an|für|per)\n"
        "\\s+"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::ExtendedPatternSyntaxOption
            | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}
const QRegularExpression &name()
{
    // Apostrophes and hyphens belong to the word, so "Jean-Luc" counts as one name.
    static const QRegularExpression re(QStringLiteral("^[\\p{L}][\\p{L}'’\\-]*"));
    return re;
}
QString nameAt(const QString &s)
{
    const auto m = name().match(s);
    return m.hasMatch() ? m.captured(0) : QString();
}
} // namespace

// Turns "message pour Marie Dupont on se voit demain" into the recipient "Marie Dupont" and the
// text "On se voit demain". Gives nothing without the opening, a capitalised name or enough text
// after it.
std::optional<Split> split(const QString &text)
{
    const auto m = prefix().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString rest = text.mid(m.capturedEnd(0));
    QStringList names;
    int count = 0;
    while (true) {
        const QString word = nameAt(rest);
        // The opening matches in any case, but a name needs a capital: "message pour marie" gives
        // no split.
        if (word.isEmpty() || !word.at(0).isUpper())
            break;
        names << word;
        const QString after = rest.mid(word.size());
        rest = after;
        // Only a space can lead to a second name, so a comma after the first one ends the
        // recipient.
        if (after.isEmpty() || after.at(0) != QLatin1Char(' '))
            break;
        qsizetype i = 0;
        while (i < after.size() && after.at(i) == QLatin1Char(' '))
            ++i;
        const QString next = after.mid(i);
        const QString nextWord = nameAt(next);
        if (nextWord.isEmpty() || !nextWord.at(0).isUpper())
            break;
        ++count;
        rest = next;
        // Two names are the limit: the second step forward leaves the loop with a third
        // capitalised word still in the rest.
        if (count == 2)
            break;
    }
    if (names.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    const QString drop = QStringLiteral(",:;.!—–-");
    while (i < rest.size() && (rest.at(i).isSpace() || drop.contains(rest.at(i))))
        ++i;
    rest = rest.mid(i);
    // A single remaining word is too little for a note, so "message pour Marie merci" is left
    // unsplit.
    if (rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size() < 2)
        return std::nullopt;
    return Split{names.join(QLatin1Char(' ')), capitalizeFirstLetter(rest)};
}

QString combine(const QString &recipient, const QString &title)
{
    const auto trimmed = [](QString t, const QString &chars) {
        qsizetype b = 0, e = t.size();
        while (b < e && chars.contains(t.at(b)))
            ++b;
        while (e > b && chars.contains(t.at(e - 1)))
            --e;
        return t.mid(b, e - b);
    };
    QString t = trimmed(title, QStringLiteral(" \t"));
    // A title that already opens with the recipient doesn't repeat it: "Marie" and "Marie:
    // courses" give "Marie – Courses".
    if (t.toLower().startsWith(recipient.toLower()))
        t = trimmed(t.mid(recipient.size()), QStringLiteral(" \t–—-:,"));
    if (t.isEmpty())
        return recipient;
    return recipient + QStringLiteral(" – ") + capitalizeFirstLetter(t);
}

QString capitalizeFirstLetter(const QString &text)
{
    // Skips what comes before the first letter, so "3 eggs" becomes "3 Eggs"; text without letters
    // is returned unchanged.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLetter())
            return text.left(i) + text.at(i).toUpper() + text.mid(i + 1);
    }
    return text;
}

} // namespace RecipientPrefix
