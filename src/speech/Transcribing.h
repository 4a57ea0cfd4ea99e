#pragma once

#include "core/Expected.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

// One dictation as the engine knows it: what it heard of the recording while it was made and the
// recording's transcription carry the same id. 0: a transcription with no live part.
using SessionId = quint64;

// A new id, never given before in this process.
inline SessionId newSessionId()
{
    static std::atomic<SessionId> last{0};
    return ++last;
}

// The language argument of a transcription: one fixed code, or detection among the spoken ones.
struct LanguageChoice
{
    enum class Kind { Fixed, Detect };
    Kind kind = Kind::Fixed;
    QString code;      // Fixed
    QStringList among; // Detect, in the user's order

    static LanguageChoice fixed(QString c) { return {Kind::Fixed, std::move(c), {}}; }
    static LanguageChoice detect(QStringList codes) { return {Kind::Detect, {}, std::move(codes)}; }
    bool operator==(const LanguageChoice &) const = default;
};

class TranscriptionError
{
    Q_DECLARE_TR_FUNCTIONS(TranscriptionError)

public:
    enum class Kind { ModelUnavailable, NoSpeech, Engine };

    static TranscriptionError modelUnavailable(QString message) { return {Kind::ModelUnavailable, std::move(message)}; }
    static TranscriptionError noSpeech() { return {Kind::NoSpeech, {}}; }
    // A failure of the speech engine itself (bad samples, inference failure).
    static TranscriptionError engine(QString message) { return {Kind::Engine, std::move(message)}; }

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // The user-facing description.
    QString description() const
    {
        switch (m_kind) {
        case Kind::ModelUnavailable:
            return tr("Speech model unavailable: %1").arg(m_message);
        case Kind::NoSpeech:
            return tr("No speech detected");
        case Kind::Engine:
            return m_message;
        }
        return m_message;
    }
    bool operator==(const TranscriptionError &) const = default;

private:
    TranscriptionError(Kind k, QString m)
        : m_kind(k)
        , m_message(std::move(m))
    {}
    Kind m_kind;
    QString m_message;
};

struct TranscriptionResult
{
    QString text;         // cleaned, never empty
    QString languageCode; // the fixed or the detected code
    bool operator==(const TranscriptionResult &) const = default;
};

using TranscriptionOutcome = Expected<TranscriptionResult, TranscriptionError>;

// How the note pipeline sees the transcription service.
class Transcribing
{
public:
    virtual ~Transcribing() = default;
    // samples: 16 kHz mono float. Taken by value: the coroutine outlives the caller's frame.
    // session: the dictation the samples were recorded in, whose live work the engine takes up.
    virtual QCoro::Task<TranscriptionOutcome> transcribe(std::vector<float> samples, LanguageChoice languages,
                                                         SessionId session) = 0;
};
