#include "notes/AudioFile.h"

#include <QFile>
#include <QFileInfo>

#include <sndfile.h>
#include <soxr.h>

#include <cmath>
#include <memory>

namespace {

sf_count_t deviceLength(void *user)
{
    return static_cast<QIODevice *>(user)->size();
}

sf_count_t deviceSeek(sf_count_t offset, int whence, void *user)
{
    auto *d = static_cast<QIODevice *>(user);
    qint64 target = offset;
    if (whence == SEEK_CUR)
        target += d->pos();
    else if (whence == SEEK_END)
        target += d->size();
    if (target < 0 || !d->seek(target))
        return -1;
    return d->pos();
}

sf_count_t deviceRead(void *ptr, sf_count_t count, void *user)
{
    const qint64 n = static_cast<QIODevice *>(user)->read(static_cast<char *>(ptr), count);
    return n < 0 ? 0 : n;
}

sf_count_t deviceWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t deviceTell(void *user)
{
    return static_cast<QIODevice *>(user)->pos();
}

struct SndfileCloser
{
    void operator()(SNDFILE *f) const { sf_close(f); }
};
struct SoxrDeleter
{
    void operator()(soxr *s) const { soxr_delete(s); }
};

} // namespace

Expected<DecodedAudio, AudioFileError> AudioFile::read(const QString &path, double maxSeconds)
{
    const QFileInfo info(path);
    if (!info.exists())
        return AudioFileError{AudioFileError::Kind::Missing, tr("No such file: %1").arg(path)};
    if (!info.isFile())
        return AudioFileError{AudioFileError::Kind::Unreadable, tr("Not a file: %1").arg(path)};
    if (info.size() == 0)
        return AudioFileError{AudioFileError::Kind::Empty, tr("The file is empty: %1").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return AudioFileError{AudioFileError::Kind::Unreadable,
                              tr("Cannot read %1: %2").arg(path, file.errorString())};
    return read(&file, maxSeconds);
}

Expected<DecodedAudio, AudioFileError> AudioFile::read(QIODevice *device, double maxSeconds)
{
    SF_VIRTUAL_IO io{deviceLength, deviceSeek, deviceRead, deviceWrite, deviceTell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> sf(sf_open_virtual(&io, SFM_READ, &info, device));
    if (!sf)
        return AudioFileError{AudioFileError::Kind::NotAudio,
                              tr("Not an audio file Orvanta can read (WAV, FLAC or Ogg): %1")
                                  .arg(QString::fromUtf8(sf_strerror(nullptr)))};
    if (info.channels < 1 || info.samplerate < 1 || info.frames <= 0)
        return AudioFileError{AudioFileError::Kind::NoAudio, tr("The file holds no audio.")};

    const double inRate = info.samplerate;
    const auto maxOut = qint64(std::llround(maxSeconds * RecordedAudio::sampleRate));
    const auto maxIn = qint64(std::ceil(maxSeconds * inRate));

    DecodedAudio decoded;
    decoded.sourceSeconds = double(info.frames) / inRate;
    decoded.truncated = info.frames > maxIn;
    std::vector<float> &out = decoded.audio.samples;
    out.reserve(size_t(std::min<qint64>(maxOut, qint64(std::ceil(decoded.sourceSeconds * RecordedAudio::sampleRate)) + 16)));

    std::unique_ptr<soxr, SoxrDeleter> resampler;
    if (info.samplerate != int(RecordedAudio::sampleRate)) {
        soxr_error_t err = nullptr;
        const soxr_io_spec_t spec = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        resampler.reset(soxr_create(inRate, RecordedAudio::sampleRate, 1, &err, &spec, &quality, nullptr));
        if (!resampler || err)
            return AudioFileError{AudioFileError::Kind::Decode,
                                  tr("Cannot resample the audio: %1").arg(QString::fromUtf8(err ? err : "soxr"))};
    }

    constexpr sf_count_t block = 4096;
    std::vector<float> frames(size_t(block * info.channels));
    std::vector<float> mono(static_cast<size_t>(block));
    std::vector<float> converted;
    const auto append = [&](const float *data, size_t n) {
        const size_t room = size_t(maxOut) - std::min(out.size(), size_t(maxOut));
        out.insert(out.end(), data, data + std::min(n, room));
    };
    const auto resample = [&](const float *in, size_t n) -> bool {
        const size_t capacity = size_t(std::ceil(double(std::max<size_t>(n, block)) * RecordedAudio::sampleRate / inRate)) + 64;
        converted.resize(capacity);
        size_t done = 0;
        if (soxr_process(resampler.get(), in, n, nullptr, converted.data(), capacity, &done))
            return false;
        append(converted.data(), done);
        return true;
    };

    qint64 consumed = 0;
    while (consumed < maxIn) {
        const sf_count_t want = std::min<sf_count_t>(block, maxIn - consumed);
        const sf_count_t got = sf_readf_float(sf.get(), frames.data(), want);
        if (got <= 0)
            break;
        for (sf_count_t i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < info.channels; ++c)
                sum += frames[size_t(i * info.channels + c)];
            mono[size_t(i)] = sum / float(info.channels);
        }
        if (resampler) {
            if (!resample(mono.data(), size_t(got)))
                return AudioFileError{AudioFileError::Kind::Decode, tr("Cannot resample the audio.")};
        } else {
            append(mono.data(), size_t(got));
        }
        consumed += got;
    }
    if (consumed == 0)
        return AudioFileError{AudioFileError::Kind::Decode,
                              tr("Cannot decode the audio: %1").arg(QString::fromUtf8(sf_strerror(sf.get())))};
    // Drain what the resampler still holds.
    if (resampler && !resample(nullptr, 0))
        return AudioFileError{AudioFileError::Kind::Decode, tr("Cannot resample the audio.")};
    return decoded;
}
