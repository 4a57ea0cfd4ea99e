#include "onboarding/OnboardingWindowController.h"

#include "components/Appearance.h"
#include "components/QmlModule.h"
#include "components/SymbolImageProvider.h"
#include "core/Logging.h"
#include "core/Settings.h"
#include "speech/TranscriptionService.h"

#include <QQmlComponent>
#include <QQmlEngine>

ORVANTA_KEEP_QML_MODULE(Orvanta_Onboarding)

OnboardingWindowController::OnboardingWindowController(std::shared_ptr<SettingsServices> services,
                                                       OnboardingModel::NoteSource notes, QObject *transcription,
                                                       QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_notes(std::move(notes))
    , m_transcription(transcription)
    , m_engine(engine)
{}

OnboardingWindowController::~OnboardingWindowController()
{
    // Going away with the guide open is not closing it: a window being destroyed hides itself,
    // and that must not complete onboarding (nor reach the half-destroyed window).
    if (QQuickWindow *window = m_window) {
        m_window = nullptr;
        disconnect(window, nullptr, this, nullptr);
        // The model is the window's child and goes with it.
        delete window;
    }
}

void OnboardingWindowController::show()
{
    if (!m_window) {
        auto *model = new OnboardingModel(m_services, m_notes);
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The shared engine has it already; an engine of its own (tests) needs the symbols too.
        if (!m_engine->imageProvider(QStringLiteral("symbol")))
            m_engine->addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
        QQmlComponent component(m_engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/Onboarding/qml/OnboardingView.qml")));
        QObject *root = component.createWithInitialProperties(
            {{QStringLiteral("guide"), QVariant::fromValue(model)},
             {QStringLiteral("transcription"), QVariant::fromValue(m_transcription)}});
        auto *window = qobject_cast<QQuickWindow *>(root);
        if (!window) {
            qCWarning(lcApp).noquote() << "Guide de démarrage impossible à créer :" << component.errorString();
            delete root;
            delete model;
            return;
        }
        Appearance::instance()->follow(window);
        model->setParent(window);
        window->setTitle(tr("Welcome to Orvanta"));
        window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        window->resize(700, 500);
        window->setMinimumSize(QSize(700, 500));
        window->setMaximumSize(QSize(700, 500));
        if (const QScreen *screen = window->screen())
            window->setPosition(screen->availableGeometry().center() - QPoint(350, 250));
        m_window = window;
        m_model = model;
        // The model step is done, and dictation possible, only once a model is ready.
        if (auto *service = qobject_cast<TranscriptionService *>(m_transcription)) {
            const auto follow = [model, service] {
                model->setModelReady(service->stateKind() == ModelState::Kind::Ready);
            };
            follow();
            connect(service, &TranscriptionService::stateChanged, model, follow);
        }
        // Done closes the window like its close button does.
        connect(model, &OnboardingModel::finishRequested, window, &QWindow::close);
        connect(window, &QWindow::visibleChanged, this, [this, window] {
            if (!window->isVisible() && window == m_window)
                windowClosed();
        });
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void OnboardingWindowController::windowClosed()
{
    Settings::setOnboardingCompleted(true);
    if (!m_services->hasModelPreparation())
        m_services->prepareModel(WhisperModel::current());
    // The next show() builds a fresh guide.
    QQuickWindow *window = m_window;
    m_window = nullptr;
    m_model = nullptr;
    if (window)
        window->deleteLater();
    Q_EMIT closed();
}

void OnboardingWindowController::notesChanged()
{
    // Notes are saved with the guide closed too; there is then no model to refresh.
    if (m_model)
        m_model->refreshTryIt();
}
