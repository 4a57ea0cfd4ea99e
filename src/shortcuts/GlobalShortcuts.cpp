#include "shortcuts/GlobalShortcuts.h"

#include "core/Logging.h"
#include "core/Settings.h"
#include "core/Trace.h"

#include <QKeySequence>

namespace {
// Marks the ids of waits, which share the backend's id space with the names, so a shortcut name
// must not begin with it.
const QString waitPrefix = QStringLiteral("wait:");
} // namespace

KeyDownWait::~KeyDownWait()
{
    // Harmless after the wait has fired, since cancelWait then finds no entry for the id.
    if (m_service)
        m_service->cancelWait(m_id);
}

GlobalShortcuts::GlobalShortcuts(std::unique_ptr<ShortcutBackend> backend, QObject *parent)
    : QObject(parent)
    , m_backend(std::move(backend))
{
    // The unique_ptr owns the backend; a QObject parent would delete it a second time.
    m_backend->setParent(nullptr);
    connect(m_backend.get(), &ShortcutBackend::activated, this, &GlobalShortcuts::onBackendDown);
    connect(m_backend.get(), &ShortcutBackend::deactivated, this, &GlobalShortcuts::onBackendUp);
    connect(m_backend.get(), &ShortcutBackend::grabFailed, this, &GlobalShortcuts::onGrabFailed);
    connect(m_backend.get(), &ShortcutBackend::bindingRefused, this, [this] {
        // The refusal concerns no single name, so it is kept under the empty one. Rebinding a
        // named shortcut does not erase that entry, and the problem stays visible.
        m_refused.insert(QString());
        setProblem(tr("The desktop refused Orvanta's global shortcuts. Allow them in its shortcut settings, "
                      "or bind a key to “orvanta dictation toggle”."));
    });
    if (!m_backend->isFunctional()) {
        setProblem(tr("Global shortcuts are not available in this session. Bind a desktop shortcut to "
                      "“orvanta dictation toggle” to dictate."));
    }
}

// The backend is cut off first: the maps are destroyed before it, and a signal sent while it shuts
// down would otherwise reach slots that use them.
GlobalShortcuts::~GlobalShortcuts()
{
    // Waits outliving the service find it gone (QPointer) and do nothing.
    disconnect(m_backend.get(), nullptr, this, nullptr);
}

QKeyCombination GlobalShortcuts::defaultCombination(const QString &name)
{
    const QKeySequence sequence = QKeySequence::fromString(Settings::defaultShortcut(name), QKeySequence::PortableText);
    return sequence.isEmpty() ? QKeyCombination() : sequence[0];
}

std::optional<QKeyCombination> GlobalShortcuts::combination(const QString &name) const
{
    const QKeySequence sequence = QKeySequence::fromString(Settings::shortcut(name), QKeySequence::PortableText);
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return sequence[0];
}

QString GlobalShortcuts::displayText(const QString &name) const
{
    const auto c = combination(name);
    return c ? QKeySequence(*c).toString(QKeySequence::NativeText) : QString();
}

void GlobalShortcuts::setCombination(const QString &name, std::optional<QKeyCombination> c)
{
    Settings::setShortcut(name, c ? QKeySequence(*c).toString(QKeySequence::PortableText) : QString());
    rebind(name);
    Q_EMIT combinationChanged(name);
}

void GlobalShortcuts::resetToDefault(const QString &name)
{
    Settings::resetShortcut(name);
    rebind(name);
    Q_EMIT combinationChanged(name);
}

QString GlobalShortcuts::description(const QString &name)
{
    if (name == dictation)
        return tr("Capture a fennik (hold)");
    if (name == openPanel)
        return tr("Open your fenniks");
    return name;
}

void GlobalShortcuts::rebind(const QString &name)
{
    // A name without handlers is not grabbed, so its keys stay free for other programs.
    if (!m_down.count(name) && !m_up.count(name))
        return;
    // Erased before binding, so that a refusal reported during the bind is not lost.
    m_refused.erase(name);
    const auto c = combination(name);
    if (!c) {
        m_backend->unbind(name);
    } else if (m_backend->bind(name, *c, description(name))) {
        // One success does not clear the problem while another name is still refused.
        if (m_refused.empty() && m_backend->isFunctional())
            setProblem({});
    }
}

void GlobalShortcuts::onKeyDown(const QString &name, QObject *owner, Handler handler)
{
    // Down and up handlers share one grab, so only the first of either kind binds.
    const bool first = !m_down.count(name) && !m_up.count(name);
    m_down[name].push_back({owner, std::move(handler)});
    if (first)
        rebind(name);
}

void GlobalShortcuts::onKeyUp(const QString &name, QObject *owner, Handler handler)
{
    const bool first = !m_down.count(name) && !m_up.count(name);
    m_up[name].push_back({owner, std::move(handler)});
    if (first)
        rebind(name);
}

// Forgets a running press or toggle without calling the key-up handlers, so the next start counts
// as a fresh press.
void GlobalShortcuts::removeHandlers(const QString &name)
{
    m_down.erase(name);
    m_up.erase(name);
    m_toggledOn.erase(name);
    m_toggleStarted.erase(name);
    m_holds.erase(name);
    m_backend->unbind(name);
}

std::unique_ptr<KeyDownWait> GlobalShortcuts::waitForKeyDown(QKeyCombination c, QObject *owner, Handler onEvent)
{
    if (!m_backend->supportsTransientBindings())
        return nullptr;
    const QString id = waitPrefix + QString::number(++m_nextWait);
    // The handler is registered only once the grab has succeeded; a refused grab leaves no entry
    // behind.
    if (!m_backend->bindTransient(id, c))
        return nullptr;
    m_waits[id] = {owner, std::move(onEvent)};
    return std::unique_ptr<KeyDownWait>(new KeyDownWait(this, id));
}

void GlobalShortcuts::cancelWait(const QString &id)
{
    if (m_waits.erase(id))
        m_backend->unbind(id);
}

void GlobalShortcuts::toggle(const QString &name)
{
    if (m_toggledOn.count(name)) {
        stop(name);
    } else {
        // Marked before start runs the handlers, so that they already see isToggledOn as true.
        m_toggleStarted.insert(name);
        start(name);
    }
}

void GlobalShortcuts::start(const QString &name)
{
    if (!m_toggledOn.insert(name).second) {
        // An explicit start during a toggled press sends no second key-down, but isToggledOn
        // becomes false. The press itself goes on until stop or the next toggle.
        m_toggleStarted.erase(name);
        return;
    }
    dispatchDown(name);
}

void GlobalShortcuts::tap(const QString &name)
{
    dispatchDown(name);
    dispatchUp(name);
}

void GlobalShortcuts::stop(const QString &name)
{
    // Both marks are cleared before the key-up handlers run, and a stop without a press dispatches
    // nothing.
    m_toggleStarted.erase(name);
    if (!m_toggledOn.erase(name))
        return;
    dispatchUp(name);
}

void GlobalShortcuts::onBackendDown(const QString &id)
{
    if (id.startsWith(waitPrefix)) {
        dispatchDown(id);
        return;
    }
    Hold &hold = m_holds[id];
    const auto now = Clock::now();
    const bool repeat = hold.held && now - hold.lastDown < repeatWindow;
    hold.lastDown = now;
    if (repeat) {
        qCDebug(lcShortcuts) << "→ ignoré : répétition de touche";
        Trace::event("shortcuts.repeatIgnored");
        return;
    }
    hold.held = true;
    dispatchDown(id);
}

void GlobalShortcuts::onBackendUp(const QString &id)
{
    // Ends the hold, so the next key-down counts at once, however soon it comes.
    m_holds.erase(id);
    dispatchUp(id);
}

void GlobalShortcuts::dispatchDown(const QString &id)
{
    if (id.startsWith(waitPrefix)) {
        auto it = m_waits.find(id);
        if (it == m_waits.end())
            return;
        // The wait ends with its first event; the handler may destroy the wait itself.
        Registered r = std::move(it->second);
        // Entry and grab are gone before the handler runs, so it can start a new wait for the same
        // combination.
        m_waits.erase(it);
        m_backend->unbind(id);
        if (r.owner)
            r.handler();
        return;
    }
    auto it = m_down.find(id);
    if (it == m_down.end())
        return;
    // Works on a copy, because a handler may add or remove handlers and invalidate the stored
    // list.
    const auto handlers = it->second;
    for (const auto &r : handlers) {
        if (r.owner)
            r.handler();
    }
}

void GlobalShortcuts::dispatchUp(const QString &id)
{
    auto it = m_up.find(id);
    if (it == m_up.end())
        return;
    const auto handlers = it->second;
    for (const auto &r : handlers) {
        if (r.owner)
            r.handler();
    }
}

void GlobalShortcuts::onGrabFailed(const QString &id, const QString &reason)
{
    // A refused wait is no problem for the user to solve, so it leaves the problem text alone.
    if (id.startsWith(waitPrefix))
        return;
    m_refused.insert(id);
    // The portal's desktop owns the keys: it is there that they are chosen.
    if (reason == QLatin1String("taken") && m_backend->name() == QLatin1String("portal")) {
        setProblem(tr("The desktop gave no keys to “%1”: they are taken or were cleared. Choose them in the "
                      "desktop's shortcut settings.")
                       .arg(description(id)));
        return;
    }
    if (reason == QLatin1String("unbound")) {
        setProblem(tr("The desktop did not bind “%1”. Choose its keys in the desktop's shortcut settings.")
                       .arg(description(id)));
        return;
    }
    setProblem(tr("%1 is used by another program. Choose another shortcut in the settings.").arg(displayText(id)));
}

void GlobalShortcuts::setProblem(const QString &problem)
{
    if (m_problem == problem)
        return;
    m_problem = problem;
    Q_EMIT problemChanged();
}

QString GlobalShortcuts::backendName() const
{
    return m_backend->name();
}

bool GlobalShortcuts::isFunctional() const
{
    return m_backend->isFunctional();
}
