#pragma once

#include "platform/PasteBackend.h"

// Where nothing can type into another window: the text stays on the clipboard.
class NullPasteBackend : public PasteBackend
{
    Q_OBJECT

public:
    using PasteBackend::PasteBackend;

    QString name() const override { return QStringLiteral("none"); }
    QCoro::Task<Outcome> paste() override { co_return Outcome::Unavailable; }
};
