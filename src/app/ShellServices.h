#pragma once

#include "onboarding/OnboardingModel.h"

#include <memory>

class FormattingService;
class GlobalShortcuts;
class MicrophoneAccess;
class NoteStore;
class TranscriptionService;
struct SettingsServices;

namespace ShellServices {

// What the settings window and the guide ask of the application, answered by the real services
// (the autostart entry, the sound server, relaunch, the speech model, the formatting server and
// the global shortcuts). The services must outlive the result's use; the speech, formatting and
// shortcut ones are held weakly.
std::shared_ptr<SettingsServices> settingsServices(MicrophoneAccess *microphone,
                                                   TranscriptionService *transcriptionService,
                                                   FormattingService *formattingService,
                                                   GlobalShortcuts *shortcutService);

// The guide's view of the note store: the newest note made since a moment. The store is held
// weakly.
OnboardingModel::NoteSource guideNotes(NoteStore *store);

} // namespace ShellServices
