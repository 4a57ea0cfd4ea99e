/*
 * Stores each new value before emitting its change signal, and ignores an equal value so bound
 * views are not re-evaluated needlessly.
 */
#include "core/AppState.h"

AppState::AppState(QObject *parent) : QObject(parent) {}

void AppState::setRecording(bool recording)
{
    if (m_isRecording == recording)
        return;
    m_isRecording = recording;
    Q_EMIT isRecordingChanged();
}

void AppState::setPendingJobs(int count)
{
    if (m_pendingJobs == count)
        return;
    m_pendingJobs = count;
    Q_EMIT pendingJobsChanged();
}
