#pragma once

#include "capture/RecordedAudio.h"
#include "core/AudioFormat.h"
#include "core/Expected.h"

#include <QCoreApplication>
#include <QString>

class QIODevice;

struct AudioFileError
{
    enum class Kind { Missing, Unreadable, Empty, NotAudio, NoAudio, Decode };
    Kind kind;
    QString description; // for the user
};

struct DecodedAudio
{
    RecordedAudio audio;       // 16 kHz mono, at most the limit
    double sourceSeconds = 0;  // length of the whole file
    bool truncated = false;    // the file was longer than the limit
};

// Reads a WAV, FLAC or Ogg file into a recording like the microphone's: 16 kHz mono float,
// cut at the recording limit. Only the part that is kept is read, so memory stays bounded
// whatever the file's length.
class AudioFile
{
    Q_DECLARE_TR_FUNCTIONS(AudioFile)

public:
    static constexpr double limitSeconds = AudioFormat::maximumSeconds;

    static Expected<DecodedAudio, AudioFileError> read(const QString &path, double maxSeconds = limitSeconds);
    // The device must be open for reading and seekable.
    static Expected<DecodedAudio, AudioFileError> read(QIODevice *device, double maxSeconds = limitSeconds);
};
