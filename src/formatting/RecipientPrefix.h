#pragma once

#include <QString>

#include <optional>

// Recognises a leading recipient ("message to Julie: …") and shapes titles "Julie – topic".
namespace RecipientPrefix {

struct Split
{
    QString recipient; // one or two capitalised words joined by one space
    QString remainder; // the rest, beginning with an upper-case letter
    bool operator==(const Split &) const = default;
};

std::optional<Split> split(const QString &text);
QString combine(const QString &recipient, const QString &title);
QString capitalizeFirstLetter(const QString &text);

} // namespace RecipientPrefix
