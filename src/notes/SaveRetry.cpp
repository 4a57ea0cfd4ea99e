#include "notes/SaveRetry.h"

#include <algorithm>
#include <chrono>

SaveRetry::SaveRetry(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Q_EMIT retryDue(++m_retries); });
}

void SaveRetry::record(std::optional<StoreError> failure)
{
    if (!failure) {
        m_timer.stop();
        m_retries = 0;
    } else if (!m_timer.isActive()) {
        using namespace std::chrono_literals;
        m_timer.start(std::min<std::chrono::milliseconds>(1000ms * (1 << std::min(m_retries, 5)), 30s));
    }
    const bool same =
        failure.has_value() == m_failure.has_value() && (!failure || failure->description == m_failure->description);
    m_failure = std::move(failure);
    if (!same)
        Q_EMIT failureChanged();
}
