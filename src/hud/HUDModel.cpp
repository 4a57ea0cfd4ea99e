#include "hud/HUDModel.h"

#include "components/QmlModule.h"
#include "core/AudioFormat.h"

#include <cmath>

ORVANTA_KEEP_QML_MODULE(Orvanta_Hud)

HUDModel::HUDModel(QObject *parent)
    : QObject(parent)
    , m_now([] { return QDateTime::currentDateTime(); })
{}

void HUDModel::setContent(const HUDContent &content)
{
    if (content == m_content)
        return;
    const bool titleChanged = m_content.kind == HUDContent::Kind::Saved && content.kind == HUDContent::Kind::Saved;
    const QString spokenBefore = spokenText();
    m_content = content;
    Q_EMIT contentChanged();
    if (titleChanged) {
        ++m_savedBounce;
        Q_EMIT savedBounceChanged();
    }
    updateElapsed(false);
    if (spokenText() != spokenBefore)
        Q_EMIT spokenTextChanged();
}

void HUDModel::setPresented(bool presented)
{
    if (presented == m_isPresented)
        return;
    m_isPresented = presented;
    Q_EMIT isPresentedChanged();
}

void HUDModel::resetWaveform()
{
    m_waveform.reset();
    Q_EMIT levelsChanged();
}

QVariantList HUDModel::levels() const
{
    QVariantList out;
    out.reserve(WaveformHistory::length);
    for (float v : m_waveform.values())
        out.append(double(v));
    return out;
}

void HUDModel::tick()
{
    const float level = m_level ? m_level() : 0.0f;
    // A NaN or infinite level is stored as 0, so it cannot reach the bar heights.
    m_waveform.push(std::isfinite(level) ? level : 0.0f);
    Q_EMIT levelsChanged();
    updateElapsed();
}

void HUDModel::updateElapsed(bool announce)
{
    const bool recording = m_content.kind == HUDContent::Kind::Recording;
    const QDateTime now = recording ? m_now() : QDateTime();
    const QString text = recording ? elapsed(m_content.startedAt, now) : QString();
    std::optional<int> left;
    if (recording && m_content.startedAt.isValid()) {
        // Counted up, so the row reads 10 … 1 while the elapsed time reads 1:50 … 1:59.
        const qint64 remainingMs =
            qint64(AudioFormat::maximumSeconds * 1000) - std::max<qint64>(0, m_content.startedAt.msecsTo(now));
        if (remainingMs <= countdownSeconds * 1000)
            left = int(std::max<qint64>(0, (remainingMs + 999) / 1000));
    }
    const bool countdownChanged = left != m_secondsLeft;
    const bool countdownStartedOrEnded = left.has_value() != m_secondsLeft.has_value();
    m_secondsLeft = left;
    if (text != m_elapsedText || countdownChanged) {
        m_elapsedText = text;
        Q_EMIT elapsedTextChanged();
    }
    // The countdown is announced once, as it starts, not at every second.
    if (announce && countdownStartedOrEnded)
        Q_EMIT spokenTextChanged();
}

QString HUDModel::countdownText() const
{
    return m_secondsLeft ? tr("%n s left", nullptr, *m_secondsLeft) : QString();
}

QString HUDModel::savedText() const
{
    if (!m_content.cutAtLimit)
        return tr("Fennik saved");
    return tr("Fennik saved, cut at %n minutes", nullptr, int(AudioFormat::maximumSeconds / 60));
}

QString HUDModel::spokenText() const
{
    switch (m_content.kind) {
    case HUDContent::Kind::Recording:
        return m_secondsLeft ? tr("Recording, %n seconds left", nullptr, countdownSeconds) : tr("Recording");
    case HUDContent::Kind::Progress:
    case HUDContent::Kind::Message:
        return m_content.text;
    case HUDContent::Kind::Saved:
        return QStringLiteral("%1: \u201c%2\u201d").arg(savedText(), m_content.text);
    }
    return {};
}

QString HUDModel::elapsed(const QDateTime &startedAt, const QDateTime &now)
{
    const qint64 secs = std::max<qint64>(0, startedAt.isValid() ? startedAt.secsTo(now) : 0);
    // Minutes are not folded into hours: 3725 seconds give "62:05".
    return QStringLiteral("%1:%2").arg(secs / 60).arg(secs % 60, 2, 10, QLatin1Char('0'));
}
