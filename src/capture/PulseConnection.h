#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <pulse/pulseaudio.h>
#include <vector>

// One connection to the sound server on a threaded main loop, with blocking queries for the main
// thread. Everything but construction and the queries happens on the loop's own thread.
class PulseConnection
{
public:
    struct Source
    {
        std::uint32_t index = PA_INVALID_INDEX;
        QString name;
        QString description;
        pa_sample_spec spec{};
        bool isMonitor = false;
    };

    PulseConnection();
    ~PulseConnection();
    PulseConnection(const PulseConnection &) = delete;
    PulseConnection &operator=(const PulseConnection &) = delete;

    // Connects and waits until the context is ready; on failure returns the server's error text.
    std::optional<QString> connect();
    bool isReady() const;

    // None when the list cannot be read.
    std::optional<std::vector<Source>> sources();
    std::optional<Source> source(const QString &name);
    // Empty when the server names none.
    QString defaultSourceName();

    pa_threaded_mainloop *mainloop() const { return m_mainloop; }
    pa_context *context() const { return m_context; }
    QString lastError() const;

    // Stops the loop and drops the context; callers must have dropped their streams first.
    void close();

    // With the loop locked: waits (unlocking while asleep) until done() or the time is up, so that
    // a server that stopped answering cannot freeze the caller. Returns done().
    template<typename Done> bool waitLocked(Done done, int timeoutMs);

    static constexpr int answerTimeoutMs = 4000;

    struct Deadline;

private:
    Deadline *startDeadline(int timeoutMs);
    static bool expired(const Deadline *deadline);
    void endDeadline(Deadline *deadline);
    template<typename Start> void runOperation(Start start);

    pa_threaded_mainloop *m_mainloop = nullptr;
    pa_context *m_context = nullptr;
};

template<typename Done> bool PulseConnection::waitLocked(Done done, int timeoutMs)
{
    if (done())
        return true;
    Deadline *deadline = startDeadline(timeoutMs);
    while (!done() && !expired(deadline))
        pa_threaded_mainloop_wait(m_mainloop);
    endDeadline(deadline);
    return done();
}
