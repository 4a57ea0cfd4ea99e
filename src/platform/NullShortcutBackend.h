#pragma once

#include "platform/ShortcutBackend.h"

// Used when no global-shortcut mechanism works: nothing is grabbed, nothing is reported.
class NullShortcutBackend : public ShortcutBackend
{
    Q_OBJECT

public:
    using ShortcutBackend::ShortcutBackend;
    QString name() const override { return QStringLiteral("none"); }
    bool isFunctional() const override { return false; }
    bool bind(const QString &, QKeyCombination, const QString &) override { return false; }
    void unbind(const QString &) override {}
    bool supportsTransientBindings() const override { return false; }
};
