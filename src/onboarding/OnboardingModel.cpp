#include "onboarding/OnboardingModel.h"

#include "components/DownloadProgressText.h"
#include "core/Settings.h"

#include <QCoreApplication>

OnboardingModel::OnboardingModel(std::shared_ptr<SettingsServices> services, NoteSource notes, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_notes(std::move(notes))
    , m_dictationShortcut(services, QStringLiteral("dictation"))
    , m_openPanelShortcut(services, QStringLiteral("openPanel"))
    , m_testStartedAt(QDateTime::currentDateTimeUtc())
    , m_microphoneAccess(services->microphoneAccess())
    , m_launchAtLogin(services->launchAtLoginEnabled())
    , m_recommendation(ModelRecommendation::here())
{
    const WhisperModel turbo(WhisperModel::Case::largeV3Turbo);
    const WhisperModel small(WhisperModel::Case::small);
    m_modelCards.setOptions({
        {.value = turbo.rawValue(),
         .label = tr("Large v3 Turbo"),
         .detail = tr("Best accuracy · %1").arg(DownloadProgressText::byteCount(turbo.installedSize())),
         .badge = recommendedBadge(turbo)},
        {.value = small.rawValue(),
         .label = tr("Small"),
         .detail = tr("Lighter and faster · %1").arg(DownloadProgressText::byteCount(small.installedSize())),
         .badge = recommendedBadge(small)},
    });
    // Access granted in the system's settings shows within a minute.
    m_accessTimer.setInterval(std::chrono::minutes(1));
    connect(&m_accessTimer, &QTimer::timeout, this, &OnboardingModel::refreshMicrophoneAccess);
    connect(&m_dictationShortcut, &ShortcutRecorderModel::changed, this, &OnboardingModel::shortcutsChanged);
    // The settings window may pick the model while the guide is open.
    connect(Settings::instance(), &Settings::whisperModelChanged, this, &OnboardingModel::selectedModelChanged);
}

QStringList OnboardingModel::stepTitles() const
{
    return {tr("Welcome"), tr("Permissions"), tr("Languages"), tr("Speech model"), tr("Try it")};
}

QList<int> OnboardingModel::visited() const
{
    return m_visited;
}

QList<int> OnboardingModel::marks() const
{
    QList<int> out;
    for (int step = Welcome; step <= TryIt; ++step) {
        StepMark mark = StepMark::NotDone;
        if (step == m_step)
            mark = StepMark::Current;
        else if (m_visited.contains(step) && (step != Model || m_modelReady))
            mark = StepMark::Done;
        out << int(mark);
    }
    return out;
}

void OnboardingModel::setModelReady(bool ready)
{
    if (ready == m_modelReady)
        return;
    m_modelReady = ready;
    Q_EMIT modelReadyChanged();
    Q_EMIT marksChanged();
}

void OnboardingModel::setStep(int step)
{
    if (step < Welcome || step > TryIt)
        return;
    if (step == TryIt)
        m_testStartedAt = QDateTime::currentDateTimeUtc(); // also when re-entering the step
    if (!m_visited.contains(step))
        m_visited.append(step);
    if (step == Permissions) {
        refreshMicrophoneAccess();
        m_accessTimer.start();
    } else {
        m_accessTimer.stop();
    }
    const bool changed = step != m_step;
    m_step = step;
    if (step == TryIt)
        refreshTryIt();
    if (changed) {
        Q_EMIT stepChanged();
        Q_EMIT marksChanged();
    }
}

QString OnboardingModel::primaryTitle() const
{
    switch (m_step) {
    case Welcome:
        return tr("Get started");
    case TryIt:
        return tr("Done");
    default:
        return tr("Continue");
    }
}

void OnboardingModel::back()
{
    if (m_step > Welcome)
        setStep(m_step - 1);
}

void OnboardingModel::primary()
{
    if (m_step == TryIt)
        Q_EMIT finishRequested();
    else
        setStep(m_step + 1);
}

void OnboardingModel::refreshMicrophoneAccess()
{
    const auto access = m_services->microphoneAccess();
    if (access == m_microphoneAccess)
        return;
    m_microphoneAccess = access;
    Q_EMIT microphoneAccessChanged();
}

void OnboardingModel::allowMicrophone()
{
    m_services->requestMicrophoneAccess();
    // Shows an answer that is already there. One that comes later is picked up by the timer while
    // the permissions step is shown.
    refreshMicrophoneAccess();
}

QString OnboardingModel::selectedModel() const
{
    return WhisperModel::current().rawValue();
}

void OnboardingModel::setSelectedModel(const QString &rawValue)
{
    const auto chosen = WhisperModel::fromRawValue(rawValue);
    if (!chosen || rawValue == selectedModel())
        return;
    Settings::setWhisperModel(rawValue);
    if (m_services->hasModelPreparation())
        m_services->prepareModel(*chosen);
}

QString OnboardingModel::recommendedBadge(WhisperModel model) const
{
    return m_recommendation.model == model ? tr("Recommended") : QString();
}

bool OnboardingModel::selectedModelInstalled() const
{
    const auto chosen = WhisperModel::fromRawValue(selectedModel());
    return chosen && chosen->installedFolder().has_value();
}

QString OnboardingModel::tryItSubtitle() const
{
    QString keys = m_services->shortcutText(QStringLiteral("dictation"));
    if (keys.isEmpty())
        keys = QStringLiteral("Ctrl+Alt+S");
    return tr("Hold %1, say something, then let go.").arg(keys);
}

void OnboardingModel::refreshTryIt()
{
    const std::optional<Note> note = m_notes ? m_notes(m_testStartedAt) : std::nullopt;
    TryItState state = TryItState::Waiting;
    QString title;
    QString text;
    if (note) {
        title = note->title;
        if (note->status == u"processing")
            state = TryItState::Processing;
        else if (note->status == u"failed")
            state = TryItState::Failed;
        else {
            state = TryItState::Saved;
            text = note->text;
        }
    }
    if (state == m_tryItState && title == m_tryItTitle && text == m_tryItText)
        return;
    m_tryItState = state;
    m_tryItTitle = title;
    m_tryItText = text;
    Q_EMIT tryItChanged();
}

void OnboardingModel::setLaunchAtLogin(bool on)
{
    const bool before = m_launchAtLogin;
    m_services->setLaunchAtLogin(on);
    m_launchAtLogin = m_services->launchAtLoginEnabled();
    // The second test covers a refused request: with the setting off, asking for on and still
    // reading off changes nothing, yet the signal is needed to make a switch that has already
    // flipped read the real value again.
    if (m_launchAtLogin != before || m_launchAtLogin != on)
        Q_EMIT launchAtLoginChanged();
}
