#include "speech/EngineVoiceActivity.h"

#include "core/AudioFormat.h"
#include "core/Logging.h"
#include "core/Trace.h"

bool EngineVoiceActivity::available()
{
    if (!m_tried) {
        m_tried = true;
        const QString path = VoiceActivity::modelPath();
        // One thread: a frame is a graph of tiny steps, and with more threads each step waits at
        // a barrier for a thread the recorder or the desktop may have taken off the CPU (a
        // half-second piece took seconds on two busy cores).
        m_whole = VoiceActivity::load(path, 1);
        if (m_whole)
            m_live = VoiceActivity::load(path, 1);
        if (m_whole && m_live)
            qCDebug(lcTranscription).noquote() << "Détection de la voix :" << path;
        else
            qCInfo(lcTranscription).noquote() << "Détection de la voix indisponible (" +
                                                     (path.isEmpty() ? QStringLiteral("aucun modèle") : path) +
                                                     "), seuil d'énergie retenu";
    }
    return m_whole && m_live;
}

VoiceActivity *EngineVoiceActivity::live()
{
    return available() ? m_live.get() : nullptr;
}

std::optional<std::vector<SampleSpan>> EngineVoiceActivity::windowsOf(const std::vector<float> &samples,
                                                                      SessionId session)
{
    if (!available())
        return std::nullopt;
    if (session != 0 && m_windowsFor == session)
        return m_windows;
    ++m_runs;
    const auto probabilities = m_whole->probabilities(samples.data(), samples.size());
    if (!probabilities) {
        qCWarning(lcTranscription) << "Détection de la voix en échec, seuil d'énergie retenu";
        return std::nullopt;
    }
    m_windows = SpeechCutter::windows(*probabilities, samples.size());
    m_windowsFor = session;
    return m_windows;
}

void EngineVoiceActivity::logWindows(const std::vector<SampleSpan> &windows, size_t total, int decodedLive)
{
    constexpr double rate = AudioFormat::sampleRate;
    size_t kept = 0;
    for (const SampleSpan &w : windows)
        kept += w.size();
    qCInfo(lcTranscription).noquote() << QStringLiteral("Voix : %1 fenêtre(s), %2 s sur %3 s, %4 pendant la dictée")
                                             .arg(windows.size())
                                             .arg(double(kept) / rate, 0, 'f', 2)
                                             .arg(double(total) / rate, 0, 'f', 2)
                                             .arg(decodedLive);
    Trace::event("speech.windows", {{QStringLiteral("windows"), int(windows.size())},
                                    {QStringLiteral("speechSeconds"), double(kept) / rate},
                                    {QStringLiteral("totalSeconds"), double(total) / rate},
                                    {QStringLiteral("decodedLive"), decodedLive}});
}
