#include "tray/TrayController.h"

#include "components/Appearance.h"
#include "components/DownloadProgressText.h"
#include "components/FloatingPanel.h"
#include "components/QmlModule.h"
#include "components/ScreenUnderMouse.h"
#include "core/Logging.h"
#include "core/Settings.h"
#include "core/TimeFormat.h"
#include "platform/WindowActivation.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QQuickItem>
#include <QScreen>

#include <memory>

namespace {
// A removed shortcut still shows its default: the hint says which keys the action answers to.
QString shortcutText(const QString &name)
{
    QKeySequence seq = QKeySequence::fromString(Settings::shortcut(name), QKeySequence::PortableText);
    if (seq.isEmpty())
        seq = QKeySequence::fromString(Settings::defaultShortcut(name), QKeySequence::PortableText);
    return seq.toString(QKeySequence::NativeText);
}

// One line of a note for the row's second line: long texts are cut before layout.
QString oneLine(const QString &text)
{
    // Cutting first means the replacement walks at most 300 UTF-16 units, however long the note
    // is.
    QString s = text.left(300);
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace

ORVANTA_KEEP_QML_MODULE(Orvanta_Tray)

TrayController::TrayController(RetrievalNoteSource *source, AppState *appState, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_appState(appState)
    , m_captureShortcut(shortcutText(Settings::shortcutDictation))
    , m_openPanelShortcut(shortcutText(Settings::shortcutOpenPanel))
{
    if (source)
        connect(source, &RetrievalNoteSource::didSave, this, &TrayController::reload);
    if (appState)
        connect(appState, &AppState::isRecordingChanged, this, &TrayController::statusChanged);
    // Timers owned by the controller: destroying it ends every wait, nothing is left suspended.
    m_minuteTicker.setSingleShot(true);
    connect(&m_minuteTicker, &QTimer::timeout, this, [this] {
        refreshRelativeTimes();
        m_minuteTicker.start(TimeFormat::untilRelativeChange(m_recentNotes, m_now()));
    });
    reload();
}

TrayController::~TrayController()
{
    m_lifetime.cancel();
    // The window goes first: ~QWindow emits visibleChanged, whose handlers use this object's members.
    if (m_window) {
        disconnect(m_window.get(), nullptr, this, nullptr);
        m_window.reset();
    }
    stopMinuteTicker();
}

void TrayController::reload()
{
    // Without a source the list stays empty and the count keeps its initial value.
    if (!m_source)
        return;
    auto fetched = m_source->pendingNotes();
    if (!fetched) {
        // A failed read leaves the last good rows and count in place instead of emptying the list.
        qCWarning(lcPanel).noquote() << QStringLiteral("Lecture des notes impossible : %1").arg(fetched.error());
        return;
    }
    const QList<RetrievalNote> &all = fetched.value();
    const QList<RetrievalNote> recent = all.mid(0, recentLimit);
    const QVariantList rows = rowsFor(recent);
    // The count is compared as well, since a note beyond recentLimit changes it without touching
    // the rows. The rows are compared because their time text can move on while the notes stay
    // equal.
    const bool changed = recent != m_recentNotes || int(all.size()) != m_pendingCount || rows != m_recent;
    m_recentNotes = recent;
    m_pendingCount = int(all.size());
    // All three members are set before the signal, so a handler never sees new rows beside an old
    // count.
    m_recent = rows;
    if (changed)
        Q_EMIT notesChanged();
}

QVariantList TrayController::rowsFor(const QList<RetrievalNote> &notes) const
{
    // The clock is read once, so all rows are measured against the same moment.
    const QDateTime now = m_now();
    QVariantList rows;
    for (const RetrievalNote &n : notes) {
        rows.append(QVariantMap{
            {QStringLiteral("noteId"), n.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("title"), n.title},
            {QStringLiteral("line"), oneLine(n.displayText())},
            {QStringLiteral("relativeTime"), TimeFormat::relative(n.createdAt, now)},
        });
    }
    return rows;
}

// Rebuilds the rows from the notes already held, without reading the source. When no text has
// moved on, nothing is signalled and QML keeps its rows.
void TrayController::refreshRelativeTimes()
{
    QVariantList rows = rowsFor(m_recentNotes);
    if (rows == m_recent)
        return;
    m_recent = std::move(rows);
    Q_EMIT notesChanged();
}

void TrayController::stopMinuteTicker()
{
    m_minuteTicker.stop();
}

QString TrayController::statusText() const
{
    if (m_appState && m_appState->isRecording())
        return tr("Recording");
    switch (m_modelState) {
    case ModelState::Kind::Downloading:
        return tr("Downloading %1").arg(percentText(m_modelProgress));
    case ModelState::Kind::Failed:
        return tr("Model unavailable");
    case ModelState::Kind::Loading:
        return tr("Optimizing…");
    case ModelState::Kind::Ready:
        // Ready, and nothing it does needs the network.
        return tr("Ready · works offline");
    case ModelState::Kind::Idle:
        break;
    }
    return needsModel() ? tr("No speech model") : tr("Setting up");
}

TrayController::StatusTint TrayController::statusTint() const
{
    if (m_appState && m_appState->isRecording())
        return StatusTint::Red;
    switch (m_modelState) {
    case ModelState::Kind::Downloading:
    case ModelState::Kind::Loading:
        return StatusTint::Blue;
    case ModelState::Kind::Failed:
        return StatusTint::Orange;
    case ModelState::Kind::Ready:
        return StatusTint::Green;
    case ModelState::Kind::Idle:
        break;
    }
    return needsModel() ? StatusTint::Orange : StatusTint::Secondary;
}

QString TrayController::percentText(double fraction)
{
    return DownloadProgressText::percent(fraction);
}

void TrayController::setModelState(ModelState::Kind state)
{
    if (state == m_modelState)
        return;
    m_modelState = state;
    Q_EMIT statusChanged();
}

void TrayController::setModelProgress(double progress)
{
    // qFuzzyCompare is relative and next to useless at zero, so both sides are shifted by 1: 0
    // against 1e-13 then counts as equal.
    if (qFuzzyCompare(progress + 1, m_modelProgress + 1))
        return;
    m_modelProgress = progress;
    Q_EMIT statusChanged();
}

void TrayController::setPendingVersion(const QString &version)
{
    if (version == m_pendingVersion)
        return;
    m_pendingVersion = version;
    Q_EMIT pendingVersionChanged();
}

void TrayController::setDesktopBindings(QObject *bindings)
{
    if (bindings == m_desktopBindings)
        return;
    m_desktopBindings = bindings;
    Q_EMIT desktopBindingsChanged();
}

void TrayController::setTranscription(QObject *transcription)
{
    if (transcription == m_transcription)
        return;
    m_transcription = transcription;
    Q_EMIT transcriptionChanged();
}

void TrayController::setSelectedModel(const QString &rawValue)
{
    if (rawValue == m_selectedModel)
        return;
    m_selectedModel = rawValue;
    Q_EMIT statusChanged();
}

void TrayController::setSelectedModelInstalled(bool installed)
{
    if (installed == m_selectedModelInstalled)
        return;
    m_selectedModelInstalled = installed;
    Q_EMIT statusChanged();
}

bool TrayController::needsModel() const
{
    return m_modelState == ModelState::Kind::Failed ||
           (m_modelState == ModelState::Kind::Idle && !m_selectedModelInstalled);
}

// Shares its signal with the two shortcut texts, so a listener to shortcutsChanged has to expect
// any of the three.
void TrayController::setShortcutProblem(const QString &problem)
{
    if (problem == m_shortcutProblem)
        return;
    m_shortcutProblem = problem;
    Q_EMIT shortcutsChanged();
}

QString TrayController::storeProblem() const
{
    // The reason doubles as the flag: while it is empty there is no problem to show, whatever
    // m_storeDamaged holds.
    if (m_storeFailure.isEmpty())
        return {};
    if (m_storeDamaged)
        return tr("The note store is damaged (%1), so fenniks are not being saved. In a terminal, 'orvanta notes "
                  "check' says more and 'orvanta notes repair' writes a repaired copy beside it.")
            .arg(m_storeFailure);
    return tr("Fenniks are not being saved: %1. Orvanta keeps them and tries again.").arg(m_storeFailure);
}

void TrayController::setStoreFailure(const QString &reason, bool damaged)
{
    // Both parts count, since the same reason gives a different message once the store is known to
    // be damaged. An empty reason clears the problem.
    if (reason == m_storeFailure && damaged == m_storeDamaged)
        return;
    m_storeFailure = reason;
    m_storeDamaged = damaged;
    Q_EMIT storeProblemChanged();
}

void TrayController::setCaptureShortcutText(const QString &text)
{
    if (text == m_captureShortcut)
        return;
    m_captureShortcut = text;
    Q_EMIT shortcutsChanged();
}

void TrayController::setOpenPanelShortcutText(const QString &text)
{
    if (text == m_openPanelShortcut)
        return;
    m_openPanelShortcut = text;
    Q_EMIT shortcutsChanged();
}

void TrayController::copy(const QString &noteId)
{
    // QUuid accepts the form without braces that rowsFor() hands out. Only the recent notes are
    // searched, so any other id does nothing.
    const QUuid id(noteId);
    for (const RetrievalNote &n : m_recentNotes) {
        if (n.id != id)
            continue;
        // The clipboard gets the whole text, not the shortened line of the row.
        QGuiApplication::clipboard()->setText(n.displayText(), QClipboard::Clipboard);
        // A second click while the mark is up copies again but adds no duplicate and sends no
        // signal.
        if (!m_justCopied.contains(noteId)) {
            m_justCopied.append(noteId);
            Q_EMIT justCopiedChanged();
        }
        // Each click runs its own timer; the first to end clears the mark.
        QTimer::singleShot(copiedMarkDuration, this, [this, noteId] { clearCopiedMark(noteId); });
        return;
    }
}

void TrayController::clearCopiedMark(const QString &noteId)
{
    // A later timer for the same note finds the mark gone and stays silent.
    if (m_justCopied.removeAll(noteId) > 0)
        Q_EMIT justCopiedChanged();
}

FloatingPanel *TrayController::window()
{
    if (!m_window) {
        m_window = std::make_unique<FloatingPanel>(QRect(0, 0, windowWidth, 400), true);
        m_window->setTitle(QStringLiteral("Orvanta"));
        m_window->setContent(QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/Tray/TrayView.qml")),
                             {{QStringLiteral("tray"), QVariant::fromValue<QObject *>(this)}});
        if (QQuickItem *root = m_window->contentRoot())
            connect(root, &QQuickItem::implicitHeightChanged, this, &TrayController::fitWindowToContent);
        fitWindowToContent();
        m_dropDownFlags = m_window->flags();
        connect(Appearance::instance(), &Appearance::changed, this, &TrayController::applyWindowColor);
        applyWindowKind();
        connect(m_window.get(), &QWindow::activeChanged, this, [this] {
            if (m_window->isActive())
                m_wasActive = true;
            else if (m_wasActive && m_window->isVisible() && !m_trayMissing)
                hide(); // a click elsewhere closes it, as a drop-down does
        });
        connect(m_window.get(), &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                stopMinuteTicker();
        });
    }
    return m_window.get();
}

void TrayController::setTrayMissing(bool missing)
{
    if (missing == m_trayMissing)
        return;
    m_trayMissing = missing;
    if (!missing && isVisible())
        hide();
    applyWindowKind();
    Q_EMIT trayMissingChanged();
}

void TrayController::applyWindowKind()
{
    if (!m_window)
        return;
    const bool visible = m_window->isVisible();
    if (visible)
        m_window->hide(); // flags change only while unmapped
    m_window->setFlags(m_trayMissing ? Qt::Window : m_dropDownFlags);
    applyWindowColor();
    if (visible)
        m_window->show();
}

void TrayController::applyWindowColor()
{
    // A decorated window has no desktop behind its rounded glass: it gets the window colour.
    if (m_window)
        m_window->setColor(m_trayMissing ? Appearance::instance()->current().window : QColor(Qt::transparent));
}

void TrayController::fitWindowToContent()
{
    if (!m_window || !m_window->contentRoot())
        return;
    // Rounded up so that a fraction does not cut the last pixel row: 312.2 gives 313. An empty
    // layout still gets a height of 1.
    const int h = std::max(1, int(std::ceil(m_window->contentRoot()->implicitHeight())));
    m_window->setFixedSize(QSize(windowWidth, h));
    m_window->contentRoot()->setSize(QSizeF(windowWidth, h));
}

bool TrayController::isVisible() const
{
    return m_window && m_window->isVisible();
}

// Pure geometry. With 1920x1040 available from the origin, a 24x24 icon at (1850, 1044) and a
// 340x400 window, centring gives x = 1692, pulled back to 1574 to keep the margin. The icon lies
// in the lower half, so the window goes above it, at y = 638.
QPoint TrayController::placement(const QRect &icon, const QPoint &pointer, const QRect &available, QSize size)
{
    const int margin = 6;
    const int right = available.x() + available.width();
    const int bottom = available.y() + available.height();
    auto clampX = [&](int x) {
        // The inner max matters when the window is wider than the screen: std::clamp is undefined
        // if its upper bound is below the lower one. The left edge then wins.
        return std::clamp(x, available.x() + margin, std::max(available.x() + margin, right - size.width() - margin));
    };
    if (icon.isValid() && !icon.isEmpty()) {
        const int x = clampX(icon.x() + icon.width() / 2 - size.width() / 2);
        const bool below = icon.y() + icon.height() / 2 < available.y() + available.height() / 2;
        const int y = below ? icon.y() + icon.height() + margin : icon.y() - size.height() - margin;
        return {x, std::clamp(y, available.y(), std::max(available.y(), bottom - size.height()))};
    }
    // With no usable icon the window sits at the top of the screen, centred on the pointer; only
    // the pointer's x is used.
    return {clampX(pointer.x() - size.width() / 2), available.y() + margin};
}

void TrayController::show(const QRect &iconGeometry)
{
    FloatingPanel *w = window();
    reload();
    fitWindowToContent();
    if (m_trayMissing && m_placedAsWindow) {
        // Where the user left it.
    } else if (m_trayMissing) {
        m_placedAsWindow = true;
        if (QScreen *screen = screenUnderMouse()) {
            const QRect available = screen->availableGeometry();
            w->setScreen(screen);
            w->setPosition(available.center() - QPoint(w->width() / 2, w->height() / 2));
        }
    } else if (QScreen *screen =
                   iconGeometry.isValid() ? QGuiApplication::screenAt(iconGeometry.center()) : screenUnderMouse()) {
        w->setScreen(screen);
        w->setPosition(placement(iconGeometry, QCursor::pos(), screen->availableGeometry(), w->size()));
    } else if (QScreen *fallback = screenUnderMouse()) {
        w->setPosition(placement(QRect(), QCursor::pos(), fallback->availableGeometry(), w->size()));
    }
    m_wasActive = false;
    w->show();
    w->raise();
    WindowActivation::activate(w);
    // "8 sec. ago" must not go stale while the window stays open.
    m_minuteTicker.start(TimeFormat::untilRelativeChange(m_recentNotes, m_now()));
}

void TrayController::hide()
{
    stopMinuteTicker();
    // Cleared before the window is hidden, so the loss of focus that follows does not call hide()
    // again.
    m_wasActive = false;
    if (m_window && m_window->isVisible())
        m_window->hide();
}

void TrayController::toggle(const QRect &iconGeometry)
{
    if (isVisible())
        hide();
    else
        show(iconGeometry);
}

void TrayController::openNotes()
{
    // Closed before the signal, so a directly connected receiver runs with the drop-down already
    // gone. openSettings() and startUpdate() do the same.
    hide();
    Q_EMIT openNotesRequested();
}

void TrayController::openSettings()
{
    hide();
    Q_EMIT settingsRequested();
}

void TrayController::quit()
{
    Q_EMIT quitRequested();
}

void TrayController::startUpdate()
{
    hide();
    Q_EMIT updateRequested();
}

void TrayController::retryModel()
{
    // The window is left open, so the status text can be followed during the retry.
    Q_EMIT retryRequested();
}
