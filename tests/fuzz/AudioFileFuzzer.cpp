// libFuzzer harness for the audio file decoder. Build (clang only; QCoro's CMake macro adds
// -fcoroutines-ts, which clang 17 and later refuse: with those, use a compiler wrapper that
// drops it):
//   CC=clang-19 CXX=clang++-19 cmake -S . -B build-fuzz -G Ninja -DORVANTA_FUZZ=ON
//   cmake --build build-fuzz --target AudioFileFuzzer
//   LSAN_OPTIONS=suppressions=tests/lsan.supp \
//       build-fuzz/tests/fuzz/AudioFileFuzzer -max_len=65536 -runs=200000 NEW_DIR tests/fuzz/corpus/audio
// Inputs it finds faults with go to tests/fuzz/corpus/audio, which AudioFileTest replays.
// Checks, besides not crashing, leaking or hanging under the sanitizers: a file either gives an
// error with a description or at most the recording limit of samples, every one a number in
// [-1, 1].
#include "cli/AudioFile.h"

#include <QBuffer>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A short limit keeps each run quick; the bound is checked all the same.
    constexpr double limit = 2.0;
    const auto decoded = AudioFile::read(&buffer, limit);
    if (!decoded) {
        if (decoded.error().description.isEmpty())
            std::abort();
        return 0;
    }
    const auto &samples = decoded->audio.samples;
    if (samples.size() > size_t(limit * RecordedAudio::sampleRate) || decoded->sourceSeconds < 0) {
        std::fprintf(stderr, "%zu samples, %g s\n", samples.size(), decoded->sourceSeconds);
        std::abort();
    }
    for (float s : samples) {
        if (!std::isfinite(s) || std::abs(s) > 1.0f) {
            std::fprintf(stderr, "sample %g\n", double(s));
            std::abort();
        }
    }
    return 0;
}
