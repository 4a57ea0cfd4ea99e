#pragma once

// Speech for tests and benchmarks: espeak-ng says a text, sox turns it into 16 kHz mono floats.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cstring>
#include <optional>
#include <vector>

inline bool speechToolsPresent()
{
    return !QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty();
}

// voice: an espeak-ng voice ("en", "fr", "de", "es"). Also writes a 16 kHz WAV when wavOut is set.
// wordsPerMinute: espeak-ng's speed (its default is 175).
inline std::optional<std::vector<float>> speak(const QString &voice, const QString &text, const QString &wavOut = {},
                                               int wordsPerMinute = 175)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    if (QProcess::execute(QStringLiteral("espeak-ng"),
                          {QStringLiteral("-v"), voice, QStringLiteral("-s"), QString::number(wordsPerMinute),
                           QStringLiteral("-w"), wav, text}) != 0)
        return std::nullopt;
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {wav, QStringLiteral("-t"), QStringLiteral("f32"), QStringLiteral("-r"), QStringLiteral("16000"),
               QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-")});
    if (!sox.waitForFinished(60000) || sox.exitCode() != 0)
        return std::nullopt;
    const QByteArray raw = sox.readAllStandardOutput();
    std::vector<float> samples(size_t(raw.size()) / sizeof(float));
    std::memcpy(samples.data(), raw.constData(), samples.size() * sizeof(float));
    if (!wavOut.isEmpty() &&
        QProcess::execute(QStringLiteral("sox"),
                          {wav, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                           QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), wavOut}) != 0)
        return std::nullopt;
    return samples;
}
