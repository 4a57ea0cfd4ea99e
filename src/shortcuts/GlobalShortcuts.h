#pragma once

#include "platform/ShortcutBackend.h"

#include <QKeyCombination>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class GlobalShortcuts;

// One pending wait for a key-down; destroying it cancels the wait and releases its grab.
class KeyDownWait
{
public:
    ~KeyDownWait();
    KeyDownWait(const KeyDownWait &) = delete;
    KeyDownWait &operator=(const KeyDownWait &) = delete;

private:
    friend class GlobalShortcuts;
    KeyDownWait(GlobalShortcuts *service, QString id)
        : m_service(service)
        , m_id(std::move(id))
    {}
    QPointer<GlobalShortcuts> m_service;
    QString m_id;
};

// The program's named global shortcuts: their combinations (stored as portable key-sequence text
// under "shortcuts/<name>"), key-down and key-up handlers called on the main thread, and one-shot
// waits for a combination (the Escape of a running recording). A held key calls its key-down
// handlers once: the key-downs a backend repeats while it is held (the X server's auto-repeat,
// the desktop's repeated portal activations) are dropped until its release, or until none has
// come for repeatWindow, when a key-up was missed and the next key-down is a fresh press.
class GlobalShortcuts : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString backendName READ backendName CONSTANT)
    Q_PROPERTY(bool isFunctional READ isFunctional CONSTANT)
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    static inline const QString dictation = QStringLiteral("dictation");
    static inline const QString openPanel = QStringLiteral("openPanel");
    using Handler = std::function<void()>;
    using Clock = std::chrono::steady_clock;
    static constexpr auto repeatWindow = std::chrono::milliseconds(2500);

    explicit GlobalShortcuts(std::unique_ptr<ShortcutBackend> backend, QObject *parent = nullptr);
    ~GlobalShortcuts() override;

    static QKeyCombination defaultCombination(const QString &name);
    // The stored combination, the default when none is stored, none when the user removed it.
    std::optional<QKeyCombination> combination(const QString &name) const;
    // "Ctrl+Alt+S", or empty when there is no combination.
    QString displayText(const QString &name) const;
    // Stores the user's choice (none removes the shortcut) and renews the grab.
    void setCombination(const QString &name, std::optional<QKeyCombination> combination);
    void resetToDefault(const QString &name);

    // Handlers hold their owner weakly: once it is gone they are skipped.
    void onKeyDown(const QString &name, QObject *owner, Handler handler);
    void onKeyUp(const QString &name, QObject *owner, Handler handler);
    // Drops the name's handlers and releases its grab.
    void removeHandlers(const QString &name);

    // Calls onEvent at the next key-down of the combination, at most once. The combination is
    // grabbed only while the returned wait exists; null when the backend cannot grab it.
    std::unique_ptr<KeyDownWait> waitForKeyDown(QKeyCombination combination, QObject *owner, Handler onEvent);

    // Whether waitForKeyDown can grab at all (not through a portal that binds only for good).
    bool canWaitForKeyDown() const { return m_backend->supportsTransientBindings(); }

    // Presses and releases from outside (`orvanta dictation start|stop|toggle`, D-Bus), for
    // desktops where the program cannot grab keys: start presses unless already pressed this
    // way, stop releases what start or toggle pressed, toggle does whichever applies.
    void toggle(const QString &name);
    void start(const QString &name);
    void stop(const QString &name);
    // A press and its release (`orvanta panel`).
    void tap(const QString &name);
    // Whether the name was pressed by a toggle command: the next toggle, not a key-up, ends it.
    bool isToggledOn(const QString &name) const { return m_toggleStarted.count(name) > 0; }

    QString backendName() const;
    bool isFunctional() const;
    // A sentence for the tray window when shortcuts cannot work as set; empty when all is well.
    QString problem() const { return m_problem; }

Q_SIGNALS:
    void combinationChanged(const QString &name);
    void problemChanged();

private:
    friend class KeyDownWait;
    struct Registered
    {
        QPointer<QObject> owner;
        Handler handler;
    };
    struct Hold
    {
        bool held = false;
        Clock::time_point lastDown;
    };
    void onBackendDown(const QString &id);
    void onBackendUp(const QString &id);
    void dispatchDown(const QString &id);
    void dispatchUp(const QString &id);
    void rebind(const QString &name);
    void cancelWait(const QString &id);
    void onGrabFailed(const QString &id, const QString &reason);
    void setProblem(const QString &problem);
    static QString description(const QString &name);

    std::unique_ptr<ShortcutBackend> m_backend;
    std::map<QString, std::vector<Registered>> m_down;
    std::map<QString, std::vector<Registered>> m_up;
    std::map<QString, Registered> m_waits;
    std::map<QString, Hold> m_holds;
    std::set<QString> m_toggledOn;
    std::set<QString> m_toggleStarted;
    std::set<QString> m_refused;
    int m_nextWait = 0;
    QString m_problem;
};
