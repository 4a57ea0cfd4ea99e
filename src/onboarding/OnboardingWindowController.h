#pragma once

#include "onboarding/OnboardingModel.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

class QQmlEngine;

// Owns the first-run guide's window. Closing it, by Done or by the window's close button, marks
// onboarding completed and starts preparing the chosen model when nothing is being prepared.
class OnboardingWindowController : public QObject
{
    Q_OBJECT

public:
    OnboardingWindowController(std::shared_ptr<SettingsServices> services, OnboardingModel::NoteSource notes,
                               QObject *transcription, QQmlEngine *engine, QObject *parent = nullptr);
    ~OnboardingWindowController() override;

    // Builds the guide when there is none (starting at Welcome), else brings it forward.
    void show();
    QQuickWindow *window() const { return m_window; }
    OnboardingModel *model() const { return m_model; }

    // The note store saved; the try-it step looks again.
    void notesChanged();

Q_SIGNALS:
    void closed();

private:
    void windowClosed();

    std::shared_ptr<SettingsServices> m_services;
    OnboardingModel::NoteSource m_notes;
    QObject *m_transcription;
    QQmlEngine *m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<OnboardingModel> m_model;
};
