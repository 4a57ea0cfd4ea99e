#include "cli/ModelDownloadCommand.h"

#include "speech/TranscriptionService.h"

#include <QEventLoop>

#include <cstdio>
#include <unistd.h>

namespace {

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1e6, 'f', 1);
}

QString duration(int seconds)
{
    if (seconds >= 3600)
        return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg((seconds % 3600) / 60);
    if (seconds >= 60)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 s").arg(seconds);
}

} // namespace

QString ModelDownloadCommand::describe(qint64 received, qint64 total, double bytesPerSecond, int secondsLeft)
{
    QString text = tr("%1 MB of %2 MB").arg(megabytes(received), megabytes(total));
    if (bytesPerSecond > 0)
        text += QStringLiteral(", ") + tr("%1 MB/s").arg(megabytes(qint64(bytesPerSecond)));
    if (secondsLeft >= 0)
        text += QStringLiteral(", ") + tr("%1 left").arg(duration(secondsLeft));
    return text;
}

ModelDownloadCommand::ProgressLine::ProgressLine(QTextStream &err)
    : m_err(err)
    , m_terminal(::isatty(STDERR_FILENO) == 1)
{}

void ModelDownloadCommand::ProgressLine::show(const QString &text, double fraction)
{
    if (!m_terminal) {
        if (fraction < 0 ? m_shownOnce : int(fraction * 10) == m_shownTenth)
            return;
        m_shownOnce = true;
        m_shownTenth = fraction < 0 ? -1 : int(fraction * 10);
        m_err << text << '\n';
    } else {
        // Padded so that a shorter line covers the longer one before it.
        m_err << '\r' << text.leftJustified(m_width);
        m_width = std::max(m_width, text.size());
    }
    m_err.flush();
}

void ModelDownloadCommand::ProgressLine::finish()
{
    if (m_width > 0)
        m_err << '\n';
    m_width = 0;
    m_shownTenth = -1;
    m_shownOnce = false;
    m_err.flush();
}

std::optional<QString> ModelDownloadCommand::prepare(TranscriptionService &speech, WhisperModel model, QTextStream &err)
{
    ProgressLine line(err);
    bool converting = false;
    QEventLoop loop;
    QObject::connect(&speech, &TranscriptionService::stateChanged, &loop, [&] {
        const auto state = speech.state();
        if (state.kind == TranscriptionService::StateKind::Downloading && !state.converting) {
            line.show(tr("orvanta: downloading the speech model %1: %2")
                          .arg(model.label(), describe(state.bytesReceived, state.bytesTotal, state.bytesPerSecond,
                                                       state.secondsLeft)),
                      state.progress);
        } else if (state.kind == TranscriptionService::StateKind::Downloading) {
            if (!converting) // the plain line's tenths start again for the conversion
                line.finish();
            converting = true;
            line.show(
                tr("orvanta: converting the speech model %1… %2 %").arg(model.label()).arg(int(state.progress * 100)),
                -1);
        } else if (state.kind == TranscriptionService::StateKind::Ready ||
                   state.kind == TranscriptionService::StateKind::Failed) {
            loop.quit();
        }
    });
    speech.prepare(model); // nothing new when this model is already being prepared
    if (speech.stateKind() != TranscriptionService::StateKind::Ready &&
        speech.stateKind() != TranscriptionService::StateKind::Failed)
        loop.exec();
    line.finish();
    if (speech.stateKind() == TranscriptionService::StateKind::Failed)
        return speech.message();
    return std::nullopt;
}

int ModelDownloadCommand::run(WhisperModel model, QTextStream &out, QTextStream &err)
{
    TranscriptionService speech;
    if (const auto failed = prepare(speech, model, err)) {
        err << "orvanta: " << *failed << '\n';
        err.flush();
        return 1;
    }
    out << model.installedFile().value_or(QString()) << '\n';
    out.flush();
    return 0;
}
