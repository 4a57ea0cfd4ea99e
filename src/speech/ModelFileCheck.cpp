/*
 * Decides whether a file has the layout of a Whisper ggml model, reading the headers and seeking
 * over the bulk data. checkModelFile() takes the sections in file order through one Reader, whose
 * file position carries the progress, and tests sizes and counts before relying on them. After the
 * magic, data that ends too soon is reported as damaged, and values that do not fit as not a
 * model.
 */
#include "speech/ModelFileCheck.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <cstdint>
#include <ggml.h>

namespace {

// Values are read in the machine's own byte order, and a short read counts as a failure.
class Reader
{
public:
    explicit Reader(QFile &f)
        : m_file(f)
        , m_size(f.size())
    {}
    bool i32(int32_t &v) { return raw(&v, sizeof v); }
    bool u32(uint32_t &v) { return raw(&v, sizeof v); }
    bool skip(qint64 n)
    {
        // Compared with what is left, so a huge n cannot overflow a sum. The bound is needed
        // because seek() can succeed past the end of a file.
        if (n < 0 || n > m_size - m_file.pos())
            return false;
        return m_file.seek(m_file.pos() + n);
    }
    bool atEnd() const { return m_file.pos() == m_size; }
    qint64 remaining() const { return m_size - m_file.pos(); }

private:
    bool raw(void *p, qint64 n) { return m_file.read(static_cast<char *>(p), n) == n; }
    QFile &m_file;
    qint64 m_size;
};

// The file type also carries the quantization version, in multiples of the factor; the remainder
// is the type itself. With a factor of 1000, 2007 is version 2 of type 7.
bool knownFileType(int32_t ftype)
{
    // All-f32 files load but abort in the encoder (its convolution needs f16 kernels).
    switch (ftype % GGML_QNT_VERSION_FACTOR) {
    case GGML_FTYPE_MOSTLY_F16:
    case GGML_FTYPE_MOSTLY_Q4_0:
    case GGML_FTYPE_MOSTLY_Q4_1:
    case GGML_FTYPE_MOSTLY_Q8_0:
    case GGML_FTYPE_MOSTLY_Q5_0:
    case GGML_FTYPE_MOSTLY_Q5_1:
    case GGML_FTYPE_MOSTLY_Q2_K:
    case GGML_FTYPE_MOSTLY_Q3_K:
    case GGML_FTYPE_MOSTLY_Q4_K:
    case GGML_FTYPE_MOSTLY_Q5_K:
    case GGML_FTYPE_MOSTLY_Q6_K:
        return true;
    default:
        return false;
    }
}

// F32 is accepted for a single tensor, though knownFileType() refuses it for the file as a whole.
bool knownTensorType(int32_t t)
{
    switch (t) {
    case GGML_TYPE_F32:
    case GGML_TYPE_F16:
    case GGML_TYPE_Q4_0:
    case GGML_TYPE_Q4_1:
    case GGML_TYPE_Q5_0:
    case GGML_TYPE_Q5_1:
    case GGML_TYPE_Q8_0:
    case GGML_TYPE_Q2_K:
    case GGML_TYPE_Q3_K:
    case GGML_TYPE_Q4_K:
    case GGML_TYPE_Q5_K:
    case GGML_TYPE_Q6_K:
        return true;
    default:
        return false;
    }
}

bool within(int32_t v, int32_t lo, int32_t hi)
{
    return v >= lo && v <= hi;
}

} // namespace

Expected<ModelFileInfo, QString> checkModelFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("ModelFileCheck", "The model file cannot be read: %1")
            .arg(file.errorString());
    Reader in(file);
    const QString notModel =
        QCoreApplication::translate("ModelFileCheck", "The file is not a Whisper model in ggml format");
    const QString damaged = QCoreApplication::translate("ModelFileCheck", "The model file is damaged or incomplete");

    // A file too short for the magic is reported as no model, since nothing has yet shown that it
    // is one.
    uint32_t magic = 0;
    if (!in.u32(magic) || magic != GGML_FILE_MAGIC)
        return notModel;

    std::array<int32_t, 11> h{};
    for (int32_t &v : h)
        if (!in.i32(v))
            return damaged;
    const auto [nVocab, nAudioCtx, nAudioState, nAudioHead, nAudioLayer, nTextCtx, nTextState, nTextHead, nTextLayer,
                nMels, ftype] = h;
    // Whisper's special tokens sit at fixed places past 50256, its encoder expects 1500 frames
    // and its decoder 448 positions; other values are not a Whisper model whisper.cpp can run.
    const bool sane = within(nVocab, 51864, 51866) && nAudioCtx == 1500 && nTextCtx == 448 &&
                      within(nAudioState, 64, 4096) && nTextState == nAudioState && within(nAudioHead, 1, 64) &&
                      within(nTextHead, 1, 64) && nAudioState % nAudioHead == 0 && nTextState % nTextHead == 0 &&
                      within(nAudioLayer, 1, 64) && within(nTextLayer, 1, 64) && (nMels == 80 || nMels == 128) &&
                      ftype >= 0 && knownFileType(ftype);
    // The head counts are tested to be at least 1 before the remainders are taken, so the && chain
    // never divides by zero.
    if (!sane)
        return notModel;

    int32_t filterMels = 0;
    int32_t filterFft = 0;
    if (!in.i32(filterMels) || !in.i32(filterFft))
        return damaged;
    if (filterMels != nMels || filterFft != 201)
        return notModel;
    // For 80 mel bands this skips 80 * 201 * 4 = 64320 bytes.
    if (!in.skip(qint64(filterMels) * filterFft * qint64(sizeof(float))))
        return damaged;

    int32_t vocabEntries = 0;
    if (!in.i32(vocabEntries))
        return damaged;
    if (!within(vocabEntries, 1, nVocab))
        return notModel;
    for (int32_t i = 0; i < vocabEntries; ++i) {
        uint32_t len = 0;
        if (!in.u32(len))
            return damaged;
        if (len > 1024)
            return notModel;
        if (!in.skip(len))
            return damaged;
    }

    // With 6 audio and 6 text layers this gives 7 + 90 + 4 + 144 = 245 tensors.
    const int expected = 7 + 15 * nAudioLayer + 4 + 24 * nTextLayer;
    int tensors = 0;
    while (!in.atEnd()) {
        int32_t nDims = 0;
        int32_t nameLength = 0;
        int32_t type = 0;
        if (!in.i32(nDims) || !in.i32(nameLength) || !in.i32(type))
            return damaged;
        if (!within(nDims, 1, 4) || !within(nameLength, 1, 256) || !knownTensorType(type))
            return notModel;
        int64_t elements = 1;
        int32_t ne0 = 1;
        for (int32_t d = 0; d < nDims; ++d) {
            int32_t ne = 0;
            if (!in.i32(ne))
                return damaged;
            // Before each multiplication elements is at most INT32_MAX and ne at most 2^20, so the
            // 64-bit product cannot overflow.
            if (!within(ne, 1, 1 << 20))
                return notModel;
            if (d == 0)
                ne0 = ne;
            elements *= ne;
            if (elements > INT32_MAX) // whisper.cpp counts elements in 32 bits
                return notModel;
        }
        // Quantized data is stored in whole blocks, so the first dimension must divide evenly,
        // which also makes the division for the byte count exact. For Q4_0, with 32 elements in 18
        // bytes, a 512 x 512 tensor has 8192 blocks and takes 147456 bytes.
        const auto blockSize = ggml_blck_size(ggml_type(type));
        if (blockSize <= 0 || ne0 % blockSize != 0)
            return notModel;
        if (!in.skip(nameLength))
            return damaged;
        const qint64 bytes = qint64(elements / blockSize) * qint64(ggml_type_size(ggml_type(type)));
        if (bytes > in.remaining())
            return damaged;
        in.skip(bytes);
        if (++tensors > expected)
            return notModel;
    }
    // A file cut exactly between two tensors passes every read above; only the count shows the
    // loss.
    if (tensors != expected)
        return tensors == 0 ? notModel : damaged;

    ModelFileInfo info;
    info.nVocab = nVocab;
    info.nAudioLayer = nAudioLayer;
    info.nTextLayer = nTextLayer;
    info.nAudioState = nAudioState;
    info.nMels = nMels;
    info.tensorCount = tensors;
    return info;
}
