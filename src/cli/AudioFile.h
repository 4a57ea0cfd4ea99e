#pragma once

#include "capture/RecordedAudio.h"
#include "core/AudioFormat.h"
#include "core/Expected.h"

#include <QCoreApplication>
#include <QString>

class QIODevice;

struct AudioFileError
{
    enum class Kind { Missing, Unreadable, Empty, NotAudio, NoAudio, Unsupported, Decode };
    Kind kind;
    QString description; // for the user
};

struct DecodedAudio
{
    RecordedAudio audio;      // 16 kHz mono, at most the limit
    double sourceSeconds = 0; // length of the whole file (at least what was read, when it says none)
    bool truncated = false;   // the file was longer than the limit
};

// Reads a WAV, FLAC, Ogg or MP3 file into a recording like the microphone's: 16 kHz mono float,
// cut at the recording limit. Only the part that is kept is read, and never past the data a file
// really holds (a sparse file's first hole), so time and memory stay bounded whatever its header
// says. It blocks for as long as the decoding takes: call it off the main thread.
class AudioFile
{
    Q_DECLARE_TR_FUNCTIONS(AudioFile)

public:
    static constexpr double limitSeconds = AudioFormat::maximumSeconds;
    // What microphones and recorders produce; anything else is refused as unsupported.
    static constexpr int minSampleRate = 1000;
    static constexpr int maxSampleRate = 384000;
    static constexpr int maxChannels = 32;

    static Expected<DecodedAudio, AudioFileError> read(const QString &path, double maxSeconds = limitSeconds);
    // The device must be open for reading and seekable.
    static Expected<DecodedAudio, AudioFileError> read(QIODevice *device, double maxSeconds = limitSeconds);

private:
    struct Stream;
    static Expected<DecodedAudio, AudioFileError> guardedDecode(QIODevice *device, qint64 end, double maxSeconds);
    static Expected<Stream, AudioFileError> openSndfile(QIODevice *device, qint64 end);
    static Expected<Stream, AudioFileError> openMpeg(QIODevice *device, qint64 end);
    static Expected<DecodedAudio, AudioFileError> convert(Stream stream, double maxSeconds);
    // Reads no further than end.
    static Expected<DecodedAudio, AudioFileError> decode(QIODevice *device, qint64 end, double maxSeconds);
};
