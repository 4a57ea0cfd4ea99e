#include "platform/DesktopAppearance.h"

#include "core/Logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");
const QString accentKey = QStringLiteral("accent-color");

// Takes off one variant layer per round and returns a bare value as it is. A scheme of 1 answered
// by Read needs two rounds.
QVariant unwrapped(QVariant value)
{
    // At most a few levels: Read answers v(v(value)), SettingChanged and ReadOne v(value).
    for (int i = 0; i < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++i)
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

DesktopAppearance::DesktopAppearance(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // The slot's signature is resolved by type name: QDBusVariant must be known by then, or no
    // match rule is added and the desktop's later changes never arrive.
    qRegisterMetaType<QDBusVariant>();
    if (!m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                       SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcApp).noquote()
            << QStringLiteral("Changements d'apparence du bureau non suivis : %1").arg(m_bus.lastError().message());
    read(schemeKey);
    read(accentKey);
}

DesktopAppearance::ColorScheme DesktopAppearance::parseColorScheme(const QVariant &value)
{
    const QVariant v = unwrapped(value);
    bool ok = false;
    const uint scheme =
        v.metaType() == QMetaType::fromType<uint>() || v.metaType() == QMetaType::fromType<int>() ? v.toUInt(&ok) : 0;
    // A value of another type, such as a string, leaves ok false; a number above 2 has no
    // enumerator to cast to. Both read as no preference.
    if (!ok || scheme > 2)
        return ColorScheme::NoPreference;
    return ColorScheme(scheme);
}

QColor DesktopAppearance::parseAccentColor(const QVariant &value)
{
    const QVariant v = unwrapped(value);
    // Qt hands over a D-Bus structure still packed as a QDBusArgument; anything else is no colour.
    if (v.metaType() != QMetaType::fromType<QDBusArgument>())
        return {};
    const auto arg = v.value<QDBusArgument>();
    // The signature is checked before unpacking, since the three reads below expect exactly three
    // doubles.
    if (arg.currentSignature() != QLatin1String("(ddd)"))
        return {};
    double r = -1, g = -1, b = -1;
    arg.beginStructure();
    arg >> r >> g >> b;
    arg.endStructure();
    // One part out of range refuses the whole colour: (0.2, 0.5, 1.2) gives an invalid QColor, not
    // a clamped one.
    for (double c : {r, g, b})
        if (!(c >= 0 && c <= 1)) // also refuses NaN
            return {};
    return QColor::fromRgbF(float(r), float(g), float(b));
}

void DesktopAppearance::read(const QString &key)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call.setArguments({appearanceNamespace, key});
    // The call gives up after 2000 ms and then finishes with an error. The watcher is a child of
    // this object, so it cannot outlive it if no answer has come.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError()) {
            // A portal without the key answers with an error too: only the scheme's tells.
            if (key == schemeKey)
                qCDebug(lcApp).noquote() << QStringLiteral("Portail des réglages sans préférence de couleurs : %1")
                                                .arg(reply.error().name());
            return;
        }
        // The first scheme answer is announced even when it equals the value held, because
        // m_answered has just turned true. The accent's answer gets no such treatment.
        const bool first = key == schemeKey && !m_answered;
        if (key == schemeKey)
            m_answered = true;
        if (apply(key, QVariant::fromValue(reply.value())) || first)
            Q_EMIT changed();
    });
}

void DesktopAppearance::onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    // The portal reports changes of other settings through the same signal. The key must be
    // checked before apply(), which takes every key but the scheme's for the accent.
    if (nameSpace == appearanceNamespace && (key == schemeKey || key == accentKey) &&
        apply(key, QVariant::fromValue(value)))
        Q_EMIT changed();
}

// Returns true only when the stored value changed, and leaves the signal to the caller. An accent
// that cannot be parsed replaces the previous one with an invalid colour.
bool DesktopAppearance::apply(const QString &key, const QVariant &value)
{
    if (key == schemeKey) {
        const ColorScheme scheme = parseColorScheme(value);
        if (scheme == m_scheme)
            return false;
        m_scheme = scheme;
    } else {
        const QColor accent = parseAccentColor(value);
        if (accent == m_accent)
            return false;
        m_accent = accent;
    }
    return true;
}
