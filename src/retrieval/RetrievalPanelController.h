#pragma once

#include "core/AppState.h"
#include "core/CancellationToken.h"
#include "hud/HudPresenting.h"
#include "retrieval/RetrievalModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QtQml/qqml.h>

#include <memory>

class FloatingPanel;
class PasteBackend;
class QKeyEvent;

// The view's list model, from the display-free library below.
struct RetrievalModelForeign
{
    Q_GADGET
    QML_FOREIGN(RetrievalModel)
    QML_NAMED_ELEMENT(RetrievalModel)
    QML_UNCREATABLE("made by the panel's controller")
};

// Owns the floating retrieval panel: shows it on the screen under the mouse, takes the
// navigation keys while it has the keyboard, copies ("uses") and deletes notes.
class RetrievalPanelController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    // The capture shortcut as the empty list's hint names it.
    Q_PROPERTY(QString captureShortcutText READ captureShortcutText WRITE setCaptureShortcutText NOTIFY
                   captureShortcutTextChanged FINAL)

public:
    static constexpr QSize panelSize{720, 440};

    RetrievalPanelController(RetrievalNoteSource *source, AppState *appState, HudPresenting *hud,
                             QObject *parent = nullptr);
    ~RetrievalPanelController() override;

    RetrievalModel *model() { return &m_model; }
    // The window, built on first use.
    FloatingPanel *panel();
    // Does the first opening's one-time work ahead of it (the shell calls it once the event
    // loop is idle after launch): the window, its view and native window, the folded notes.
    void preload();
    bool isVisible() const;

    QString captureShortcutText() const { return m_captureShortcutText; }
    void setCaptureShortcutText(const QString &text);

    // Where the panel goes on a screen's available area: centred, top at one fifth down.
    static QPoint placement(const QRect &available);

    // What types the paste after a copy when "Paste after copying" is on; without one, the
    // session's own (PasteBackendLoader), loaded at the first paste.
    void setPasteBackend(std::unique_ptr<PasteBackend> backend);

public Q_SLOTS:
    void show();
    void hide();
    void toggle();
    // Copies a note's text to the clipboard, closes the panel, confirms on the HUD; with "Paste
    // after copying", then pastes it into the window that gets the keyboard back.
    void use(const RetrievalNote &note);
    // The view's double click, by note identifier.
    void useNote(const QString &noteId);

Q_SIGNALS:
    void captureShortcutTextChanged();
    // A paste after a copy was typed, or could not be (then the text is only on the clipboard).
    void pasteFinished(bool pasted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    void installKeyMonitor();
    void removeKeyMonitor();
    void startMinuteTicker();
    QCoro::Task<> pasteOnceTheFocusLeft(CancellationToken token);
    void confirmCopy(const QString &text);

    RetrievalModel m_model;
    QPointer<AppState> m_appState;
    HudPresenting *m_hud;
    bool m_keyMonitor = false;
    bool m_wasActive = false;
    std::unique_ptr<FloatingPanel> m_panel;
    // Refreshes the relative times at each minute while the panel is open.
    QTimer m_minuteTicker;
    QString m_captureShortcutText;
    std::unique_ptr<PasteBackend> m_paster;
    // The paste waiting for the keyboard to leave the panel; a new opening or copy cancels it.
    CancellationSource m_pasting;
};
