#pragma once

#include "hud/HUDContent.h"
#include "hud/WaveformHistory.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The rows' kinds, named in QML as HudRow.Recording, HudRow.Progress, HudRow.Saved, HudRow.Message.
namespace HudRowForeign {
Q_NAMESPACE
QML_NAMED_ELEMENT(HudRow)
QML_FOREIGN_NAMESPACE(HudRow)
} // namespace HudRowForeign

// The view model the capsule draws. Main thread only; setters notify only on a real change.
class HUDModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the HUD")
    Q_PROPERTY(HudRow::Kind kind READ kind NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString text READ text NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString symbol READ symbol NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY isPresentedChanged FINAL)
    Q_PROPERTY(QVariantList levels READ levels NOTIFY levelsChanged FINAL)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedTextChanged FINAL)
    // The last seconds of a recording before its limit ("8 s left"); empty before them.
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY elapsedTextChanged FINAL)
    // The saved row's words: "Fennik saved", and that the note was cut when it reached the limit.
    Q_PROPERTY(QString savedText READ savedText NOTIFY contentChanged FINAL)
    // What a screen reader announces for the capsule: its row as one sentence.
    Q_PROPERTY(QString spokenText READ spokenText NOTIFY spokenTextChanged FINAL)
    // Bumped when a saved row's title changes while it is shown: the view bounces its symbol.
    Q_PROPERTY(int savedBounce READ savedBounce NOTIFY savedBounceChanged FINAL)

public:
    explicit HUDModel(QObject *parent = nullptr);

    const HUDContent &content() const { return m_content; }
    void setContent(const HUDContent &content);
    HudRow::Kind kind() const { return m_content.kind; }
    QString text() const { return m_content.text; }
    QString symbol() const { return m_content.symbol; }

    bool isPresented() const { return m_isPresented; }
    void setPresented(bool presented);

    void setLevel(std::function<float()> level) { m_level = std::move(level); }
    WaveformHistory &waveform() { return m_waveform; }
    // Replaces the history by 30 zeros and tells the view.
    void resetWaveform();

    QVariantList levels() const;
    QString elapsedText() const { return m_elapsedText; }
    QString countdownText() const;
    QString savedText() const;
    QString spokenText() const;
    // Seconds before the limit when the recording row starts counting down.
    static constexpr int countdownSeconds = 10;
    // The seconds left before the limit, counted up (10 … 1), once the countdown is on; else none.
    std::optional<int> secondsLeft() const { return m_secondsLeft; }
    int savedBounce() const { return m_savedBounce; }

    // One frame of the recording row: one call of the level function, one push, the clock.
    Q_INVOKABLE void tick();
    // The clock of the elapsed time; tests pin it.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    static QString elapsed(const QDateTime &startedAt, const QDateTime &now);

Q_SIGNALS:
    void contentChanged();
    void isPresentedChanged();
    void levelsChanged();
    void elapsedTextChanged();
    void spokenTextChanged();
    void savedBounceChanged();

private:
    // announce: tell the screen reader when the countdown starts (setContent tells it itself).
    void updateElapsed(bool announce = true);

    HUDContent m_content = HUDContent::progress(QString());
    bool m_isPresented = false;
    std::function<float()> m_level = [] { return 0.0f; };
    WaveformHistory m_waveform;
    QString m_elapsedText;
    std::optional<int> m_secondsLeft;
    int m_savedBounce = 0;
    std::function<QDateTime()> m_now;
};
