#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QString>

// A source of system-wide key presses: grabs key combinations under an identifier and reports
// their presses and releases on the main thread.
class ShortcutBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ShortcutBackend() override = default;

    // "x11", "portal" or "none".
    virtual QString name() const = 0;
    // False when this backend cannot deliver any key event at all.
    virtual bool isFunctional() const = 0;
    // Grabs (or re-grabs) the combination under the identifier; a previous grab of that identifier
    // is released first. Returns false when the grab was refused (reported by grabFailed too).
    virtual bool bind(const QString &id, QKeyCombination combination, const QString &description) = 0;
    // A grab held only for a moment (the Escape of a running recording): no description, no
    // memory of it in the desktop.
    virtual bool bindTransient(const QString &id, QKeyCombination combination) { return bind(id, combination, {}); }
    virtual void unbind(const QString &id) = 0;
    // Whether combinations can be grabbed at any time (false where binding asks the user).
    virtual bool supportsTransientBindings() const { return true; }

Q_SIGNALS:
    // A press of the combination; a held key may repeat it.
    void activated(const QString &id);
    // The release of the combination's key, whatever the modifiers are doing.
    void deactivated(const QString &id);
    // The combination is held by someone else, or the desktop left the shortcut without keys.
    void grabFailed(const QString &id, const QString &reason);
    // The desktop (or its user) refused to give the program global shortcuts.
    void bindingRefused(const QString &reason);
};
