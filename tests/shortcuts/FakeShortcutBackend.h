/*
 * Replaces real key grabs with a plain map from shortcut id to combination, so a test decides when
 * a key goes down or up. The bind and unbind calls edit the map, and the press and release helpers
 * emit the backend signals. The public fields let a test refuse an id or switch a capability off.
 */
#pragma once

#include "platform/ShortcutBackend.h"

#include <map>

// A backend the test presses by hand; it records what is grabbed.
class FakeShortcutBackend : public ShortcutBackend
{
    Q_OBJECT

public:
    QString name() const override { return QStringLiteral("fake"); }
    bool isFunctional() const override { return functional; }
    bool bind(const QString &id, QKeyCombination combination, const QString &) override
    {
        if (refuse.contains(id)) {
            Q_EMIT grabFailed(id, QStringLiteral("taken"));
            return false;
        }
        bound[id] = combination;
        return true;
    }
    void unbind(const QString &id) override { bound.erase(id); }
    bool supportsTransientBindings() const override { return transient; }

    // Presses whatever is bound to the combination.
    void press(QKeyCombination combination)
    {
        // A handler run by the signal may unbind its own id, which would erase the map node being
        // visited; the copy keeps the loop valid.
        const auto copy = bound;
        for (const auto &[id, c] : copy) {
            if (c == combination)
                Q_EMIT activated(id);
        }
    }
    void pressId(const QString &id) { Q_EMIT activated(id); }
    void releaseId(const QString &id) { Q_EMIT deactivated(id); }
    int boundWithKey(Qt::Key key) const
    {
        int n = 0;
        for (const auto &[id, c] : bound)
            n += c.key() == key;
        return n;
    }

    std::map<QString, QKeyCombination> bound;
    QStringList refuse;
    bool functional = true;
    bool transient = true;
};
