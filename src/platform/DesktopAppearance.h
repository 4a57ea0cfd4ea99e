#pragma once

#include <QColor>
#include <QDBusConnection>
#include <QObject>

class QDBusVariant;

// The desktop's appearance preferences as the settings portal (org.freedesktop.portal.Settings,
// namespace org.freedesktop.appearance) offers them: the light/dark preference and the accent
// colour. Read once at creation, then followed through the portal's SettingChanged signal.
class DesktopAppearance : public QObject
{
    Q_OBJECT

public:
    // The portal's values of "color-scheme".
    enum class ColorScheme { NoPreference = 0, Dark = 1, Light = 2 };
    Q_ENUM(ColorScheme)

    explicit DesktopAppearance(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    ColorScheme colorScheme() const { return m_scheme; }
    // Invalid when the desktop offers none.
    QColor accentColor() const { return m_accent; }
    // Whether the portal answered the first read (a desktop without it: the caller falls back).
    bool portalAnswered() const { return m_answered; }

    // The portal's value forms: "color-scheme" a uint32, "accent-color" a (ddd) of sRGB values in
    // 0..1, each possibly wrapped in variants (Read wraps once more than ReadOne). Out of range or
    // another type: none.
    static ColorScheme parseColorScheme(const QVariant &value);
    static QColor parseAccentColor(const QVariant &value);

Q_SIGNALS:
    // The scheme or the accent changed (or the first answer arrived).
    void changed();

private Q_SLOTS:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void read(const QString &key);
    // Whether the value changed.
    bool apply(const QString &key, const QVariant &value);

    QDBusConnection m_bus;
    ColorScheme m_scheme = ColorScheme::NoPreference;
    QColor m_accent;
    bool m_answered = false;
};
