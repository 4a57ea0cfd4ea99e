#pragma once

#include "core/AppState.h"
#include "core/CancellationToken.h"
#include "core/ModelState.h"
#include "retrieval/RetrievalNoteSource.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class FloatingPanel;

// The window that drops down from the tray icon: model status, capture hint, language lock,
// the five newest waiting notes (one click copies one), and the way to the panel, settings
// and quitting. The shell binds the speech model's state, the update state and the actions.
class TrayController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(QVariantList recentNotes READ recentNotes NOTIFY notesChanged FINAL)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY notesChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged FINAL)
    // The status chip's colour; the view picks the shade of the scheme.
    Q_PROPERTY(StatusTint statusTint READ statusTint NOTIFY statusChanged FINAL)
    // The speech model's state, as the transcription service reports it.
    Q_PROPERTY(ModelState::Kind modelState READ modelState WRITE setModelState NOTIFY statusChanged FINAL)
    Q_PROPERTY(double modelProgress READ modelProgress WRITE setModelProgress NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString pendingVersion READ pendingVersion WRITE setPendingVersion NOTIFY pendingVersionChanged FINAL)
    Q_PROPERTY(
        QString captureShortcutText READ captureShortcutText WRITE setCaptureShortcutText NOTIFY shortcutsChanged FINAL)
    Q_PROPERTY(QString openPanelShortcutText READ openPanelShortcutText WRITE setOpenPanelShortcutText NOTIFY
                   shortcutsChanged FINAL)
    // Why a global shortcut cannot work (taken by another program, no backend); empty when fine.
    Q_PROPERTY(QString shortcutProblem READ shortcutProblem WRITE setShortcutProblem NOTIFY shortcutsChanged FINAL)
    // Said while notes cannot be written to disk ("Fenniks are not being saved: …"); empty when fine.
    Q_PROPERTY(QString storeProblem READ storeProblem NOTIFY storeProblemChanged FINAL)
    Q_PROPERTY(QStringList justCopied READ justCopied NOTIFY justCopiedChanged FINAL)
    // The desktop's own keys for Orvanta where it has no global shortcuts (DesktopBindings), or null.
    Q_PROPERTY(
        QObject *desktopBindings READ desktopBindings WRITE setDesktopBindings NOTIFY desktopBindingsChanged FINAL)
    // The transcription service, for the model's download progress and import (null in tests).
    Q_PROPERTY(QObject *transcription READ transcription WRITE setTranscription NOTIFY transcriptionChanged FINAL)
    // The chosen model and whether it is installed ("Load model" rather than "Download model").
    Q_PROPERTY(QString selectedModel READ selectedModel WRITE setSelectedModel NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool selectedModelInstalled READ selectedModelInstalled WRITE setSelectedModelInstalled NOTIFY
                   statusChanged FINAL)
    // No model is ready and none is on its way: dictation cannot work until one is downloaded or
    // imported, and the window says so.
    Q_PROPERTY(bool needsModel READ needsModel NOTIFY statusChanged FINAL)
    // The desktop shows no tray icons: the window is an ordinary one that stays open, and says
    // how to get the tray.
    Q_PROPERTY(bool trayMissing READ trayMissing NOTIFY trayMissingChanged FINAL)

public:
    enum class StatusTint { Secondary, Red, Blue, Orange, Green };
    Q_ENUM(StatusTint)

    static constexpr int recentLimit = 5;
    static constexpr std::chrono::milliseconds copiedMarkDuration{1200};
    static constexpr int windowWidth = 340;

    TrayController(RetrievalNoteSource *source, AppState *appState, QObject *parent = nullptr);
    ~TrayController() override;

    QVariantList recentNotes() const { return m_recent; }
    int pendingCount() const { return m_pendingCount; }
    QString statusText() const;
    StatusTint statusTint() const;
    ModelState::Kind modelState() const { return m_modelState; }
    void setModelState(ModelState::Kind state);
    double modelProgress() const { return m_modelProgress; }
    void setModelProgress(double progress);
    QString pendingVersion() const { return m_pendingVersion; }
    void setPendingVersion(const QString &version);
    QString captureShortcutText() const { return m_captureShortcut; }
    void setCaptureShortcutText(const QString &text);
    QString openPanelShortcutText() const { return m_openPanelShortcut; }
    void setOpenPanelShortcutText(const QString &text);
    QString shortcutProblem() const { return m_shortcutProblem; }
    void setShortcutProblem(const QString &problem);
    QString storeProblem() const;
    // Why the last save of the notes failed; empty once one worked again. damaged: the store
    // file itself is damaged, and the text says what the user can do.
    void setStoreFailure(const QString &reason, bool damaged = false);
    QStringList justCopied() const { return m_justCopied; }
    QObject *desktopBindings() const { return m_desktopBindings; }
    void setDesktopBindings(QObject *bindings);
    QObject *transcription() const { return m_transcription; }
    void setTranscription(QObject *transcription);
    QString selectedModel() const { return m_selectedModel; }
    void setSelectedModel(const QString &rawValue);
    bool selectedModelInstalled() const { return m_selectedModelInstalled; }
    void setSelectedModelInstalled(bool installed);
    bool needsModel() const;
    bool trayMissing() const { return m_trayMissing; }
    // Without a tray the window is an ordinary, decorated one that a click elsewhere does not
    // close; with one again, it drops down from the icon (and an open ordinary window goes, the
    // icon now stands for it).
    void setTrayMissing(bool missing);
    // The clock behind relative times; tests pin it.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    // Whether the relative times are being refreshed each minute (only while the window is open).
    bool isRefreshingTimes() const { return m_minuteTicker.isActive(); }

    // The window, built on first use.
    FloatingPanel *window();
    bool isVisible() const;
    // Where the window goes: under (or above) the icon when its geometry is known, else near
    // the pointer at the top of the available area.
    static QPoint placement(const QRect &icon, const QPoint &pointer, const QRect &available, QSize size);
    // A fraction as a whole percentage of the current locale ("42 %" in French).
    static QString percentText(double fraction);

public Q_SLOTS:
    void toggle(const QRect &iconGeometry = QRect());
    void show(const QRect &iconGeometry = QRect());
    void hide();
    void reload();
    // Re-renders the rows' relative times ("5 min ago"); notifies only when one changed.
    void refreshRelativeTimes();
    // Copies a note's text and marks its row "Copied" for 1.2 s; the window stays open.
    void copy(const QString &noteId);
    void openNotes();
    void openSettings();
    void quit();
    void startUpdate();
    void retryModel();

Q_SIGNALS:
    void notesChanged();
    void statusChanged();
    void pendingVersionChanged();
    void shortcutsChanged();
    void storeProblemChanged();
    void justCopiedChanged();
    void desktopBindingsChanged();
    void transcriptionChanged();
    void trayMissingChanged();
    // What the shell connects: the retrieval panel, the settings window, quitting, the update
    // check and preparing the speech model again.
    void openNotesRequested();
    void settingsRequested();
    void quitRequested();
    void updateRequested();
    void retryRequested();

private:
    void clearCopiedMark(const QString &noteId);
    void fitWindowToContent();
    void applyWindowKind();
    void applyWindowColor();
    void stopMinuteTicker();
    QVariantList rowsFor(const QList<RetrievalNote> &notes) const;

    bool m_trayMissing = false;
    // The ordinary window is placed once; after that it stays where the user put it.
    bool m_placedAsWindow = false;
    Qt::WindowFlags m_dropDownFlags;
    QPointer<RetrievalNoteSource> m_source;
    QPointer<AppState> m_appState;
    QVariantList m_recent;
    QList<RetrievalNote> m_recentNotes;
    int m_pendingCount = 0;
    ModelState::Kind m_modelState = ModelState::Kind::Idle;
    double m_modelProgress = 0;
    QString m_pendingVersion;
    QString m_captureShortcut;
    QString m_openPanelShortcut;
    QString m_shortcutProblem;
    QString m_storeFailure;
    bool m_storeDamaged = false;
    QStringList m_justCopied;
    QPointer<QObject> m_desktopBindings;
    QPointer<QObject> m_transcription;
    QString m_selectedModel;
    bool m_selectedModelInstalled = false;
    std::unique_ptr<FloatingPanel> m_window;
    bool m_wasActive = false;
    // Re-armed for the next minute boundary each time it fires; runs only while the window is open.
    QTimer m_minuteTicker;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
    CancellationSource m_lifetime;
};
