#include "platform/PortalShortcutBackend.h"

#include "core/Logging.h"
#include "core/Trace.h"
#include "platform/KeysymName.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QTimer>

#include <algorithm>

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString registryInterface = QStringLiteral("org.freedesktop.host.portal.Registry");
// Plasma 5.27 names the desktop's record of the shortcuts after the session token.
const QString sessionToken = QStringLiteral("orvanta_session");
const QString transientToken = QStringLiteral("orvanta_cancel");

// One element of the portal's shortcut list, of D-Bus type (sa{sv}).
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

// The order of the fields is the wire format; the reading operator below has to follow the same
// order.
QDBusArgument &operator<<(QDBusArgument &arg, const PortalShortcut &s)
{
    arg.beginStructure();
    arg << s.id << s.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, PortalShortcut &s)
{
    arg.beginStructure();
    arg >> s.id >> s.properties;
    arg.endStructure();
    return arg;
}
// The handle may arrive as a string or as an object path, so both are read; a missing handle gives
// an empty string.
QString sessionHandleOf(const QVariantMap &results)
{
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    return handle.canConvert<QDBusObjectPath>() && handle.typeId() != QMetaType::QString
               ? handle.value<QDBusObjectPath>().path()
               : handle.toString();
}
} // namespace

Q_DECLARE_METATYPE(PortalShortcut)
Q_DECLARE_METATYPE(PortalShortcutList)

PortalShortcutBackend::PortalShortcutBackend(const QDBusConnection &bus, QObject *parent)
    : ShortcutBackend(parent)
    , m_bus(bus)
{
    // Qt can only marshal a custom type in a call once it is registered, so this comes before any
    // shortcut list is sent.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcutList>();
    // The slot signatures below are resolved by name: the path type must be known by then.
    qRegisterMetaType<QDBusObjectPath>();
    m_bus.connect(QString(), portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    m_bus.connect(QString(), portalPath, shortcutsInterface, QStringLiteral("Deactivated"), this,
                  SLOT(onDeactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    // One subscription for every request's answer; each answer is matched on its path.
    m_bus.connect(QString(), QString(), requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    // Where the portal knows application ids, its desktop may share one record between our
    // sessions: a second, short-lived session could then disturb the first.
    if (registerApplication(m_bus))
        m_transientSupported = false;
    // The timer serves two delays: the grace period of a held release, and zero once the release
    // need not wait any longer.
    m_releaseTimer.setSingleShot(true);
    connect(&m_releaseTimer, &QTimer::timeout, this, &PortalShortcutBackend::flushReleases);
}

PortalShortcutBackend::~PortalShortcutBackend()
{
    // Gives back the transient keys if the backend goes away while they are still grabbed.
    closeTransientSession();
}

// Returns whether the portal has the registry (whatever the answer to our registration).
bool PortalShortcutBackend::registerApplication(const QDBusConnection &bus)
{
    // Once per connection: the portal accepts one registration, before any other call.
    static std::map<QString, bool> registered;
    // The unique name of the connection (such as ":1.42") is the key, so a second call on the same
    // connection returns the stored result without asking the portal.
    const QString connection = bus.baseService();
    if (auto it = registered.find(connection); it != registered.end())
        return it->second;
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, registryInterface, QStringLiteral("Register"));
    call << applicationId << QVariantMap();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    const QString error = reply.errorName();
    // These errors mean that there is no registry or no answer within two seconds. Another error
    // comes from a registry that exists but refused us, which still counts as present and so turns
    // transient shortcuts off in the constructor.
    const bool present = reply.type() == QDBusMessage::ReplyMessage ||
                         (error != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") &&
                          error != QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") &&
                          error != QLatin1String("org.freedesktop.DBus.Error.UnknownObject") &&
                          error != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") &&
                          error != QLatin1String("org.freedesktop.DBus.Error.NoReply"));
    if (reply.type() == QDBusMessage::ReplyMessage)
        qCInfo(lcShortcuts).noquote() << QStringLiteral("Portail : application enregistrée (%1)").arg(applicationId);
    else if (present)
        qCWarning(lcShortcuts).noquote()
            << QStringLiteral("Portail : enregistrement de l'application refusé (%1)").arg(reply.errorMessage());
    registered[connection] = present;
    return present;
}

bool PortalShortcutBackend::isAvailable(const QDBusConnection &bus)
{
    // Registration has to precede other portal calls on this connection, hence its place before
    // the property read. Each of the two calls blocks for up to two seconds.
    registerApplication(bus);
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << shortcutsInterface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    // Being able to read the version is enough; its value is not looked at.
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Ctrl+Alt+Space becomes "CTRL+ALT+space". bindTransient() also builds its portal ids from this
// text, so changing the format changes those ids.
QString PortalShortcutBackend::portalTrigger(QKeyCombination combination)
{
    QStringList parts = modifierNames(combination.keyboardModifiers(), {"CTRL", "ALT", "SHIFT", "LOGO"});
    parts << xkbKeysymName(combination.key());
    return parts.join(u'+');
}

QString PortalShortcutBackend::nextToken()
{
    // Both sessions draw from one counter, so their requests have distinct paths and an answer can
    // be told from that of an earlier request.
    return QStringLiteral("orvanta%1").arg(++m_tokenCounter);
}

QString PortalShortcutBackend::requestPath(const QString &token) const
{
    // The portal derives the path from the sender's unique name without its colon and with dots as
    // underscores: ":1.42" and token "orvanta3" give .../request/1_42/orvanta3.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

QVariant PortalShortcutBackend::shortcutList(const WantedMap &wanted)
{
    PortalShortcutList list;
    for (const auto &[id, w] : wanted) {
        QVariantMap properties{{QStringLiteral("preferred_trigger"), portalTrigger(w.combination)}};
        if (!w.description.isEmpty())
            properties.insert(QStringLiteral("description"), w.description);
        list.append({id, properties});
    }
    return QVariant::fromValue(list);
}

// The session waits for the first turn of the event loop, so that it is created with every
// shortcut bound during start-up (the only ones Plasma 5.27 will take).
void PortalShortcutBackend::scheduleSession()
{
    // Several bind() calls in one turn lead to a single session, since only the first finds the
    // step Idle.
    if (m_step != Step::Idle)
        return;
    m_step = Step::Scheduled;
    QTimer::singleShot(0, this, &PortalShortcutBackend::createSession);
}

void PortalShortcutBackend::createSession()
{
    m_step = Step::CreatingSession;
    const QString token = nextToken();
    // The request path is predictable, so no answer can arrive before we know what to wait for.
    m_pendingRequest = requestPath(token);
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), sessionToken},
                        {QStringLiteral("shortcuts"), shortcutList(m_wanted)}};
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        QDBusPendingReply<QDBusObjectPath> reply = *w;
        // A call that fails outright gets no Response signal, so onResponse() would not learn of
        // it. Clearing m_functional makes later bind() calls return false.
        if (reply.isError()) {
            m_functional = false;
            qCWarning(lcShortcuts).noquote()
                << QStringLiteral("Portail des raccourcis : session refusée (%1)").arg(reply.error().message());
            Q_EMIT bindingRefused(reply.error().message());
        }
    });
}

// Asks what the new session already holds, so that BindShortcuts, which may show the user a
// dialog, is sent only when something is missing.
void PortalShortcutBackend::listShortcuts()
{
    m_step = Step::Listing;
    const QString token = nextToken();
    m_pendingRequest = requestPath(token);
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("ListShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(m_sessionHandle))
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    m_bus.asyncCall(call);
}

void PortalShortcutBackend::bindShortcuts()
{
    m_step = Step::Binding;
    // The list sent below holds all that is wanted now, so earlier requests to bind again are met
    // by it.
    m_bindAgain = false;
    const QString token = nextToken();
    m_pendingRequest = requestPath(token);
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("BindShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(m_sessionHandle)) << shortcutList(m_wanted) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    m_bus.asyncCall(call);
}

// Returning true means that the shortcut was taken on, not that the desktop bound it; a later
// failure is reported through grabFailed or bindingRefused.
bool PortalShortcutBackend::bind(const QString &id, QKeyCombination combination, const QString &description)
{
    if (!m_functional)
        return false;
    // The same keys for a known id need no portal traffic. Other keys replace the entry and go
    // through the steps below.
    auto it = m_wanted.find(id);
    if (it != m_wanted.end() && it->second.combination == combination)
        return true;
    m_wanted[id] = {combination, description};
    switch (m_step) {
    case Step::Idle:
        scheduleSession();
        break;
    case Step::Ready:
        bindShortcuts();
        break;
    case Step::Binding:
        // Only one main request is followed at a time, through m_pendingRequest. The change waits
        // for the running answer, after which onSessionListed() sends the whole list again.
        m_bindAgain = true;
        break;
    case Step::Scheduled:
    case Step::CreatingSession:
    case Step::Listing:
        // The session is created with whatever is wanted then, and the listing binds the rest.
        break;
    }
    return true;
}

bool PortalShortcutBackend::bindTransient(const QString &id, QKeyCombination combination)
{
    if (!m_functional || !m_transientSupported)
        return false;
    // The desktop keeps a record of every shortcut id it was given: ids that name the keys stay
    // the same from one recording to the next.
    const QString portalId = QStringLiteral("cancel_") + portalTrigger(combination);
    // The id is made from the keys (Ctrl+Escape gives "cancel_CTRL+Escape"), so the same keys
    // cannot be held twice.
    if (m_transient.count(portalId))
        return false;
    // Plasma drops a shortcut that has no description.
    m_transient[portalId] = {combination, tr("Cancel the dictation")};
    // Signals carry the portal's id; this map leads back to the caller's id, in onActivated() and
    // in unbind().
    m_transientIds[portalId] = id;
    if (m_transientStep == TransientStep::None) {
        // Together with the others bound in this turn (Escape, and Escape with the modifiers).
        m_transientStep = TransientStep::Scheduled;
        QTimer::singleShot(0, this, &PortalShortcutBackend::createTransientSession);
    }
    return true;
}

void PortalShortcutBackend::unbind(const QString &id)
{
    // Transient shortcuts are keyed by portal id, so the caller's id has to be searched for among
    // the values.
    const auto transient = std::find_if(m_transientIds.begin(), m_transientIds.end(),
                                        [&](const auto &entry) { return entry.second == id; });
    if (transient != m_transientIds.end()) {
        m_transient.erase(transient->first);
        m_transientIds.erase(transient);
        // The session stays open while another transient shortcut needs it. Signals for the one
        // removed find no entry in m_transientIds and are dropped.
        if (m_transient.empty())
            closeTransientSession();
        return;
    }
    // The portal offers no unbinding short of closing the session; events for it are ignored.
    m_wanted.erase(id);
}

void PortalShortcutBackend::createTransientSession()
{
    // The shortcuts may all have been unbound between scheduling and this turn of the event loop;
    // then no session is made.
    if (m_transient.empty()) {
        m_transientStep = TransientStep::None;
        return;
    }
    m_transientStep = TransientStep::Creating;
    const QString token = nextToken();
    m_transientRequest = requestPath(token);
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), transientToken},
                        {QStringLiteral("shortcuts"), shortcutList(m_transient)}};
    m_bus.asyncCall(call);
}

void PortalShortcutBackend::closeTransientSession()
{
    // The handle is known only after the portal's answer; without one there is nothing to close
    // yet.
    if (!m_transientHandle.isEmpty()) {
        // Closing ends the desktop's grab of Escape; until then it reaches no other program.
        m_bus.asyncCall(QDBusMessage::createMethodCall(portalService, m_transientHandle, sessionInterface,
                                                       QStringLiteral("Close")));
        m_transientHandle.clear();
    }
    // A session still being created is closed when its answer comes.
    if (m_transientStep == TransientStep::Ready)
        m_transientStep = TransientStep::None;
    // Held releases go out after whatever closed the session (a cancel) has finished.
    if (!m_heldReleases.empty())
        m_releaseTimer.start(0);
}

void PortalShortcutBackend::onTransientListed(const QVariantMap &results)
{
    PortalShortcutList listed;
    const QVariant v = results.value(QStringLiteral("shortcuts"));
    if (v.canConvert<QDBusArgument>())
        v.value<QDBusArgument>() >> listed;
    // Exactly what was asked, each with keys: a portal that ignored the session's list, or that
    // shares one record between sessions, gets no more short-lived sessions.
    bool exact = !listed.isEmpty();
    for (const PortalShortcut &s : std::as_const(listed))
        exact = exact && m_transient.count(s.id) &&
                !s.properties.value(QStringLiteral("trigger_description")).toString().isEmpty();
    if (!exact) {
        m_transientSupported = false;
        qCInfo(lcShortcuts) << "Portail des raccourcis : pas de raccourci passager (Échap) avec ce bureau";
        closeTransientSession();
        m_transientStep = TransientStep::None;
        Q_EMIT transientReady();
        return;
    }
    m_transientStep = TransientStep::Ready;
    qCDebug(lcShortcuts) << "Portail des raccourcis : Échap pendant l'enregistrement lié";
    Trace::event("shortcuts.escapeBound");
    Q_EMIT transientReady();
}

void PortalShortcutBackend::onSessionListed(const QVariantMap &results, bool afterBinding)
{
    PortalShortcutList bound;
    const QVariant v = results.value(QStringLiteral("shortcuts"));
    if (v.canConvert<QDBusArgument>())
        v.value<QDBusArgument>() >> bound;
    bool missing = false;
    for (const auto &[id, wanted] : m_wanted) {
        const auto it = std::find_if(bound.begin(), bound.end(), [&](const PortalShortcut &s) { return s.id == id; });
        if (it == bound.end()) {
            missing = true;
            if (afterBinding) {
                qCWarning(lcShortcuts).noquote() << QStringLiteral("Portail des raccourcis : « %1 » non lié").arg(id);
                Q_EMIT grabFailed(id, QStringLiteral("unbound"));
            }
        } else if (it->properties.contains(QStringLiteral("trigger_description")) &&
                   it->properties.value(QStringLiteral("trigger_description")).toString().isEmpty()) {
            // Listed without keys: taken by another shortcut, or cleared by the user.
            qCWarning(lcShortcuts).noquote() << QStringLiteral("Portail des raccourcis : « %1 » sans touches").arg(id);
            Q_EMIT grabFailed(id, QStringLiteral("taken"));
        }
    }
    if (missing && !afterBinding) {
        bindShortcuts();
        return;
    }
    m_step = Step::Ready;
    qCInfo(lcShortcuts) << (afterBinding ? "Portail des raccourcis : raccourcis liés"
                                         : "Portail des raccourcis : raccourcis déjà liés");
    Trace::event("shortcuts.bound", {{QStringLiteral("justBound"), afterBinding}});
    if (m_bindAgain)
        bindShortcuts();
    else
        Q_EMIT ready();
}

// Handles the answers of both sessions, told apart by request path. The transient one is tried
// first and returns on its own, so it does not touch m_step.
void PortalShortcutBackend::onResponse(uint response, const QVariantMap &results, const QDBusMessage &message)
{
    if (!m_transientRequest.isEmpty() && message.path() == m_transientRequest) {
        // Cleared before the answer is handled, because the listing step below stores the path of
        // a new request in the same field.
        m_transientRequest.clear();
        if (response != 0) {
            m_transientSupported = false;
            m_transientStep = TransientStep::None;
            Q_EMIT transientReady();
            return;
        }
        if (m_transientStep == TransientStep::Creating) {
            m_transientHandle = sessionHandleOf(results);
            if (m_transient.empty()) {
                // Every short-lived grab ended while the session was being made.
                m_transientStep = TransientStep::None;
                // The handle was stored just above, so this call can close the session that nobody
                // needs any more.
                closeTransientSession();
                return;
            }
            // The answer lists what the portal bound; older ones say it only through a listing.
            if (results.contains(QStringLiteral("shortcuts"))) {
                onTransientListed(results);
                return;
            }
            m_transientStep = TransientStep::Listing;
            const QString token = nextToken();
            m_transientRequest = requestPath(token);
            QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface,
                                                               QStringLiteral("ListShortcuts"));
            call << QVariant::fromValue(QDBusObjectPath(m_transientHandle))
                 << QVariantMap{{QStringLiteral("handle_token"), token}};
            m_bus.asyncCall(call);
        } else if (m_transientStep == TransientStep::Listing) {
            if (m_transient.empty())
                m_transientStep = TransientStep::None; // closed while it was being listed
            else
                onTransientListed(results);
        }
        return;
    }
    // Answers to superseded requests end here, since each new main request replaces
    // m_pendingRequest.
    if (message.path() != m_pendingRequest)
        return;
    if (response != 0) {
        qCWarning(lcShortcuts).noquote()
            << QStringLiteral("Portail des raccourcis : demande refusée (%1)").arg(response);
        // Without a session nothing can be bound, so the backend gives up. A refusal while listing
        // or binding leaves the session in place, and Ready lets a later bind() try again.
        if (m_step == Step::CreatingSession)
            m_functional = false;
        else
            m_step = Step::Ready;
        // 1: the user said no; 2: the desktop could not.
        Q_EMIT bindingRefused(response == 1 ? QStringLiteral("cancelled") : QStringLiteral("failed"));
        return;
    }
    switch (m_step) {
    case Step::CreatingSession: {
        m_sessionHandle = sessionHandleOf(results);
        listShortcuts();
        break;
    }
    case Step::Listing:
        onSessionListed(results, false);
        break;
    case Step::Binding:
        onSessionListed(results, true);
        break;
    case Step::Idle:
    case Step::Scheduled:
    case Step::Ready:
        break;
    }
}

void PortalShortcutBackend::flushReleases()
{
    m_releaseTimer.stop();
    // The list is emptied before signals go out, so a release added by a receiver goes into a
    // fresh list and not the one being walked.
    const auto releases = std::exchange(m_heldReleases, {});
    for (const QString &id : releases) {
        // A shortcut unbound while its release was held no longer reports it.
        if (m_wanted.count(id))
            Q_EMIT deactivated(id);
    }
}

void PortalShortcutBackend::onActivated(const QDBusObjectPath &session, const QString &id, qulonglong,
                                        const QVariantMap &)
{
    if (!m_transientHandle.isEmpty() && session.path() == m_transientHandle) {
        // First the short-lived shortcut (a cancel), then the release it caused.
        if (const auto it = m_transientIds.find(id); it != m_transientIds.end())
            Q_EMIT activated(it->second);
        // Restarting with zero cuts the grace period short, yet the release still waits for the
        // event loop, after the receivers of activated() have run.
        if (!m_heldReleases.empty())
            m_releaseTimer.start(0);
        return;
    }
    // The portal may go on sending events for an id that was unbound, so the id is checked as well
    // as the session.
    if (session.path() == m_sessionHandle && m_wanted.count(id))
        Q_EMIT activated(id);
}

void PortalShortcutBackend::onDeactivated(const QDBusObjectPath &session, const QString &id, qulonglong,
                                          const QVariantMap &)
{
    if (session.path() != m_sessionHandle || !m_wanted.count(id))
        return;
    // With no transient session in play there is no cancel to wait for, so the release goes out at
    // once.
    if (m_transientStep == TransientStep::None) {
        Q_EMIT deactivated(id);
        return;
    }
    // If the desktop reports the release before the transient key that caused it, onActivated()
    // still gets to send the cancel first. If no such key comes, the timer delivers the release
    // after releaseGraceMs; another held release restarts that wait.
    m_heldReleases.push_back(id);
    m_releaseTimer.start(releaseGraceMs);
}
