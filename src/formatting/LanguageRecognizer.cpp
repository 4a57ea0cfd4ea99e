#include "formatting/LanguageRecognizer.h"

#include <compact_lang_det.h>

namespace LanguageRecognizer {

namespace {
// CLD2 still answers with a few withdrawn ISO 639 codes; transcription reports the current ones.
QString currentCode(const QString &code)
{
    if (code == u"iw")
        return QStringLiteral("he");
    if (code == u"in")
        return QStringLiteral("id");
    if (code == u"ji")
        return QStringLiteral("yi");
    if (code == u"jw")
        return QStringLiteral("jv");
    return code;
}
} // namespace

std::optional<QString> dominantLanguage(const QString &text)
{
    // QString always converts to valid UTF-8 (lone surrogates become U+FFFD), as CLD2 requires.
    const QByteArray utf8 = text.toUtf8();
    bool reliable = false;
    const CLD2::Language language =
        CLD2::DetectLanguage(utf8.constData(), int(std::min<qsizetype>(utf8.size(), INT_MAX)), true, &reliable);
    if (language == CLD2::UNKNOWN_LANGUAGE || language == CLD2::TG_UNKNOWN_LANGUAGE)
        return std::nullopt;
    const char *code = CLD2::LanguageCode(language);
    if (!code || !*code)
        return std::nullopt;
    return currentCode(baseCode(QString::fromLatin1(code)));
}

QString baseCode(const QString &identifier)
{
    for (qsizetype i = 0; i < identifier.size(); ++i) {
        if (identifier[i] == u'-' || identifier[i] == u'_')
            return identifier.left(i);
    }
    return identifier;
}

} // namespace LanguageRecognizer
