#include "app/ShellServices.h"

#include "capture/AudioDevices.h"
#include "capture/MicrophoneAccess.h"
#include "formatting/FormattingService.h"
#include "notes/NoteStore.h"
#include "notes/VoiceNote.h"
#include "platform/LoginItem.h"
#include "platform/Relaunch.h"
#include "settings/SettingsServices.h"
#include "shortcuts/GlobalShortcuts.h"
#include "speech/TranscriptionService.h"

#include <QKeySequence>
#include <QPointer>

namespace ShellServices {

std::shared_ptr<SettingsServices> settingsServices(MicrophoneAccess *microphone,
                                                   TranscriptionService *transcriptionService,
                                                   FormattingService *formattingService,
                                                   GlobalShortcuts *shortcutService)
{
    auto services = std::make_shared<SettingsServices>();
    services->launchAtLoginEnabled = [] { return LoginItem::isEnabled(); };
    services->setLaunchAtLogin = [](bool on) { LoginItem::setLaunchAtLogin(on); };
    services->relaunch = [] { Relaunch::relaunch(); };
    services->inputDevices = [] {
        std::vector<SettingsServices::Microphone> list;
        for (const auto &d : AudioDevices::inputDevices())
            list.push_back({d.uid, d.name});
        return list;
    };
    services->systemDefaultInputName = []() -> std::optional<QString> {
        if (const auto d = AudioDevices::systemDefaultInput())
            return d->name;
        return std::nullopt;
    };
    services->microphoneAccess = [microphone] { return microphone->status(); };
    services->requestMicrophoneAccess = [microphone] { microphone->requestAccess(); };
    services->openMicrophoneSettings = [microphone] { microphone->openMicrophoneSettings(); };
    QPointer<TranscriptionService> transcription(transcriptionService);
    services->hasModelPreparation = [transcription] { return transcription && transcription->hasPreparation(); };
    services->prepareModel = [transcription](WhisperModel model) {
        if (transcription)
            transcription->prepare(model);
    };
    QPointer<FormattingService> formatting(formattingService);
    services->formattingAvailabilityText = [formatting] {
        return formatting ? formatting->availabilityText() : QString();
    };
    // Through the shortcut service, so that a new combination is grabbed at once.
    QPointer<GlobalShortcuts> shortcuts(shortcutService);
    services->shortcutText = [shortcuts](const QString &name) {
        return shortcuts ? shortcuts->displayText(name) : QString();
    };
    services->setShortcut = [shortcuts](const QString &name, const QString &portable) {
        if (!shortcuts)
            return;
        const QKeySequence sequence = QKeySequence::fromString(portable, QKeySequence::PortableText);
        if (sequence.isEmpty())
            shortcuts->setCombination(name, std::nullopt);
        else
            shortcuts->setCombination(name, sequence[0]);
    };
    return services;
}

OnboardingModel::NoteSource guideNotes(NoteStore *store)
{
    return [weak = QPointer<NoteStore>(store)](const QDateTime &since) -> std::optional<OnboardingModel::Note> {
        const VoiceNote *note = weak ? NoteStore::newestSince(weak, since) : nullptr;
        if (!note)
            return std::nullopt;
        return OnboardingModel::Note{note->statusRaw(), note->title(), note->displayText()};
    };
}

} // namespace ShellServices
