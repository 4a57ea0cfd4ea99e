/*
 * Holds the state that the HUD view draws and emits a signal when it changes. The setters compare
 * before they emit, while tick() drives the recording row: it pulls one level, pushes it into the
 * waveform and refreshes the elapsed text from the replaceable clock.
 */
#include "hud/HUDModel.h"

#include "components/QmlModule.h"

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
    // Has to be worked out before m_content is overwritten. Equal contents have already returned,
    // so Saved followed by Saved means the row itself changed.
    const bool titleChanged = m_content.kind == HUDContent::Kind::Saved && content.kind == HUDContent::Kind::Saved;
    m_content = content;
    Q_EMIT contentChanged();
    if (titleChanged) {
        ++m_savedBounce;
        Q_EMIT savedBounceChanged();
    }
    if (m_content.kind == HUDContent::Kind::Recording)
        updateElapsed();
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

void HUDModel::updateElapsed()
{
    const QString text =
        m_content.kind == HUDContent::Kind::Recording ? elapsed(m_content.startedAt, m_now()) : QString();
    if (text != m_elapsedText) {
        m_elapsedText = text;
        Q_EMIT elapsedTextChanged();
    }
}

QString HUDModel::elapsed(const QDateTime &startedAt, const QDateTime &now)
{
    const qint64 secs = std::max<qint64>(0, startedAt.isValid() ? startedAt.secsTo(now) : 0);
    // Minutes are not folded into hours: 3725 seconds give "62:05".
    return QStringLiteral("%1:%2").arg(secs / 60).arg(secs % 60, 2, 10, QLatin1Char('0'));
}
