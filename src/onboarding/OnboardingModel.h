#pragma once

#include "components/OptionListModel.h"
#include "formatting/FormattingModelInstall.h"
#include "settings/SettingsServices.h"
#include "settings/ShortcutRecorderModel.h"
#include "settings/SpokenLanguages.h"
#include "speech/ModelRecommendation.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace MicrophonePermissionForeign {
Q_NAMESPACE
QML_NAMED_ELEMENT(MicrophonePermission)
QML_FOREIGN_NAMESPACE(MicrophonePermission)
} // namespace MicrophonePermissionForeign

// The state of the first-run guide: the step shown, the steps visited, and what each step reads
// (microphone access, the model choice, the try-it note). Nothing here is stored except the
// settings the steps change.
class OnboardingModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the guide's window")
    Q_PROPERTY(int step READ step WRITE setStep NOTIFY stepChanged FINAL)
    Q_PROPERTY(QStringList stepTitles READ stepTitles CONSTANT FINAL) // fixed order of the five steps
    Q_PROPERTY(QList<int> visited READ visited NOTIFY stepChanged FINAL)
    // Each step's mark in the sidebar (StepMark), in step order.
    Q_PROPERTY(QList<int> marks READ marks NOTIFY marksChanged FINAL)
    // Whether a speech model is ready: the model step is done only then, and until then the last
    // step says that dictation needs one.
    Q_PROPERTY(bool modelReady READ modelReady WRITE setModelReady NOTIFY modelReadyChanged FINAL)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY stepChanged FINAL)
    Q_PROPERTY(MicrophonePermission::Access microphoneAccess READ microphoneAccess NOTIFY microphoneAccessChanged FINAL)
    Q_PROPERTY(SpokenLanguages *spoken READ spoken CONSTANT FINAL)
    Q_PROPERTY(QString selectedModel READ selectedModel WRITE setSelectedModel NOTIFY selectedModelChanged FINAL)
    // The model cards, in catalogue order: the model's raw value, its title as the label, the
    // detail with the model's size on disk, the "Recommended" badge.
    Q_PROPERTY(OptionListModel *modelCards READ modelCards CONSTANT FINAL)
    // Whether the chosen model has an installed folder ("Load model" rather than "Download model").
    Q_PROPERTY(bool selectedModelInstalled READ selectedModelInstalled NOTIFY selectedModelChanged FINAL)
    // The model this machine runs a dictation with at push-to-talk speed, and why (constant: the
    // machine does not change while the guide is open).
    Q_PROPERTY(QString recommendedModel READ recommendedModel CONSTANT FINAL)
    Q_PROPERTY(QString recommendationReason READ recommendationReason CONSTANT FINAL)
    // The built-in formatter's model, offered beside the speech model (null: not offered).
    Q_PROPERTY(FormattingModelInstall *formattingModelInstall READ formattingModelInstall CONSTANT FINAL)
    Q_PROPERTY(QString tryItSubtitle READ tryItSubtitle NOTIFY shortcutsChanged FINAL)
    Q_PROPERTY(TryItState tryItState READ tryItState NOTIFY tryItChanged FINAL)
    Q_PROPERTY(QString tryItTitle READ tryItTitle NOTIFY tryItChanged FINAL)
    Q_PROPERTY(QString tryItText READ tryItText NOTIFY tryItChanged FINAL)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged FINAL)
    Q_PROPERTY(ShortcutRecorderModel *dictationShortcut READ dictationShortcut CONSTANT FINAL)
    Q_PROPERTY(ShortcutRecorderModel *openPanelShortcut READ openPanelShortcut CONSTANT FINAL)

public:
    enum Step { Welcome, Permissions, Languages, Model, TryIt };
    Q_ENUM(Step)
    enum class TryItState { Waiting, Processing, Saved, Failed };
    Q_ENUM(TryItState)
    // current: the step shown; done: visited, and for the model step a model is ready.
    enum class StepMark { Current, Done, NotDone };
    Q_ENUM(StepMark)

    // The newest note created at or after a time: its status ("processing", "pending", "used",
    // "failed"), title and display text.
    struct Note
    {
        QString status;
        QString title;
        QString text;
    };
    using NoteSource = std::function<std::optional<Note>(const QDateTime &since)>;

    OnboardingModel(std::shared_ptr<SettingsServices> services, NoteSource notes, QObject *parent = nullptr);

    int step() const { return m_step; }
    void setStep(int step);
    QStringList stepTitles() const;
    QList<int> visited() const;
    Q_INVOKABLE bool isVisited(int step) const { return m_visited.contains(step); }
    QString primaryTitle() const;
    QDateTime testStartedAt() const { return m_testStartedAt; }
    QList<int> marks() const;
    bool modelReady() const { return m_modelReady; }
    void setModelReady(bool ready);

    // "Back", and the primary button ("Get started", "Continue"); on the last step the primary
    // button finishes the guide.
    Q_INVOKABLE void back();
    Q_INVOKABLE void primary();

    MicrophonePermission::Access microphoneAccess() const { return m_microphoneAccess; }
    Q_INVOKABLE void refreshMicrophoneAccess();
    Q_INVOKABLE void allowMicrophone();
    Q_INVOKABLE void openMicrophoneSettings() { m_services->openMicrophoneSettings(); }

    SpokenLanguages *spoken() { return &m_spoken; }

    QString selectedModel() const;
    // Stores the choice; starts it only when a preparation already exists.
    void setSelectedModel(const QString &rawValue);
    bool selectedModelInstalled() const;
    OptionListModel *modelCards() { return &m_modelCards; }
    QString recommendedModel() const { return m_recommendation.model.rawValue(); }
    QString recommendationReason() const { return m_recommendation.reason; }

    FormattingModelInstall *formattingModelInstall() const { return m_services->formattingModel; }

    QString tryItSubtitle() const;
    TryItState tryItState() const { return m_tryItState; }
    QString tryItTitle() const { return m_tryItTitle; }
    QString tryItText() const { return m_tryItText; }
    // The note store saved: look for the user's try again.
    Q_INVOKABLE void refreshTryIt();

    bool launchAtLogin() const { return m_launchAtLogin; }
    void setLaunchAtLogin(bool on);

    ShortcutRecorderModel *dictationShortcut() { return &m_dictationShortcut; }
    ShortcutRecorderModel *openPanelShortcut() { return &m_openPanelShortcut; }

Q_SIGNALS:
    void stepChanged();
    void marksChanged();
    void modelReadyChanged();
    void microphoneAccessChanged();
    void selectedModelChanged();
    void shortcutsChanged();
    void tryItChanged();
    void launchAtLoginChanged();
    void finishRequested();

private:
    QString recommendedBadge(WhisperModel model) const;
    std::shared_ptr<SettingsServices> m_services;
    NoteSource m_notes;
    SpokenLanguages m_spoken;
    ShortcutRecorderModel m_dictationShortcut;
    ShortcutRecorderModel m_openPanelShortcut;
    int m_step = Welcome;
    QList<int> m_visited{Welcome};
    QDateTime m_testStartedAt;
    MicrophonePermission::Access m_microphoneAccess;
    QTimer m_accessTimer;
    TryItState m_tryItState = TryItState::Waiting;
    QString m_tryItTitle;
    QString m_tryItText;
    bool m_launchAtLogin = false;
    bool m_modelReady = false;
    ModelRecommendation m_recommendation;
    OptionListModel m_modelCards;
};
