#pragma once

#include "core/MicrophonePermission.h"
#include "speech/WhisperModel.h"

#include <QObject>
#include <QString>

class FormattingModelInstall;

#include <functional>
#include <optional>
#include <vector>

// What the settings window and the first-run guide ask of the rest of the application. The shell
// fills these in with the real services (login item, sound server, transcription service,
// formatting service, global shortcuts); until then each does nothing harmful.

struct SettingsServices
{
    struct Microphone
    {
        QString uid;
        QString name;
    };

    // Start at login (the XDG autostart entry).
    std::function<bool()> launchAtLoginEnabled = [] { return false; };
    std::function<void(bool)> setLaunchAtLogin = [](bool) {};
    std::function<void()> relaunch = [] {};

    // Microphones, read when a tab is shown.
    std::function<std::vector<Microphone>()> inputDevices = [] { return std::vector<Microphone>{}; };
    std::function<std::optional<QString>()> systemDefaultInputName = [] { return std::optional<QString>(); };
    std::function<MicrophonePermission::Access()> microphoneAccess = [] {
        return MicrophonePermission::Access::Authorized;
    };
    std::function<void()> requestMicrophoneAccess = [] {};
    std::function<void()> openMicrophoneSettings = [] {};

    // The speech model: whether a preparation exists, and starting one.
    std::function<bool()> hasModelPreparation = [] { return false; };
    std::function<void(WhisperModel)> prepareModel = [](WhisperModel) {};

    // The built-in formatter's model, its download and "Use a file…" (null: not offered).
    FormattingModelInstall *formattingModel = nullptr;
    // The formatting service's availability sentence.
    std::function<QString()> formattingAvailabilityText = [] { return QString(); };

    // Global shortcuts by name ("dictation", "openPanel"): the display text (empty when none) and
    // storing a portable key sequence (empty removes it). The defaults go straight to the
    // settings keys the shortcut service uses.
    std::function<QString(const QString &)> shortcutText;
    std::function<void(const QString &, const QString &)> setShortcut;

    static QString storedShortcutText(const QString &name);
    static void storeShortcut(const QString &name, const QString &portable);
    SettingsServices();
};
