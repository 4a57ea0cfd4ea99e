#pragma once

#include "capture/AudioRecording.h"
#include "capture/SampleSink.h"

#include <chrono>
#include <memory>

// Records the microphone into memory through the sound server: the chosen (or default) source in
// its own rate and channel count, 4096-frame buffers handed to a SampleSink on the server loop's
// thread. Main thread only.
class AudioRecorder : public AudioRecording
{
    Q_OBJECT

public:
    static constexpr std::uint32_t tapFrames = 4096;

    explicit AudioRecorder(QObject *parent = nullptr);
    ~AudioRecorder() override;

    std::optional<RecorderError> start(double maxDuration) override;
    RecordedAudio stop() override;
    void teardown() override;
    bool isRecording() const override;
    float currentLevel() const override;
    void discardSamples() override;
    std::vector<float> samplesSince(std::size_t from) const override;

    // The running recording's sink, for tests and the benchmark.
    std::shared_ptr<SampleSink> sink() const;
    std::chrono::steady_clock::time_point startedAt() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
