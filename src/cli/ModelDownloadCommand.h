#pragma once

#include "speech/WhisperModel.h"

#include <QCoreApplication>
#include <QString>
#include <QTextStream>

#include <optional>

class TranscriptionService;

// Prepares a speech model from the command line: downloads and converts it when it is not
// installed, with its progress on err (one updating line on a terminal, a plain line now and
// then otherwise). Killed midway, the next run resumes the download.
class ModelDownloadCommand
{
    Q_DECLARE_TR_FUNCTIONS(ModelDownloadCommand)

public:
    // A download's progress on err: one updating line on a terminal, else a line at each tenth
    // done, so that a log file is not filled with carriage returns.
    class ProgressLine
    {
    public:
        explicit ProgressLine(QTextStream &err);
        ~ProgressLine() { finish(); }
        // fraction: the share done, for the plain lines; a negative one shows text once.
        void show(const QString &text, double fraction);
        // Ends the updating line; the next show starts a new one.
        void finish();

    private:
        QTextStream &m_err;
        bool m_terminal;
        int m_shownTenth = -1;
        bool m_shownOnce = false;
        qsizetype m_width = 0;
    };

    // The failure's description, or nothing when the model is ready.
    static std::optional<QString> prepare(TranscriptionService &speech, WhisperModel model, QTextStream &err);
    // `orvanta models download MODEL`: prints the installed file on out.
    static int run(WhisperModel model, QTextStream &out, QTextStream &err);
    // "120.3 MB of 967.0 MB, 45.2 MB/s, 18 s left".
    static QString describe(qint64 received, qint64 total, double bytesPerSecond, int secondsLeft);
};
