#include "dictation/DictationController.h"

#include "capture/AudioRecorder.h"
#include "core/AppState.h"
#include "core/Logging.h"
#include "core/Trace.h"
#include "hud/HudPresenting.h"
#include "shortcuts/GlobalShortcuts.h"

#include <QDateTime>
#include <QTimer>

namespace {
const char *boolText(bool b)
{
    return b ? "true" : "false";
}
} // namespace

DictationController::DictationController(AppState &appState, HudPresenting &hud, GlobalShortcuts &shortcuts,
                                         MicrophoneAccess &access, std::unique_ptr<AudioRecording> recorder,
                                         QObject *parent)
    : QObject(parent)
    , m_appState(appState)
    , m_hud(hud)
    , m_shortcuts(shortcuts)
    , m_access(access)
    , m_recorder(recorder ? std::move(recorder) : std::make_unique<AudioRecorder>())
{
    connect(m_recorder.get(), &AudioRecording::interrupted, this, &DictationController::onRecorderInterrupted);
    QPointer<DictationController> self(this);
    m_shortcuts.onKeyDown(GlobalShortcuts::dictation, this, [self] {
        if (self)
            self->handleShortcutDown();
    });
    m_shortcuts.onKeyUp(GlobalShortcuts::dictation, this, [self] {
        if (self)
            self->handleShortcutUp();
    });
}

DictationController::~DictationController()
{
    m_sessionTasks.clear();
    m_recorder->teardown();
}

void DictationController::handleShortcutDown()
{
    qCDebug(lcDictation).noquote() << QString::asprintf("Raccourci appuyé (maintenu: %s, enregistrement: %s)",
                                                        boolText(m_isShortcutHeld),
                                                        boolText(m_recorder->isRecording()));
    // A press after a missed release: a running recording simply continues.
    m_isShortcutHeld = true;
    if (!m_recorder->isRecording())
        startDictation();
}

void DictationController::handleShortcutUp()
{
    qCDebug(lcDictation) << "Raccourci relâché";
    m_isShortcutHeld = false;
    if (m_recorder->isRecording())
        finishDictation();
}

void DictationController::startDictation()
{
    switch (m_access.status()) {
    case MicrophoneAccess::Status::Authorized: {
        if (const auto error = m_recorder->start(maximumRecordingSeconds)) {
            qCWarning(lcDictation).noquote() << QStringLiteral("Démarrage impossible : %1").arg(error->description());
            m_hud.show(HUDContent::message(QStringLiteral("exclamationmark.triangle"), error->description()),
                       startFailedMessageTime);
            return;
        }
        qCInfo(lcDictation) << "Dictée démarrée";
        Trace::event("dictation.started");
        m_session.emplace(languages.choose());
        m_appState.setRecording(true);
        QPointer<DictationController> self(this);
        // Started by a toggle command (a desktop key bound to it): no key is held, and no
        // Escape can be grabbed; the same key stops it. Where Escape cannot be grabbed at all,
        // the row does not offer it.
        const QString key = m_shortcuts.displayText(GlobalShortcuts::dictation);
        QString hint;
        if (m_shortcuts.isToggledOn(GlobalShortcuts::dictation))
            hint = key.isEmpty() ? tr("run the command again to stop") : tr("%1 again to stop").arg(key);
        else if (!m_shortcuts.canWaitForKeyDown())
            hint = tr("let go to finish");
        m_hud.setRecordingHint(hint);
        m_hud.showRecording(QDateTime::currentDateTime(), [self] { return self ? self->currentLevel() : 0.0f; });
        watchCancelShortcuts();
        auto *timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [self] {
            if (self)
                self->finishDictation(true);
        });
        timer->start(m_sessionLimit);
        // The timer may be dropped from inside its own timeout: delete it later.
        const auto dropTimer = [](void *p) {
            auto *t = static_cast<QTimer *>(p);
            t->stop();
            t->deleteLater();
        };
        m_sessionTasks.emplace_back(timer, dropTimer);
        if (live.started) {
            m_live = true;
            m_livePassed = 0;
            live.started(*m_session);
            auto *feed = new QTimer;
            connect(feed, &QTimer::timeout, this, [self] {
                if (self)
                    self->passLiveSamples();
            });
            feed->start(liveInterval);
            m_sessionTasks.emplace_back(feed, dropTimer);
        }
        return;
    }
    case MicrophoneAccess::Status::NotDetermined:
        askForMicrophone(QPointer<DictationController>(this));
        return;
    case MicrophoneAccess::Status::Restricted:
    case MicrophoneAccess::Status::Denied:
        reportMicrophoneOff();
        return;
    }
}

QCoro::Task<> DictationController::askForMicrophone(QPointer<DictationController> self)
{
    MicrophoneAccess &access = self->m_access;
    const bool granted = co_await access.requestAccess();
    if (!self)
        co_return;
    if (granted) {
        self->m_hud.show(
            HUDContent::message(QStringLiteral("mic"), tr("Microphone allowed. Hold the shortcut again to dictate")),
            microphoneAllowedMessageTime);
    } else {
        self->reportMicrophoneOff();
    }
}

void DictationController::reportMicrophoneOff()
{
    m_hud.show(HUDContent::message(QStringLiteral("mic.slash"),
                                   tr("Microphone access is off. Turn it on in your system settings")),
               microphoneOffMessageTime);
    m_access.openMicrophoneSettings();
}

void DictationController::watchCancelShortcuts()
{
    std::vector<QKeyCombination> combinations{QKeyCombination(Qt::Key_Escape)};
    if (const auto dictation = m_shortcuts.combination(GlobalShortcuts::dictation);
        dictation && dictation->keyboardModifiers() != Qt::NoModifier)
        combinations.push_back(QKeyCombination(dictation->keyboardModifiers(), Qt::Key_Escape));
    QPointer<DictationController> self(this);
    for (const QKeyCombination &combination : combinations) {
        auto wait = m_shortcuts.waitForKeyDown(combination, this, [self] {
            if (self)
                self->cancelDictation();
        });
        if (wait)
            m_sessionTasks.push_back(std::shared_ptr<KeyDownWait>(std::move(wait)));
    }
}

void DictationController::endSession()
{
    // Moved out first: dropping a task can run code that looks at the list.
    auto tasks = std::move(m_sessionTasks);
    m_sessionTasks.clear();
    tasks.clear();
    m_appState.setRecording(false);
}

void DictationController::finishDictation(bool atLimit)
{
    if (!m_recorder->isRecording())
        return;
    endSession();
    RecordedAudio audio = m_recorder->stop();
    audio.cutAtLimit = atLimit;
    const double seconds = audio.duration();
    if (!(seconds >= minimumRecordingSeconds)) {
        endLive(false);
        m_session.reset();
        m_hud.show(HUDContent::message(QStringLiteral("xmark.circle"), tr("Too short, nothing was recorded")),
                   tooShortMessageTime);
        return;
    }
    qCInfo(lcDictation).noquote() << QString::asprintf("Dictée terminée : %.1f s", seconds);
    Trace::event("dictation.ended", {{QStringLiteral("seconds"), seconds}});
    passLiveSamples(&audio.samples);
    endLive(true);
    DictationSession session = m_session ? std::move(*m_session) : DictationSession(languages.choose());
    m_session.reset();
    if (onRecordingFinished)
        onRecordingFinished(std::move(session), std::move(audio));
}

void DictationController::cancelDictation()
{
    if (!m_recorder->isRecording())
        return;
    endSession();
    m_recorder->discardSamples();
    m_recorder->teardown();
    endLive(false);
    m_session.reset();
    qCInfo(lcDictation) << "Dictation canceled";
    m_hud.show(HUDContent::message(QStringLiteral("xmark.circle"), tr("Dictation canceled")), cancelledMessageTime);
}

void DictationController::onRecorderInterrupted(const QString &reason)
{
    // The server or the source went away: keep what was captured, as a release would.
    qCWarning(lcDictation).noquote() << QStringLiteral("Enregistrement interrompu : %1").arg(reason);
    finishDictation();
}

void DictationController::passLiveSamples(const std::vector<float> *recording)
{
    if (!m_live || !live.samples || !m_session)
        return;
    std::vector<float> more;
    if (!recording)
        more = m_recorder->samplesSince(m_livePassed);
    else if (recording->size() > m_livePassed)
        more.assign(recording->begin() + std::ptrdiff_t(m_livePassed), recording->end());
    m_livePassed += more.size();
    if (!more.empty())
        live.samples(*m_session, std::move(more));
}

void DictationController::endLive(bool kept)
{
    if (!m_live)
        return;
    m_live = false;
    if (live.ended && m_session)
        live.ended(*m_session, kept);
}

float DictationController::currentLevel() const
{
    return m_recorder->isRecording() ? m_recorder->currentLevel() : 0.0f;
}
