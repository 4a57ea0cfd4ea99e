#pragma once

#include "capture/RecordedAudio.h"
#include "capture/RecorderError.h"

#include <QObject>

#include <cstddef>
#include <optional>
#include <vector>

// What the dictation controller drives: the microphone recorder, or a stand-in in tests.
class AudioRecording : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AudioRecording() override = default;

    // Begins a recording of at most maxDuration seconds; an error leaves the recorder idle.
    virtual std::optional<RecorderError> start(double maxDuration) = 0;
    // Ends the recording and hands the samples over; empty when none runs.
    virtual RecordedAudio stop() = 0;
    // Ends the recording without reading the samples; harmless when none runs.
    virtual void teardown() = 0;
    virtual bool isRecording() const = 0;
    // The smoothed level, 0 to 1; 0 when no recording runs.
    virtual float currentLevel() const = 0;
    // Empties the sample store of the running recording.
    virtual void discardSamples() = 0;
    // The running recording's samples from index `from` on, as captured so far.
    virtual std::vector<float> samplesSince(std::size_t from) const
    {
        Q_UNUSED(from);
        return {};
    }

Q_SIGNALS:
    // The sound server or the source went away mid-recording; the recording is still "running"
    // until the owner stops it, and holds what was captured.
    void interrupted(const QString &reason);
};
