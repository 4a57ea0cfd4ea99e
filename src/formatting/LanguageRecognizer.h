#pragma once

#include <QString>

#include <optional>

// The dominant language of a text (CLD2), as a base code ("fr", "zh"), or nothing when unknown.
namespace LanguageRecognizer {

std::optional<QString> dominantLanguage(const QString &text);

// Characters of an identifier up to the first "-" or "_": "zh-Hans" gives "zh", "pt_BR" gives "pt".
QString baseCode(const QString &identifier);

} // namespace LanguageRecognizer
