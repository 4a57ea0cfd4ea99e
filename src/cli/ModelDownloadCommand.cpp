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

std::optional<QString> ModelDownloadCommand::prepare(TranscriptionService &speech, WhisperModel model,
                                                     QTextStream &err)
{
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    int shownTenth = -1;
    bool shownConverting = false;
    qsizetype lineWidth = 0;
    QEventLoop loop;
    auto line = [&](const QString &text) {
        if (terminal) {
            // Padded so that a shorter line covers the longer one before it.
            err << '\r' << text.leftJustified(lineWidth);
            lineWidth = std::max(lineWidth, text.size());
        } else {
            err << text << '\n';
        }
        err.flush();
    };
    QObject::connect(&speech, &TranscriptionService::stateChanged, &loop, [&] {
        const auto state = speech.state();
        if (state.kind == TranscriptionService::StateKind::Downloading && !state.converting) {
            const int tenth = int(state.progress * 10);
            // A terminal gets one updating line; a log file one line every tenth.
            if (terminal || tenth != shownTenth) {
                shownTenth = tenth;
                line(tr("orvanta: downloading the speech model %1: %2")
                         .arg(model.label(), describe(state.bytesReceived, state.bytesTotal, state.bytesPerSecond,
                                                      state.secondsLeft)));
            }
        } else if (state.kind == TranscriptionService::StateKind::Downloading) {
            if (terminal || !shownConverting) {
                shownConverting = true;
                line(tr("orvanta: converting the speech model %1… %2 %")
                         .arg(model.label())
                         .arg(int(state.progress * 100)));
            }
        } else if (state.kind == TranscriptionService::StateKind::Ready ||
                   state.kind == TranscriptionService::StateKind::Failed) {
            loop.quit();
        }
    });
    speech.prepare(model); // nothing new when this model is already being prepared
    if (speech.stateKind() != TranscriptionService::StateKind::Ready &&
        speech.stateKind() != TranscriptionService::StateKind::Failed)
        loop.exec();
    if (lineWidth > 0)
        err << '\n';
    err.flush();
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
