// libFuzzer harness for the model download's handling of an answer's status and headers (what a
// hostile or broken server controls). Build (clang only):
//   CC=clang-19 CXX=clang++-19 cmake -S . -B build-fuzz -G Ninja -DORVANTA_FUZZ=ON
//   cmake --build build-fuzz --target DownloadResponseFuzzer
//   build-fuzz/tests/fuzz/DownloadResponseFuzzer -runs=200000 -max_len=256 tests/fuzz/corpus/download
// Input: 2 bytes status, 8 bytes each of the partial file's length, the catalogue's size and the
// free space (little-endian, any sign), then Content-Range, a newline, Content-Length. Checks,
// besides not crashing under the sanitizers: a kept offset is the partial file's whole length and
// only for a 206 naming it; a written file never exceeds the catalogue's size or the free space;
// a refusal always says why.
#include "speech/ModelDownloaderResponse.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
qint64 take64(const uint8_t *&p)
{
    uint64_t v = 0;
    std::memcpy(&v, p, 8);
    p += 8;
    return qint64(v);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 26)
        return 0;
    const uint8_t *p = data;
    const int status = int(p[0] | (p[1] << 8)) % 1000;
    p += 2;
    const qint64 existing = take64(p);
    const qint64 expected = take64(p);
    const qint64 available = take64(p);
    const QByteArray rest(reinterpret_cast<const char *>(p), qsizetype(size - 26));
    const qsizetype newline = rest.indexOf('\n');
    const QByteArray contentRange = newline < 0 ? rest : rest.left(newline);
    const QByteArray contentLength = newline < 0 ? QByteArray() : rest.mid(newline + 1);

    const ResponsePlan plan = planResponse(status, contentRange, contentLength, existing, expected, available);
    switch (plan.kind) {
    case ResponsePlan::Kind::fail:
        if (plan.error.isEmpty())
            std::abort();
        break;
    case ResponsePlan::Kind::restartFromZero:
        if (plan.offset != 0)
            std::abort();
        break;
    case ResponsePlan::Kind::write: {
        if (plan.offset != 0 && (status != 206 || plan.offset != existing || existing <= 0))
            std::abort();
        if (status == 206 && (plan.offset == 0 || plan.total <= plan.offset))
            std::abort();
        if (expected > 0 && plan.total >= 0 && plan.total != expected)
            std::abort();
        const qint64 whole = plan.total >= 0 ? plan.total : expected;
        if (whole > 0 && available >= 0 && whole - plan.offset > available)
            std::abort();
        if (!plan.error.isEmpty())
            std::abort();
        break;
    }
    }
    return 0;
}
