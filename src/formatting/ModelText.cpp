#include "formatting/ModelText.h"

namespace {

bool isBidiControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

// C0 and C1 controls and DEL.
bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The length of the escape sequence that starts at `i` (an ESC or a C1 CSI/OSC introducer).
qsizetype escapeLength(const QString &text, qsizetype i)
{
    const qsizetype n = text.size();
    char16_t kind = text[i].unicode();
    qsizetype j = i + 1;
    if (kind == 0x1B) {
        if (j >= n)
            return 1;
        const char16_t next = text[j].unicode();
        if (next == u'[')
            kind = 0x9B;
        else if (next == u']' || next == u'P' || next == u'X' || next == u'^' || next == u'_')
            kind = 0x9D;
        else
            return 2; // a two-character escape such as ESC c
        ++j;
    }
    if (kind == 0x9B) { // CSI: parameters and intermediates, then one final byte
        while (j < n && text[j].unicode() >= 0x20 && text[j].unicode() <= 0x3F)
            ++j;
        while (j < n && text[j].unicode() >= 0x20 && text[j].unicode() <= 0x2F)
            ++j;
        return (j < n && text[j].unicode() >= 0x40 && text[j].unicode() <= 0x7E) ? j + 1 - i : j - i;
    }
    if (kind == 0x9D || kind == 0x90 || kind == 0x98 || kind == 0x9E || kind == 0x9F) {
        // OSC, DCS and the other strings end at BEL or ST (ESC \ or U+009C).
        while (j < n) {
            const char16_t c = text[j].unicode();
            if (c == 0x07 || c == 0x9C)
                return j + 1 - i;
            if (c == 0x1B)
                return (j + 1 < n && text[j + 1] == u'\\') ? j + 2 - i : j - i;
            ++j;
        }
        return j - i;
    }
    return 1;
}

} // namespace

QString ModelText::cleaned(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (c == 0x1B || (c >= 0x90 && c <= 0x9F && c != 0x9C)) {
            i += escapeLength(text, i);
            continue;
        }
        ++i;
        if (c == u'\r' && i < text.size() && text[i] == u'\n')
            continue;
        if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0x85) {
            out.append(u'\n');
            continue;
        }
        if (c == u'\t') {
            out.append(u'\t');
            continue;
        }
        if (isControl(c) || isBidiControl(c))
            continue;
        out.append(QChar(c));
    }
    return out;
}

QString ModelText::oneLine(const QString &text)
{
    QString out = cleaned(text);
    out.replace(u'\n', u' ').replace(u'\t', u' ');
    while (out.contains(u"  "_qs))
        out.replace(u"  "_qs, u" "_qs);
    return out.trimmed();
}
