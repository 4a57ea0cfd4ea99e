#include "retrieval/RetrievalPanelController.h"

#include "components/FloatingPanel.h"
#include "components/QmlModule.h"
#include "components/ScreenUnderMouse.h"
#include "core/Logging.h"
#include "core/Settings.h"
#include "core/TimeFormat.h"
#include "core/Trace.h"
#include "platform/PasteBackend.h"
#include "platform/PasteBackendLoader.h"
#include "platform/WindowActivation.h"

#include <QClipboard>
#include <QCoroTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QQuickItem>
#include <QScreen>

ORVANTA_KEEP_QML_MODULE(Orvanta_Retrieval)

namespace {
QString defaultCaptureShortcut()
{
    QKeySequence seq =
        QKeySequence::fromString(Settings::shortcut(Settings::shortcutDictation), QKeySequence::PortableText);
    if (seq.isEmpty())
        seq = QKeySequence::fromString(Settings::defaultShortcut(Settings::shortcutDictation),
                                       QKeySequence::PortableText);
    return seq.toString(QKeySequence::NativeText);
}

// The character a key typed, ignoring modifiers: Ctrl turns letters into control codes,
// which are mapped back, so the rule follows the keyboard layout, not the key position.
QString typedCharacter(const QKeyEvent *event)
{
    const QString text = event->text();
    // Control codes 1 to 26 stand for a to z: Ctrl+C arrives as 3, and 'a' + 3 - 1 is 'c'.
    if (text.size() == 1 && text.at(0).unicode() >= 1 && text.at(0).unicode() <= 26)
        return QString(QChar(u'a' + text.at(0).unicode() - 1));
    if (!text.isEmpty() && text.at(0).isPrint())
        return text.toLower();
    // Reached when the event carries no printable text; the key code then decides, for Latin
    // letters alone.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return QString(QChar(u'a' + (event->key() - Qt::Key_A)));
    return QString();
}
} // namespace

RetrievalPanelController::RetrievalPanelController(RetrievalNoteSource *source, AppState *appState, HudPresenting *hud,
                                                   QObject *parent)
    : QObject(parent)
    , m_model(source)
    , m_appState(appState)
    , m_hud(hud)
    , m_captureShortcutText(defaultCaptureShortcut())
{
    // A timer the controller owns rather than a sleeping coroutine: hiding or destroying the
    // panel ends it at once instead of leaving a wait of up to a minute behind. It fires each
    // time a row's relative time changes: every second while a row counts seconds.
    m_minuteTicker.setSingleShot(true);
    // Each shot sets the next from the current time, so a late one does not push back those that
    // follow.
    connect(&m_minuteTicker, &QTimer::timeout, this, [this] {
        m_model.refreshRelativeTimes();
        startMinuteTicker();
    });
}

RetrievalPanelController::~RetrievalPanelController()
{
    // The panel goes first, while everything its signals and its view reach is still alive.
    if (m_panel) {
        // Filter and connections are cut first, so that closing the window cannot call back into
        // hide. Left to member destruction, the panel would outlive the timer and the shortcut
        // text, which are declared after it.
        m_panel->removeEventFilter(this);
        disconnect(m_panel.get(), nullptr, this, nullptr);
        m_panel.reset();
    }
}

void RetrievalPanelController::setCaptureShortcutText(const QString &text)
{
    if (text == m_captureShortcutText)
        return;
    m_captureShortcutText = text;
    Q_EMIT captureShortcutTextChanged();
}

FloatingPanel *RetrievalPanelController::panel()
{
    if (!m_panel) {
        m_panel = std::make_unique<FloatingPanel>(QRect(QPoint(0, 0), panelSize), true);
        m_panel->setTitle(QStringLiteral("Orvanta"));
        m_panel->setContent(QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/Retrieval/RetrievalView.qml")),
                            {{QStringLiteral("notes"), QVariant::fromValue<QObject *>(&m_model)},
                             {QStringLiteral("panel"), QVariant::fromValue<QObject *>(this)}});
        connect(m_panel.get(), &QWindow::activeChanged, this, [this] {
            if (m_panel->isActive()) {
                qCDebug(lcPanel) << "Panneau au clavier";
                Trace::event("panel.keyboard");
                m_wasActive = true;
            } else if (m_wasActive && m_panel->isVisible())
                hide(); // another window took the keyboard
        });
    }
    return m_panel.get();
}

void RetrievalPanelController::preload()
{
    // Creates the native window without showing it.
    panel()->create();
    // Reading and folding the notes now leaves the opening only the changes since.
    if (!m_panel->isVisible())
        m_model.reload();
}

bool RetrievalPanelController::isVisible() const
{
    return m_panel && m_panel->isVisible();
}

// An available area of 1920 by 1080 at the origin puts the 720 wide panel at x = 960 - 360 = 600
// and y = 216. Adding left and top keeps this right for screens that do not start at zero.
QPoint RetrievalPanelController::placement(const QRect &available)
{
    return {available.left() + available.width() / 2 - panelSize.width() / 2,
            available.top() + int(0.2 * available.height())};
}

void RetrievalPanelController::setPasteBackend(std::unique_ptr<PasteBackend> backend)
{
    m_paster = std::move(backend);
}

void RetrievalPanelController::show()
{
    // A paste still waiting would land in the panel itself.
    m_pasting.cancel();
    FloatingPanel *window = panel();
    if (window->isVisible())
        return;
    m_model.prepareForOpen();
    if (QScreen *screen = screenUnderMouse()) {
        window->setScreen(screen);
        window->setPosition(placement(screen->availableGeometry()));
    }
    m_wasActive = false;
    window->show();
    window->raise();
    WindowActivation::activate(window);
    // Hidden while it had the keyboard, Qt may still count it the focus window (XWayland sends
    // no focus-out to an unmapped window): then no activation change will come for this opening.
    if (window->isActive() && !m_wasActive) {
        qCDebug(lcPanel) << "Panneau au clavier";
        Trace::event("panel.keyboard");
        m_wasActive = true;
    }
    installKeyMonitor();
    startMinuteTicker();
    qCDebug(lcPanel).noquote() << QStringLiteral("Panneau ouvert (%1 note(s))").arg(m_model.pendingCount());
    Trace::event("panel.opened", {{QStringLiteral("pending"), m_model.pendingCount()}});
}

void RetrievalPanelController::hide()
{
    // Works when the panel was never built or is already hidden, since each step tolerates being
    // repeated.
    removeKeyMonitor();
    m_minuteTicker.stop();
    m_model.setVisible(false);
    // Cleared before the window hides, so the loss of activation that follows does not call hide a
    // second time.
    m_wasActive = false;
    if (m_panel && m_panel->isVisible())
        m_panel->hide();
}

void RetrievalPanelController::toggle()
{
    if (isVisible())
        hide();
    else
        show();
}

void RetrievalPanelController::use(const RetrievalNote &note)
{
    // Before hiding: a Wayland compositor stops serving a clipboard owner that is not shown.
    QGuiApplication::clipboard()->setText(note.displayText(), QClipboard::Clipboard);
    hide();
    confirmCopy(tr("Copied. The fennik stays in your list"));
    m_pasting.cancel();
    m_pasting = CancellationSource();
    if (Settings::pasteAfterCopying())
        pasteOnceTheFocusLeft(m_pasting.token());
}

void RetrievalPanelController::confirmCopy(const QString &text)
{
    if (m_hud && !(m_appState && m_appState->isRecording()))
        m_hud->show(HUDContent::message(QStringLiteral("doc.on.clipboard"), text), std::chrono::seconds(2));
}

QCoro::Task<> RetrievalPanelController::pasteOnceTheFocusLeft(CancellationToken token)
{
    using namespace std::chrono_literals;
    QPointer<RetrievalPanelController> self(this);
    // The keystroke goes to whichever window has the keyboard: wait until the window manager
    // gave it back to the one the panel was opened over (a second at most).
    for (int waited = 0; waited < 50 && QGuiApplication::focusWindow(); ++waited) {
        co_await QCoro::sleepFor(20ms);
        if (!self || token.isCancelled())
            co_return;
    }
    co_await QCoro::sleepFor(60ms);
    if (!self || token.isCancelled())
        co_return;
    if (!m_paster)
        m_paster = PasteBackendLoader::load();
    QPointer<PasteBackend> paster(m_paster.get());
    const PasteBackend::Outcome outcome = co_await paster->paste();
    if (!self || !paster || token.isCancelled())
        co_return;
    const bool pasted = outcome == PasteBackend::Outcome::Pasted;
    if (pasted)
        qCDebug(lcPanel) << "Note collée dans la fenêtre au clavier";
    else
        confirmCopy(tr("Copied, but not pasted: this desktop lets no application type into another. The fennik is "
                       "on the clipboard."));
    Q_EMIT pasteFinished(pasted);
}

void RetrievalPanelController::useNote(const QString &noteId)
{
    const QUuid id(noteId);
    // Walks a copy of the rows, so the note passed to use stays valid while the panel closes. An
    // id that is no longer listed does nothing.
    for (const RetrievalNote &n : m_model.filteredNotes()) {
        if (n.id == id) {
            use(n);
            return;
        }
    }
}

void RetrievalPanelController::installKeyMonitor()
{
    // The flag keeps install and remove paired. The panel must exist by now, which show ensures.
    if (m_keyMonitor)
        return;
    m_panel->installEventFilter(this);
    m_keyMonitor = true;
}

void RetrievalPanelController::removeKeyMonitor()
{
    if (!m_keyMonitor)
        return;
    if (m_panel)
        m_panel->removeEventFilter(this);
    m_keyMonitor = false;
}

void RetrievalPanelController::startMinuteTicker()
{
    m_minuteTicker.start(m_model.untilRelativeTimesChange());
}

bool RetrievalPanelController::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the window itself, so these keys are seen before any item in the view,
    // such as a focused text field.
    if (watched == m_panel.get() && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

// Returning true consumes the key, false lets it travel on to the view.
bool RetrievalPanelController::handleKey(QKeyEvent *event)
{
    // Arrows on the number pad carry the keypad modifier and would otherwise fail the exact
    // comparisons below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const int key = event->key();
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Down:
            m_model.moveSelection(1);
            return true;
        case Qt::Key_Up:
            m_model.moveSelection(-1);
            return true;
        case Qt::Key_Escape:
            // The first Escape clears a search, the next one closes the panel.
            if (!m_model.query().isEmpty())
                m_model.setQuery(QString());
            else
                hide();
            return true;
        default:
            return false;
        }
    }
    // An exact match: Ctrl+Shift+C is not taken here. With an empty list there is no selected
    // note, and both shortcuts go on to the view.
    if (mods == Qt::ControlModifier) {
        if (key == Qt::Key_Backspace) {
            if (const auto note = m_model.selectedNote()) {
                m_model.deleteNote(*note);
                return true;
            }
            return false;
        }
        if (typedCharacter(event) == QLatin1String("c")) {
            if (const auto note = m_model.selectedNote()) {
                use(*note);
                return true;
            }
            return false;
        }
    }
    return false;
}
