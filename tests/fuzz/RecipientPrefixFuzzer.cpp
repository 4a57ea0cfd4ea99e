// libFuzzer harness for the recipient prefix. Build (clang only):
//   CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -G Ninja -DORVANTA_FUZZ=ON
//   cmake --build build-fuzz --target RecipientPrefixFuzzer
//   build-fuzz/tests/fuzz/RecipientPrefixFuzzer -max_total_time=180 -max_len=4096 tests/fuzz/corpus/recipient
// Checks, besides not crashing under the sanitizers: a recipient is one or two words found in the
// text, the remainder has at least two words and is no longer than the text allows, and combine
// always starts with the recipient.
#include "formatting/RecipientPrefix.h"
#include "formatting/TextUnits.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Both ways in: arbitrary bytes as (possibly invalid) UTF-8, and as raw UTF-16 code units.
    const QString fromUtf8 = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString fromUtf16(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    for (const QString &in : {fromUtf8, fromUtf16}) {
        if (const auto split = RecipientPrefix::split(in)) {
            if (split->recipient.isEmpty() || !in.contains(split->recipient.section(u' ', 0, 0)))
                std::abort();
            if (split->recipient.count(u' ') > 1 || TextUnits::wordCount(split->recipient) > 2)
                std::abort();
            // Upper-casing one letter can give up to three UTF-16 units.
            if (TextUnits::wordCount(split->remainder) < 2 || split->remainder.size() > in.size() + 2)
                std::abort();
            if (!RecipientPrefix::combine(split->recipient, in).startsWith(split->recipient))
                std::abort();
        }
        const QString capitalised = RecipientPrefix::capitalizeFirstLetter(in);
        if (capitalised.size() < in.size())
            std::abort();
        const qsizetype half = in.size() / 2;
        const QString recipient = in.left(half);
        if (!RecipientPrefix::combine(recipient, in.mid(half)).startsWith(recipient))
            std::abort();
    }
    return 0;
}
