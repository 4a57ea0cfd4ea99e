/*
 * Holds a recording flag and a job count and publishes both to bound views through property
 * notifications. Both start at rest, false and zero, and change only through their setters, which
 * signal real changes only.
 */
#pragma once

#include <QObject>

// The shared observable state of the running application (main thread only).
class AppState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording WRITE setRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(int pendingJobs READ pendingJobs WRITE setPendingJobs NOTIFY pendingJobsChanged)

public:
    explicit AppState(QObject *parent = nullptr);

    bool isRecording() const { return m_isRecording; }
    void setRecording(bool recording);
    int pendingJobs() const { return m_pendingJobs; }
    void setPendingJobs(int count);

Q_SIGNALS:
    void isRecordingChanged();
    void pendingJobsChanged();

private:
    bool m_isRecording = false;
    int m_pendingJobs = 0;
};
