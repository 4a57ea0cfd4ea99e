#pragma once

// Sounds that are not speech, made with sox: what a push-to-talk microphone hears when the user
// coughs, types, breathes, or a door or fan is near.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstring>
#include <optional>
#include <vector>

struct NoiseClip
{
    const char *name;
    const char *synth; // sox's effects after "-n", 16 kHz mono
};

inline const NoiseClip noiseClips[] = {
    {"fan", "synth 5 pinknoise band 400 300 vol 0.5"},
    {"hiss", "synth 5 whitenoise vol 0.05"},
    {"key click", "synth 0.004 square 3000 vol 0.9 pad 1 1"},
    {"cough", "synth 0.35 brownnoise band 700 500 fade q 0.02 0.35 0.25 vol 0.9 pad 0.8 0.8"},
    {"breathing", "synth 4 pinknoise band 900 700 tremolo 0.4 100 vol 0.15"},
    {"door", "synth 0.5 sine 55 fade q 0 0.5 0.45 vol 0.9 pad 0.6 1"},
};

inline std::optional<std::vector<float>> soxSamples(const QString &effects)
{
    QProcess sox;
    // -R: the same noise on every run.
    sox.start(QStringLiteral("sox"), QStringList{QStringLiteral("-R"), QStringLiteral("-n"), QStringLiteral("-r"),
                                                 QStringLiteral("16000"), QStringLiteral("-c"), QStringLiteral("1"),
                                                 QStringLiteral("-t"), QStringLiteral("f32"), QStringLiteral("-")} +
                                         effects.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    if (!sox.waitForFinished(60000) || sox.exitCode() != 0)
        return std::nullopt;
    const QByteArray raw = sox.readAllStandardOutput();
    std::vector<float> samples(size_t(raw.size()) / sizeof(float));
    std::memcpy(samples.data(), raw.constData(), samples.size() * sizeof(float));
    return samples;
}
