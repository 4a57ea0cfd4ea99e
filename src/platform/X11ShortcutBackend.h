#pragma once

#include "platform/ShortcutBackend.h"

#include <memory>

// Global shortcuts on X11: passive key grabs on the root window over a connection of our own,
// with detectable auto-repeat, every CapsLock/NumLock variant grabbed, refused grabs reported and
// grabs renewed when the keyboard mapping changes.
class X11ShortcutBackend : public ShortcutBackend
{
    Q_OBJECT

public:
    // Connects to $DISPLAY; isFunctional() tells whether that worked.
    explicit X11ShortcutBackend(QObject *parent = nullptr);
    ~X11ShortcutBackend() override;

    QString name() const override { return QStringLiteral("x11"); }
    bool isFunctional() const override;
    bool bind(const QString &id, QKeyCombination combination, const QString &description) override;
    void unbind(const QString &id) override;

    // The X keysym of a Qt key, or 0 when it has none we know of.
    static quint32 keysymForQtKey(Qt::Key key);

private:
    void readEvents();
    void regrabAll();

    struct Private;
    std::unique_ptr<Private> d;
};
