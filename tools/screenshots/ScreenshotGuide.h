#pragma once

#include <QObject>
#include <QString>

// The speech service as the guide and the settings window read it, held in one state for a
// picture (TranscriptionService::StateKind order: idle, downloading, loading, ready, failed).
class ScreenshotTranscription : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int stateKind MEMBER stateKind CONSTANT)
    Q_PROPERTY(double progress MEMBER progress CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)

public:
    int stateKind = 0;
    double progress = 0;
    QString message;
    Q_INVOKABLE void prepare(const QString &) {}
};

// The first-run guide's five steps and the settings window's two tabs, written to `dir` as
// onboarding-<step>.png and settings-<tab>.png. Uses a settings file of its own. Returns the
// number of images that could not be written. `only`: name prefixes to keep (empty: all).
int renderGuideAndSettings(const QString &lang, const QString &dir, const QStringList &only = {});
