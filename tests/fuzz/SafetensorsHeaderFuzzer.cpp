// libFuzzer harness for the safetensors header parser (the model conversion's first contact with a
// downloaded or user-chosen file). Build (clang only):
//   CC=clang-19 CXX=clang++-19 cmake -S . -B build-fuzz -G Ninja -DORVANTA_FUZZ=ON
//   cmake --build build-fuzz --target SafetensorsHeaderFuzzer
//   build-fuzz/tests/fuzz/SafetensorsHeaderFuzzer -runs=200000 -max_len=4096 tests/fuzz/corpus/safetensors
// The input is the whole file. Checks, besides not crashing under the sanitizers: every accepted
// tensor lies inside the data area and holds exactly its shape's bytes; its first and last bytes
// are read, so a range past the input trips the address sanitizer.
#include "speech/Safetensors.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const auto header = parseSafetensorsHeader(QByteArrayView(bytes, qsizetype(size)), qint64(size));
    if (!header) {
        if (header.error().isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    volatile char sink = 0;
    for (const SafetensorsTensor &t : header->tensors) {
        const qint64 itemSize = t.dtype == SafetensorsDtype::F32 ? 4 : 2;
        if (t.offset < header->dataStart || t.bytes < 0 || t.offset + t.bytes > qint64(size) ||
            t.bytes != t.elements() * itemSize)
            std::abort();
        if (t.bytes > 0)
            sink = char(sink ^ bytes[t.offset] ^ bytes[t.offset + t.bytes - 1]);
    }
    // A file cut anywhere inside the header must be refused, never read past its end.
    if (header->dataStart > 8 &&
        parseSafetensorsHeader(QByteArrayView(bytes, qsizetype(header->dataStart - 1)), header->dataStart - 1))
        std::abort();
    return 0;
}
