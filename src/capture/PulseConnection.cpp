/*
 * Holds a connection to the sound server and turns its asynchronous queries into blocking calls.
 * The PulseAudio loop runs on its own thread; a caller takes the loop lock, starts a request and
 * waits, while callbacks on that thread fill a query struct on the caller's stack and signal the
 * loop. Waits are bounded by a timeout, and a context that stops being ready ends them early.
 * connect() has to succeed before the queries can return anything, and close() undoes it.
 */
#include "capture/PulseConnection.h"

#include <QCoreApplication>

namespace {
void signalLoop(pa_context *, void *userdata)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(userdata), 0);
}

// Copies the strings, because the server's info struct is valid only during the callback. Sources
// that replay a sink's output are marked as monitors.
PulseConnection::Source toSource(const pa_source_info *info)
{
    PulseConnection::Source s;
    s.index = info->index;
    s.name = QString::fromUtf8(info->name ? info->name : "");
    s.description = QString::fromUtf8(info->description ? info->description : "");
    s.spec = info->sample_spec;
    s.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
    return s;
}

struct SourceQuery
{
    pa_threaded_mainloop *loop;
    std::vector<PulseConnection::Source> found;
    bool failed = false;
};

// Called once per source with eol 0, then once more with eol positive at the end or negative on
// error. Two sources give 0, 0, 1, and only the last call wakes the waiter.
void collectSource(pa_context *, const pa_source_info *info, int eol, void *userdata)
{
    auto *q = static_cast<SourceQuery *>(userdata);
    if (eol < 0)
        q->failed = true;
    else if (!eol && info)
        q->found.push_back(toSource(info));
    if (eol)
        pa_threaded_mainloop_signal(q->loop, 0);
}

struct ServerQuery
{
    pa_threaded_mainloop *loop;
    QString defaultSource;
};

void collectServer(pa_context *, const pa_server_info *info, void *userdata)
{
    auto *q = static_cast<ServerQuery *>(userdata);
    if (info && info->default_source_name)
        q->defaultSource = QString::fromUtf8(info->default_source_name);
    pa_threaded_mainloop_signal(q->loop, 0);
}
} // namespace

struct PulseConnection::Deadline
{
    pa_threaded_mainloop *loop = nullptr;
    pa_time_event *event = nullptr;
    bool expired = false;
};

namespace {
void onDeadline(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *userdata)
{
    auto *deadline = static_cast<PulseConnection::Deadline *>(userdata);
    deadline->expired = true;
    pa_threaded_mainloop_signal(deadline->loop, 0);
}
} // namespace

// Call with the loop lock held, as it adds an event to the running loop. The timer only sets a
// flag and signals, so the waiter has to check expired() after waking. Each deadline must be given
// back to endDeadline.
PulseConnection::Deadline *PulseConnection::startDeadline(int timeoutMs)
{
    auto *deadline = new Deadline{m_mainloop, nullptr, false};
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_mainloop);
    timeval when{};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, pa_usec_t(timeoutMs) * PA_USEC_PER_MSEC);
    deadline->event = api->time_new(api, &when, onDeadline, deadline);
    return deadline;
}

bool PulseConnection::expired(const Deadline *deadline)
{
    return deadline->expired;
}

void PulseConnection::endDeadline(Deadline *deadline)
{
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_mainloop);
    // The event is freed before the struct, since its callback holds a pointer to it.
    if (deadline->event)
        api->time_free(deadline->event);
    delete deadline;
}

PulseConnection::PulseConnection() = default;

PulseConnection::~PulseConnection()
{
    close();
}

// Returns nothing on success and an error text on failure. Calling it again first closes the old
// connection; what a failed attempt created stays until the next close().
std::optional<QString> PulseConnection::connect()
{
    close();
    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop)
        return QStringLiteral("cannot create the audio loop");
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Orvanta");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "org.orvanta.Orvanta");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "orvanta");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_mainloop), "Orvanta", props);
    pa_proplist_free(props);
    if (!m_context)
        return QStringLiteral("cannot create the audio context");
    pa_context_set_state_callback(m_context, signalLoop, m_mainloop);
    // Held from before the loop starts until the wait, so that a state change cannot slip by
    // between starting and waiting.
    pa_threaded_mainloop_lock(m_mainloop);
    // Never spawn a daemon of our own: desktops start theirs.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_mainloop) < 0) {
        const QString error = lastError();
        pa_threaded_mainloop_unlock(m_mainloop);
        return error;
    }
    const bool settled = waitLocked(
        [this] {
            const pa_context_state_t state = pa_context_get_state(m_context);
            // Settled means ready, or failed or terminated; the states in between, such as
            // authorizing, keep the wait going.
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        },
        answerTimeoutMs);
    if (!settled || pa_context_get_state(m_context) != PA_CONTEXT_READY) {
        // After a timeout the context has no error of its own to report, so the timeout text is
        // used.
        const QString error = settled ? lastError() : QString::fromUtf8(pa_strerror(PA_ERR_TIMEOUT));
        pa_threaded_mainloop_unlock(m_mainloop);
        return error;
    }
    pa_threaded_mainloop_unlock(m_mainloop);
    return std::nullopt;
}

bool PulseConnection::isReady() const
{
    if (!m_context)
        return false;
    pa_threaded_mainloop_lock(m_mainloop);
    const bool ready = pa_context_get_state(m_context) == PA_CONTEXT_READY;
    pa_threaded_mainloop_unlock(m_mainloop);
    return ready;
}

QString PulseConnection::lastError() const
{
    return QString::fromUtf8(pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_UNKNOWN));
}

// Runs start under the lock, and only on a ready context. It returns nothing: answers arrive in
// the struct that the caller's callback fills.
template<typename Start> void PulseConnection::runOperation(Start start)
{
    pa_threaded_mainloop_lock(m_mainloop);
    if (pa_context_get_state(m_context) == PA_CONTEXT_READY) {
        if (pa_operation *op = start()) {
            // A dying context cancels the operation and wakes us through the state callback.
            const bool answered = waitLocked(
                [&] {
                    return pa_operation_get_state(op) != PA_OPERATION_RUNNING ||
                           pa_context_get_state(m_context) != PA_CONTEXT_READY;
                },
                answerTimeoutMs);
            // The callback points at a struct on the caller's stack, so a late answer must not
            // reach it after this returns.
            if (!answered)
                pa_operation_cancel(op);
            pa_operation_unref(op);
        }
    }
    pa_threaded_mainloop_unlock(m_mainloop);
}

std::optional<std::vector<PulseConnection::Source>> PulseConnection::sources()
{
    if (!m_context)
        return std::nullopt;
    SourceQuery q{m_mainloop, {}, false};
    // Stays false when the context was not ready, which tells "never asked" from a server with no
    // sources.
    bool started = false;
    runOperation([&] {
        started = true;
        return pa_context_get_source_info_list(m_context, collectSource, &q);
    });
    // A connection lost halfway may leave a partial list, so readiness is checked again before the
    // list is trusted.
    if (!started || q.failed || !isReady())
        return std::nullopt;
    return q.found;
}

std::optional<PulseConnection::Source> PulseConnection::source(const QString &name)
{
    if (!m_context)
        return std::nullopt;
    SourceQuery q{m_mainloop, {}, false};
    const QByteArray utf8 = name.toUtf8();
    runOperation([&] { return pa_context_get_source_info_by_name(m_context, utf8.constData(), collectSource, &q); });
    // An unknown name makes the server report an error, which gives the same empty result as no
    // answer.
    if (q.failed || q.found.empty())
        return std::nullopt;
    return q.found.front();
}

QString PulseConnection::defaultSourceName()
{
    if (!m_context)
        return {};
    ServerQuery q{m_mainloop, {}};
    runOperation([&] { return pa_context_get_server_info(m_context, collectServer, &q); });
    return q.defaultSource;
}

void PulseConnection::close()
{
    if (m_context) {
        pa_threaded_mainloop_lock(m_mainloop);
        // Detached first, so that the disconnect does not signal through the old callback.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_threaded_mainloop_unlock(m_mainloop);
    }
    if (m_mainloop)
        pa_threaded_mainloop_stop(m_mainloop);
    if (m_context) {
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_mainloop) {
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
    }
}
