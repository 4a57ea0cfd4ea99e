#include "ScreenshotGuide.h"

#include "components/OrvantaQml.h"
#include "core/Settings.h"
#include "core/Translations.h"
#include "onboarding/OnboardingWindowController.h"
#include "settings/SettingsWindow.h"
#include "updates/UpdateService.h"
#include "updates/UpdateSignature.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
// Runs a nested event loop for the given time, so that animations, timers and redraws go on; a
// plain sleep would freeze them and the grab would show an old frame.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Set afresh on every call of renderGuideAndSettings; empty means that every picture is kept.
QStringList onlyPrefixes;

// A picture left out by the prefixes returns true, so it does not count as a failure. With
// "settings" as the only prefix, "onboarding-welcome" is skipped without being grabbed.
bool saveWindow(QQuickWindow *window, const QString &dir, const QString &name)
{
    if (!onlyPrefixes.isEmpty() &&
        std::none_of(onlyPrefixes.cbegin(), onlyPrefixes.cend(), [&](const QString &p) { return name.startsWith(p); }))
        return true;
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    // A missing window becomes a null image and so takes the same error path as a failed grab or
    // write.
    const QImage image = window ? window->grabWindow() : QImage();
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

std::shared_ptr<SettingsServices> services(bool french)
{
    auto s = std::make_shared<SettingsServices>();
    s->inputDevices = [french] {
        return std::vector<SettingsServices::Microphone>{
            {QStringLiteral("alsa_input.pci-0000_00_1f.3.analog-stereo"),
             french ? QStringLiteral("Audio interne Stéréo analogique")
                    : QStringLiteral("Built-in Audio Analog Stereo")},
            {QStringLiteral("alsa_input.usb-Blue_Yeti"), QStringLiteral("Yeti Stereo Microphone")}};
    };
    s->systemDefaultInputName = [french] {
        return std::optional<QString>(french ? QStringLiteral("Audio interne Stéréo analogique")
                                             : QStringLiteral("Built-in Audio Analog Stereo"));
    };
    s->microphoneAccess = [] { return MicrophonePermission::Access::NotDetermined; };
    s->launchAtLoginEnabled = [] { return true; };
    s->shortcutText = [](const QString &name) {
        return name == u"dictation" ? QStringLiteral("Ctrl+Alt+S") : QStringLiteral("Ctrl+Alt+V");
    };
    s->setShortcut = [](const QString &, const QString &) {};
    // The formatting service's sentence (that service is not part of these pictures).
    s->formattingAvailabilityText = [french] {
        return french ? QStringLiteral("Le modèle de langage local est disponible.")
                      : QStringLiteral("The local language model is available.");
    };
    return s;
}
} // namespace

int renderGuideAndSettings(const QString &lang, const QString &dir, const QStringList &only)
{
    onlyPrefixes = only;
    // A settings file of our own: the pictures must not depend on, nor change, the user's.
    QTemporaryDir home;
    // qgetenv gives an empty array for an unset variable as well as for an empty one; the end of
    // the function treats both as unset.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));

    const bool french = lang == QLatin1String("fr");
    Translations::install(*QCoreApplication::instance(), lang);
    QQmlEngine *engine = OrvantaQml::engine();
    // Has to follow the install: it makes QML bindings that use translated strings evaluate again
    // in the new language.
    engine->retranslate();
    Settings::setValue(SettingsKey::spokenLanguages, french ? QStringLiteral("fr,en") : QStringLiteral("en,fr"));
    int failures = 0;

    // The guide, one picture per step.
    {
        // Declared before the guide, which is given its address, so that it is destroyed after it.
        ScreenshotTranscription downloading;
        downloading.stateKind = ModelState::Kind::Downloading;
        downloading.progress = 0.42;
        const OnboardingModel::Note note{
            QStringLiteral("pending"),
            french ? QStringLiteral("Idée pour la réunion") : QStringLiteral("Idea for the meeting"),
            french ? QStringLiteral("Commencer par les chiffres du trimestre, puis laisser dix minutes aux questions.")
                   : QStringLiteral("Open with the quarter's figures, then leave ten minutes for questions.")};
        // The lookup ignores the date it is given and returns the same note each time.
        OnboardingWindowController guide(
            services(french), [note](const QDateTime &) { return std::optional<OnboardingModel::Note>(note); },
            &downloading, engine);
        guide.show();
        // File names by step index, so the order must follow the model's steps and the length must
        // match the loop's bound: step 3 is saved as onboarding-model.png.
        const char *steps[] = {"welcome", "permissions", "languages", "model", "try-it"};
        for (int step = 0; step < 5; ++step) {
            guide.model()->setStep(step);
            guide.model()->refreshTryIt();
            settle(900); // the step's slide-in
            failures +=
                !saveWindow(guide.window(), dir, QStringLiteral("onboarding-%1").arg(QLatin1String(steps[step])));
        }
        guide.window()->hide();
    }

    // The settings window, one picture per tab.
    {
        // Comes before generateKeyPair(), which relies on libsodium being ready.
        UpdateSignature::initialize();
        UpdateService::Config config;
        config.feedUrl = QUrl(QStringLiteral("http://127.0.0.1:9/feed.json")); // never asked for
        // A throwaway key: the secret half is dropped at once, as nothing is signed here.
        config.publicKey = QString::fromLatin1(UpdateSignature::generateKeyPair().publicKey.toBase64());
        config.appVersion = QStringLiteral("0.1.0");
        UpdateService updates(config);
        Settings::setValue(QStringLiteral("updates/automaticChecks"), true);
        // 7260 seconds ago, a minute past two hours, so the elapsed time stays above two hours.
        Settings::setValue(QStringLiteral("updates/lastCheck"),
                           QDateTime::currentDateTimeUtc().addSecs(-2 * 3600 - 60));
        ScreenshotTranscription ready;
        ready.stateKind = ModelState::Kind::Ready;
        SettingsWindow settings(services(french), &updates, &ready, engine);
        for (const QString &tab : SettingsWindow::tabValues) {
            // The tab is chosen through the stored setting, not by a call on the window, so it is
            // written before show().
            Settings::setValue(SettingsKey::settingsTab, tab);
            settings.show();
            settle(700);
            failures += !saveWindow(settings.window(), dir, QStringLiteral("settings-") + tab);
        }
        settings.window()->hide();
    }

    // Goes back to English whatever `lang` was, so French strings do not carry over into what is
    // rendered next.
    Translations::install(*QCoreApplication::instance(), QStringLiteral("en"));
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_HOME", savedData);
    // Putting back an empty value would leave the variable defined, so it is removed instead.
    if (savedConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    if (savedData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    return failures;
}
