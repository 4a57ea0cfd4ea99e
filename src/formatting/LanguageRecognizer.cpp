#include "formatting/LanguageRecognizer.h"

#include <climits>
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
    // Best effort, because dictations are short; DetectLanguage itself answers English for unknown text.
    CLD2::Language language3[3] = {CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE};
    int percent3[3] = {};
    double scores3[3] = {};
    int textBytes = 0;
    bool reliable = false;
    int validPrefix = 0;
    CLD2::ExtDetectLanguageSummaryCheckUTF8(utf8.constData(), int(std::min<qsizetype>(utf8.size(), INT_MAX)), true,
                                            nullptr, CLD2::kCLDFlagBestEffort, language3, percent3, scores3, nullptr,
                                            &textBytes, &reliable, &validPrefix);
    const CLD2::Language language = language3[0];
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
