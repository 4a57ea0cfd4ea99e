#include "notes/AudioFile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <sndfile.h>
#include <soxr.h>
#include <unistd.h>

namespace {

// The device as libsndfile sees it: nothing past `end`, the end of the file's real content.
struct Source
{
    QIODevice *device;
    qint64 end;
};

sf_count_t deviceLength(void *user)
{
    const auto *source = static_cast<Source *>(user);
    // The current size is asked for each time, so a device that shrinks while being read lowers
    // the bound.
    return std::min(source->device->size(), source->end);
}

sf_count_t deviceSeek(sf_count_t offset, int whence, void *user)
{
    auto *d = static_cast<Source *>(user)->device;
    // An offset from the end counts from the bounded length, so that seeking and deviceLength()
    // agree on where the data ends.
    qint64 target = offset;
    if (whence == SEEK_CUR)
        target += d->pos();
    else if (whence == SEEK_END)
        target += deviceLength(user);
    if (target < 0 || !d->seek(target))
        return -1;
    return d->pos();
}

sf_count_t deviceRead(void *ptr, sf_count_t count, void *user)
{
    auto *source = static_cast<Source *>(user);
    // A seek may have gone past the bound; the room is then 0 rather than negative.
    const qint64 room = std::max<qint64>(0, deviceLength(user) - source->device->pos());
    const qint64 n = source->device->read(static_cast<char *>(ptr), std::min<qint64>(count, room));
    // A read error is reported as 0 bytes, just like the end of the data.
    return n < 0 ? 0 : n;
}

sf_count_t deviceWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t deviceTell(void *user)
{
    return static_cast<Source *>(user)->device->pos();
}

// Where the data of a file ends: its size, or the first hole of a sparse file. A header that
// promises hours over a hole of zeros is not hours of audio to decode.
qint64 contentEnd(const QString &path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return size;
    const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
    ::close(fd);
    // The full size stands when lseek fails (-1), when the hole is at the very start (0) and when
    // there is none, since the end of the file then counts as the hole. A size of 1000000 with a
    // hole at 65536 gives 65536.
    return hole > 0 && hole < size ? qint64(hole) : size;
}

// With these two deleters the unique_ptrs in decode() release the C handles on every early return.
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
        return AudioFileError{AudioFileError::Kind::Unreadable, tr("Cannot read %1: %2").arg(path, file.errorString())};
    return guardedDecode(&file, contentEnd(path, file.size()), maxSeconds);
}

Expected<DecodedAudio, AudioFileError> AudioFile::read(QIODevice *device, double maxSeconds)
{
    return guardedDecode(device, device->size(), maxSeconds);
}

// Decoding runs on worker threads, where an exception would end the whole process: whatever a
// file makes the libraries or the allocator throw becomes this file's error.
Expected<DecodedAudio, AudioFileError> AudioFile::guardedDecode(QIODevice *device, qint64 end, double maxSeconds)
{
    try {
        return decode(device, end, maxSeconds);
    } catch (const std::exception &e) {
        return AudioFileError{AudioFileError::Kind::Decode,
                              tr("Cannot decode the audio: %1").arg(QString::fromLocal8Bit(e.what()))};
    } catch (...) {
        return AudioFileError{AudioFileError::Kind::Decode, tr("Cannot decode the audio.")};
    }
}

Expected<DecodedAudio, AudioFileError> AudioFile::decode(QIODevice *device, qint64 end, double maxSeconds)
{
    SF_VIRTUAL_IO io{deviceLength, deviceSeek, deviceRead, deviceWrite, deviceTell};
    SF_INFO info{};
    Source source{device, end};
    std::unique_ptr<SNDFILE, SndfileCloser> sf(sf_open_virtual(&io, SFM_READ, &info, &source));
    if (!sf)
        return AudioFileError{AudioFileError::Kind::NotAudio,
                              tr("Not an audio file Orvanta can read (WAV, FLAC, Ogg or MP3): %1")
                                  .arg(QString::fromUtf8(sf_strerror(nullptr)))};
    if (info.channels < 1 || info.samplerate < 1 || info.frames <= 0)
        return AudioFileError{AudioFileError::Kind::NoAudio, tr("The file holds no audio.")};
    // What no microphone records; such headers only make the decoding endless or huge.
    if (info.samplerate < minSampleRate || info.samplerate > maxSampleRate || info.channels > maxChannels) {
        QString said = info.channels == 1 ? tr("Orvanta reads audio recorded at %1 to %2 Hz with at most %3 "
                                               "channels; this file says %4 Hz and 1 channel.")
                                          : tr("Orvanta reads audio recorded at %1 to %2 Hz with at most %3 "
                                               "channels; this file says %4 Hz and %5 channels.");
        said = said.arg(minSampleRate).arg(maxSampleRate).arg(maxChannels).arg(info.samplerate);
        if (info.channels != 1)
            said = said.arg(info.channels);
        return AudioFileError{AudioFileError::Kind::Unsupported, said};
    }

    const double inRate = info.samplerate;
    const auto maxOut = qint64(std::llround(maxSeconds * RecordedAudio::sampleRate));
    const auto maxIn = qint64(std::ceil(maxSeconds * inRate));
    // libsndfile's mark for a stream whose header gives no length (a cut Ogg file, a FLAC whose
    // total is 0): the length is what decodes.
    const bool lengthKnown = info.frames != SF_COUNT_MAX;

    DecodedAudio decoded;
    std::vector<float> &out = decoded.audio.samples;
    // In double: a header's frame count times the rate can be far past any integer.
    const double expectedOut =
        lengthKnown ? std::ceil(double(info.frames) / inRate * RecordedAudio::sampleRate) + 16 : double(maxOut);
    out.reserve(size_t(std::min(double(maxOut), expectedOut)));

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
    // A fixed output buffer, drained as often as needed: memory does not grow with the ratio.
    converted.resize(size_t(block));
    const auto resample = [&](const float *in, size_t n) -> bool {
        const bool flushing = in == nullptr;
        while (true) {
            size_t used = 0;
            size_t done = 0;
            if (soxr_process(resampler.get(), in, n, &used, converted.data(), converted.size(), &done))
                return false;
            append(converted.data(), done);
            if (in) {
                in += used;
                n -= used;
            }
            // Input consumed and the buffer not filled: nothing more comes out for now.
            if ((flushing || n == 0) && done < converted.size())
                return true;
        }
    };

    qint64 consumed = 0;
    qint64 finite = 0;
    while (consumed < maxIn) {
        const sf_count_t want = std::min<sf_count_t>(block, maxIn - consumed);
        const sf_count_t got = sf_readf_float(sf.get(), frames.data(), want);
        if (got <= 0)
            break;
        for (sf_count_t i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < info.channels; ++c) {
                const float sample = frames[size_t(i * info.channels + c)];
                finite += std::isfinite(sample) ? 1 : 0;
                sum += AudioFormat::saneSample(sample);
            }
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
    // Only NaN or infinity: not a recording of anything, and no note should come of it. A few
    // wild samples among real ones were made safe above.
    if (finite == 0)
        return AudioFileError{AudioFileError::Kind::Decode,
                              tr("The file holds samples that are not numbers (NaN or infinite).")};
    if (lengthKnown) {
        decoded.sourceSeconds = double(info.frames) / inRate;
        decoded.truncated = info.frames > maxIn;
    } else {
        // Whether anything is left past the limit decides the cut; one frame more is enough.
        decoded.truncated = consumed >= maxIn && sf_readf_float(sf.get(), frames.data(), 1) > 0;
        decoded.sourceSeconds = double(consumed + (decoded.truncated ? 1 : 0)) / inRate;
    }
    // Drain what the resampler still holds.
    if (resampler && !resample(nullptr, 0))
        return AudioFileError{AudioFileError::Kind::Decode, tr("Cannot resample the audio.")};
    return decoded;
}
