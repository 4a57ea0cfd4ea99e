// libFuzzer harness for cleanTranscript. Build (clang only):
//   CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -G Ninja -DORVANTA_FUZZ=ON
//   cmake --build build-fuzz --target CleanTranscriptFuzzer
//   build-fuzz/tests/fuzz/CleanTranscriptFuzzer -max_total_time=180 -max_len=4096
// Checks, besides not crashing under the sanitizers: the result is never longer than the input.
#include "speech/TranscriptCleanup.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Both ways in: arbitrary bytes as (possibly invalid) UTF-8, and as raw UTF-16 code units.
    const QString fromUtf8 = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString fromUtf16(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    for (const QString &in : {fromUtf8, fromUtf16}) {
        const QString once = cleanTranscript(in);
        if (once.size() > in.size())
            std::abort();
    }
    return 0;
}
