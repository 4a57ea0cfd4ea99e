#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <unicode/unistr.h>

// Small Unicode helpers shared by the formatting code: texts are UTF-16, characters are code points.
namespace TextUnits {

// A read-only ICU view on the same UTF-16 units (valid while `text` lives).
icu::UnicodeString alias(QStringView text);
QString toQString(const icu::UnicodeString &text);

// The code point starting at `index`; a lone surrogate is returned as itself.
char32_t codePointAt(QStringView text, qsizetype index);
qsizetype codePointCount(QStringView text);
// UTF-16 offset of the code point numbered `n` (the text's length when it has fewer).
qsizetype offsetOfCodePoint(QStringView text, qsizetype n);

bool isWhiteSpace(char32_t c);
bool isWordCharacter(char32_t c);

// Words separated by white space, line breaks included; empty pieces do not count.
qsizetype wordCount(QStringView text);

QStringView trimmed(QStringView text, const std::function<bool(QChar)> &drop);
QString lowercased(QStringView text);

} // namespace TextUnits
