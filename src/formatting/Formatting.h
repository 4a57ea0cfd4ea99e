#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// A cleaned-up note: a short title and the body.
struct FormattedNote
{
    QString title;
    QString body;
    bool operator==(const FormattedNote &) const = default;
};

// How the note pipeline sees the formatting service; never fails, gives nothing instead.
class Formatting
{
public:
    virtual ~Formatting() = default;
    virtual QCoro::Task<std::optional<FormattedNote>> format(QString text, std::optional<QString> languageCode) = 0;
};
