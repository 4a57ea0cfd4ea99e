#pragma once

#include "core/ModelState.h"

#include <QObject>
#include <QString>

// The speech service as the guide and the settings window read it, held in one state for a
// picture.
class ScreenshotTranscription : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ModelState::Kind stateKind MEMBER stateKind CONSTANT)
    Q_PROPERTY(double progress MEMBER progress CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)

public:
    ModelState::Kind stateKind = ModelState::Kind::Idle;
    double progress = 0;
    QString message;
    Q_INVOKABLE void prepare(const QString &) {}
};

// The first-run guide's five steps and the settings window's two tabs, written to `dir` as
// onboarding-<step>.png and settings-<tab>.png. Uses a settings file of its own. Returns the
// number of images that could not be written. `only`: name prefixes to keep (empty: all).
int renderGuideAndSettings(const QString &lang, const QString &dir, const QStringList &only = {});
