/*
 * Wraps the command-line tools, files and environment variables through which the capture tests
 * reach sound and keyboard. Clips are made as 48 kHz stereo s16le by tone or speech, dropped into
 * the feeder's directory by queueClip and watched by clipPlayed until they have been played;
 * loudSpan and rms then measure what was recorded. For failures, PrivatePulse runs a separate
 * daemon and PulseServerOverride makes PULSE_SERVER name it. Errors come back as false or an empty
 * value, so callers have to check.
 */
#pragma once

// Helpers for tests that use the services scripts/test starts: the X server (keys through
// xdotool, never with --window), the PulseAudio daemon and its fed microphone.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <vector>

namespace TestServices {

// Blocks for up to 30 s. A program that cannot be started also fails the wait, and output is left
// untouched then; on a non-zero exit it is filled but the result is false.
inline bool run(const QString &program, const QStringList &args, QByteArray *output = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return false;
    if (output)
        *output = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline bool xdotool(const QStringList &args)
{
    return run(QStringLiteral("xdotool"), args);
}

inline bool hasPulse()
{
    // A variable alone does not prove that a daemon is listening, so pactl has to get an answer.
    return qEnvironmentVariableIsSet("PULSE_SERVER") && run(QStringLiteral("pactl"), {QStringLiteral("info")});
}

inline bool hasMicQueue()
{
    return qEnvironmentVariableIsSet("ORVANTA_TEST_MIC_QUEUE");
}

// 48 kHz stereo s16le, both channels alike.
inline QByteArray stereoFromMono(const std::vector<float> &mono)
{
    // Four bytes a frame, two channels of two bytes. The loop writes them all, so clearing them
    // first would be wasted.
    QByteArray out(qsizetype(mono.size() * 4), Qt::Uninitialized);
    auto *p = reinterpret_cast<std::int16_t *>(out.data());
    for (size_t i = 0; i < mono.size(); ++i) {
        // Without the clamp a value such as 1.5 would give 49151, which does not fit an int16.
        const float v = std::clamp(mono[i], -1.0f, 1.0f);
        p[2 * i] = p[2 * i + 1] = std::int16_t(std::lround(v * 32767.0f));
    }
    return out;
}

inline QByteArray tone(double seconds, double frequency = 440.0, double amplitude = 0.5)
{
    std::vector<float> mono(size_t(seconds * 48000));
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = float(amplitude * std::sin(2 * M_PI * frequency * double(i) / 48000.0));
    return stereoFromMono(mono);
}

// espeak-ng speech turned into 48 kHz stereo s16le by sox; empty when either tool fails.
inline QByteArray speech(const QString &text, const QString &voice = QStringLiteral("fr"))
{
    // Deleted with its files on return, hence the read of the whole clip into memory.
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    const QString raw = dir.filePath(QStringLiteral("speech.raw"));
    if (!run(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), voice, QStringLiteral("-w"), wav, text}))
        return {};
    if (!run(QStringLiteral("sox"),
             {wav, QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"), QStringLiteral("2"),
              QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"), QStringLiteral("signed-integer"),
              QStringLiteral("-t"), QStringLiteral("raw"), raw}))
        return {};
    QFile f(raw);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Queues a clip on the fed microphone; returns the name whose ".done" marks the end of playback.
inline QString queueClip(const QByteArray &clip)
{
    static int counter = 0;
    const QDir queue(qEnvironmentVariable("ORVANTA_TEST_MIC_QUEUE"));
    // The process id keeps test programs that share the queue apart, the counter the clips of one
    // program: process 1234 starts with 1234-0001.
    const QString name =
        QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter, 4, 10, QChar(u'0'));
    // Written under another name and renamed when complete, so that no half-written clip appears
    // as .raw; close() comes first to flush the last bytes.
    const QString tmp = queue.filePath(name + QStringLiteral(".part"));
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly) || f.write(clip) != clip.size())
        return {};
    f.close();
    QFile::rename(tmp, queue.filePath(name + QStringLiteral(".raw")));
    return name;
}

inline bool clipPlayed(const QString &name)
{
    return QFileInfo::exists(
        QDir(qEnvironmentVariable("ORVANTA_TEST_MIC_QUEUE")).filePath(name + QStringLiteral(".done")));
}

// First to last sample louder than the threshold, in samples; 0 when none is.
inline size_t loudSpan(const float *samples, size_t count, float threshold = 0.02f)
{
    size_t first = count, last = 0;
    for (size_t i = 0; i < count; ++i) {
        if (std::fabs(samples[i]) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    }
    // Quiet samples between the ends count too: 0, 0.5, 0, -0.3, 0 has first = 1 and last = 3, a
    // span of 3.
    return first == count ? 0 : last - first + 1;
}

// Reads the left channel, as both are alike, and counts in 48 kHz frames, so the result must be
// divided by 3 to compare with a 16 kHz recording.
inline size_t loudSpanOfClip(const QByteArray &clip, float threshold = 0.02f)
{
    const auto *p = reinterpret_cast<const std::int16_t *>(clip.constData());
    std::vector<float> left(size_t(clip.size() / 4));
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = float(p[2 * i]) / 32768.0f;
    return loudSpan(left.data(), left.size(), threshold);
}

inline float rms(const std::vector<float> &s)
{
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    // An empty input would otherwise divide 0 by 0.
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

// A PulseAudio daemon of the test's own, for failures the shared one must not suffer (no input,
// a killed server, a vanishing source). Stopped by the process id we started.
class PrivatePulse
{
public:
    ~PrivatePulse() { stop(); }

    bool start(const QStringList &modules)
    {
        if (!m_dir.isValid())
            return false;
        QDir().mkpath(m_dir.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // -n leaves out the default startup script, so the daemon has just the modules named here.
        // --daemonize=no keeps it a direct child of m_process, whose state, kill and process id
        // would otherwise refer to a parent that has exited.
        QStringList args{QStringLiteral("-n"),
                         QStringLiteral("--daemonize=no"),
                         QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("--disallow-exit"),
                         QStringLiteral("--log-target=stderr"),
                         QStringLiteral("--load=module-native-protocol-unix socket=%1").arg(socket())};
        for (const QString &m : modules)
            args << QStringLiteral("--load=%1").arg(m);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("runtime/pulse")));
        env.remove(QStringLiteral("PULSE_SERVER"));
        // Off the session bus: the shared daemon already holds its name there.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        env.remove(QStringLiteral("DISPLAY"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("pulseaudio"), args);
        if (!m_process.waitForStarted())
            return false;
        // A loaded machine can take seconds to start a daemon: wait on its answer, not a count.
        QDeadlineTimer deadline(30000);
        // Stops early if the daemon exits, for instance over a module it cannot load, instead of
        // using up the 30 s.
        while (m_process.state() == QProcess::Running && !deadline.hasExpired()) {
            if (pactl({QStringLiteral("info")}))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Asks with SIGTERM, and forces the end after 3 s. Waiting in both cases lets the process be
    // gone before m_dir, declared ahead of it, removes the socket directory.
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                kill();
        }
    }

    qint64 processId() const { return m_process.processId(); }

    QString socket() const { return m_dir.filePath(QStringLiteral("native")); }
    QString server() const { return QStringLiteral("unix:") + socket(); }

    // PULSE_SERVER is set for the child alone, so polling this daemon leaves the test's own server
    // choice as it is.
    bool pactl(const QStringList &args, QByteArray *output = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("pactl"), args);
        if (!p.waitForFinished(10000))
            return false;
        if (output)
            *output = p.readAllStandardOutput();
        return p.exitCode() == 0;
    }

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/orvanta-pulse-XXXXXX")};
    QProcess m_process;
};

// Points this process's sound-server clients at another server for one scope.
class PulseServerOverride
{
public:
    explicit PulseServerOverride(const QString &server)
        : m_old(qgetenv("PULSE_SERVER"))
    {
        // Process-wide, so programs started through run() inherit it as well.
        qputenv("PULSE_SERVER", server.toUtf8());
    }
    ~PulseServerOverride() { qputenv("PULSE_SERVER", m_old); }

private:
    QByteArray m_old;
};

} // namespace TestServices
