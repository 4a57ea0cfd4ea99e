#include "LoopbackHttpServer.h"
#include "QuickItems.h"
#include "components/DownloadProgressText.h"
#include "core/ModelState.h"
#include "core/Settings.h"
#include "formatting/FormattingModelInstall.h"
#include "formatting/LocalModelServer.h"
#include "onboarding/OnboardingWindowController.h"
#include "speech/TranscriptionService.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

// The guide's state and its window's closing, with the real settings file; when a display is
// there (DISPLAY tests), the guide is also clicked through from Welcome to Done.
class OnboardingTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<SettingsServices> m_services;
    QList<QString> m_prepared;
    bool m_hasPreparation = false;
    MicrophonePermission::Access m_access = MicrophonePermission::Access::Denied;
    std::vector<std::pair<QDateTime, OnboardingModel::Note>> m_notes;

    // Gives the newest note at or after the given time, or nothing. The returned function reads
    // m_notes through this when it is called, so notes added later are seen without building a new
    // model.
    OnboardingModel::NoteSource noteSource()
    {
        return [this](const QDateTime &since) -> std::optional<OnboardingModel::Note> {
            std::optional<OnboardingModel::Note> newest;
            QDateTime newestAt;
            for (const auto &[at, note] : m_notes)
                if (at >= since && (!newest || at > newestAt)) {
                    newest = note;
                    newestAt = at;
                }
            return newest;
        };
    }

    static QQuickItem *item(QQuickWindow *window, const QString &name)
    {
        return QuickItems::find(window->contentItem(), name);
    }
    static void click(QQuickWindow *window, const QString &name)
    {
        QVERIFY2(QuickItems::click(window->contentItem(), name), qPrintable(name));
    }

private Q_SLOTS:
    void init()
    {
        Settings::open()->clear();
        m_prepared.clear();
        m_hasPreparation = false;
        m_notes.clear();
        m_access = MicrophonePermission::Access::Denied;
        m_services = std::make_shared<SettingsServices>();
        m_services->hasModelPreparation = [this] { return m_hasPreparation; };
        m_services->prepareModel = [this](WhisperModel m) {
            m_prepared << m.rawValue();
            m_hasPreparation = true;
        };
        m_services->microphoneAccess = [this] { return m_access; };
    }

    void sidebarJumpMarksOnlyVisitedSteps()
    {
        OnboardingModel model(m_services, noteSource());
        QCOMPARE(model.visited(), QList<int>{OnboardingModel::Welcome});
        model.setStep(OnboardingModel::TryIt);
        QCOMPARE(model.visited(), (QList<int>{OnboardingModel::Welcome, OnboardingModel::TryIt}));
        QVERIFY(!model.isVisited(OnboardingModel::Permissions));
        QCOMPARE(model.primaryTitle(), QStringLiteral("Done"));
        model.back();
        QCOMPARE(model.step(), int(OnboardingModel::Model));
        QCOMPARE(model.primaryTitle(), QStringLiteral("Continue"));
        model.setStep(99);
        QCOMPARE(model.step(), int(OnboardingModel::Model));
    }

    void tryItCountsOnlyNotesSinceEntering()
    {
        OnboardingModel model(m_services, noteSource());
        m_notes.push_back({QDateTime::currentDateTimeUtc().addSecs(-5),
                           {QStringLiteral("pending"), QStringLiteral("Before"), QStringLiteral("early")}});
        model.setStep(OnboardingModel::TryIt);
        QCOMPARE(model.tryItState(), OnboardingModel::TryItState::Waiting);

        const QDateTime entered = model.testStartedAt();
        m_notes.push_back({entered, {QStringLiteral("processing"), QStringLiteral("Transcribing…"), {}}});
        model.refreshTryIt();
        QCOMPARE(model.tryItState(), OnboardingModel::TryItState::Processing);
        QCOMPARE(model.tryItTitle(), QStringLiteral("Transcribing…"));

        m_notes.back().second = {QStringLiteral("pending"), QStringLiteral("Groceries"),
                                 QStringLiteral("Milk and eggs")};
        model.refreshTryIt();
        QCOMPARE(model.tryItState(), OnboardingModel::TryItState::Saved);
        QCOMPARE(model.tryItText(), QStringLiteral("Milk and eggs"));

        m_notes.back().second.status = QStringLiteral("failed");
        model.refreshTryIt();
        QCOMPARE(model.tryItState(), OnboardingModel::TryItState::Failed);

        // Leaving and coming back resets the time: the earlier try no longer counts.
        model.setStep(OnboardingModel::Languages);
        QTest::qWait(5);
        model.setStep(OnboardingModel::TryIt);
        QVERIFY(model.testStartedAt() > entered);
        QCOMPARE(model.tryItState(), OnboardingModel::TryItState::Waiting);
    }

    // Before any download the choice can still change freely, so it is written to the settings and
    // nothing is fetched yet.
    void pickingSmallBeforeDownloadOnlyStoresIt()
    {
        OnboardingModel model(m_services, noteSource());
        const QString small = WhisperModel(WhisperModel::Case::small).rawValue();
        model.setSelectedModel(small);
        QCOMPARE(Settings::value(SettingsKey::whisperModel).toString(), small);
        QVERIFY(m_prepared.isEmpty());

        m_hasPreparation = true; // a download runs: a new pick is prepared at once
        model.setSelectedModel(WhisperModel(WhisperModel::Case::largeV3Turbo).rawValue());
        QCOMPARE(m_prepared, QList<QString>{WhisperModel(WhisperModel::Case::largeV3Turbo).rawValue()});
    }

    // An invalid variant leaves the setting unwritten, while an empty string is written as a
    // cleared shortcut. Both must show the default keys, because the step needs something to hold.
    void tryItSubtitle_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("default") << QVariant() << "Hold Ctrl+Alt+S, say something, then let go.";
        QTest::newRow("changed") << QVariant(QStringLiteral("Meta+F9")) << "Hold Meta+F9, say something, then let go.";
        QTest::newRow("cleared") << QVariant(QString()) << "Hold Ctrl+Alt+S, say something, then let go.";
    }
    void tryItSubtitle()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, subtitle);
        // An empty string is still a valid variant, so the "cleared" row does write to the
        // settings.
        if (stored.isValid())
            Settings::setValue(SettingsKey::shortcutDictation, stored);
        OnboardingModel model(m_services, noteSource());
        QCOMPARE(model.tryItSubtitle(), subtitle);
    }

    void microphoneRowFollowsAccess()
    {
        OnboardingModel model(m_services, noteSource());
        model.setStep(OnboardingModel::Permissions);
        QCOMPARE(model.microphoneAccess(), MicrophonePermission::Access::Denied);
        m_access = MicrophonePermission::Access::Authorized; // allowed in the system's settings
        QSignalSpy changed(&model, &OnboardingModel::microphoneAccessChanged);
        model.refreshMicrophoneAccess(); // what redrawing (or the minute timer) does
        QCOMPARE(model.microphoneAccess(), MicrophonePermission::Access::Authorized);
        QCOMPARE(changed.count(), 1);
    }

    void closing_data()
    {
        QTest::addColumn<bool>("byDone");
        QTest::addColumn<bool>("alreadyPreparing");
        QTest::newRow("close button on the first step") << false << false;
        QTest::newRow("Done") << true << false;
        QTest::newRow("Done while a download runs") << true << true;
    }
    void closing()
    {
        QFETCH(bool, byDone);
        QFETCH(bool, alreadyPreparing);
        m_hasPreparation = alreadyPreparing;
        Settings::setValue(SettingsKey::whisperModel, WhisperModel(WhisperModel::Case::small).rawValue());
        QQmlEngine engine;
        OnboardingWindowController controller(m_services, noteSource(), nullptr, &engine);
        controller.show();
        QVERIFY(controller.window());
        QCOMPARE(controller.window()->size(), QSize(700, 500));
        QCOMPARE(controller.window()->title(), QStringLiteral("Welcome to Orvanta"));
        QVERIFY(!Settings::onboardingCompleted());

        QSignalSpy closed(&controller, &OnboardingWindowController::closed);
        if (byDone) {
            controller.model()->setStep(OnboardingModel::TryIt);
            controller.model()->primary();
        } else {
            controller.window()->close();
        }
        QCOMPARE(closed.count(), 1);
        QVERIFY(Settings::onboardingCompleted());
        QCOMPARE(m_prepared, alreadyPreparing ? QList<QString>{}
                                              : QList<QString>{WhisperModel(WhisperModel::Case::small).rawValue()});
        QVERIFY(!controller.window());

        // A fresh guide starts at Welcome again.
        controller.show();
        QCOMPARE(controller.model()->step(), int(OnboardingModel::Welcome));
    }

    // Quitting with the guide open: it shows again at the next start.
    void destroyedWhileOpenIsNotClosing()
    {
        // Declared before the controller, so the engine outlives the window that was made with it.
        QQmlEngine engine;
        auto controller = std::make_unique<OnboardingWindowController>(m_services, noteSource(), nullptr, &engine);
        controller->show();
        QVERIFY(controller->window());
        QVERIFY(controller->window()->isVisible());
        QSignalSpy closed(controller.get(), &OnboardingWindowController::closed);
        // Destroys the controller with its window still visible, as quitting does.
        controller.reset();
        QCOMPARE(closed.count(), 0);
        QVERIFY(!Settings::onboardingCompleted());
        QVERIFY(m_prepared.isEmpty());
    }

    void showKeepsTheStep()
    {
        QQmlEngine engine;
        OnboardingWindowController controller(m_services, noteSource(), nullptr, &engine);
        controller.show();
        controller.model()->setStep(OnboardingModel::Languages);
        QQuickWindow *first = controller.window();
        controller.show();
        QCOMPARE(controller.window(), first);
        QCOMPARE(controller.model()->step(), int(OnboardingModel::Languages));
    }

    void clickedThroughFromWelcomeToDone()
    {
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("needs the X server of scripts/test");
        Settings::setValue(SettingsKey::spokenLanguages, QStringLiteral("en"));
        QQmlEngine engine;
        OnboardingWindowController controller(m_services, noteSource(), nullptr, &engine);
        controller.show();
        QQuickWindow *window = controller.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        OnboardingModel *model = controller.model();

        click(window, QStringLiteral("primary")); // Get started
        QCOMPARE(model->step(), int(OnboardingModel::Permissions));
        QTRY_VERIFY(item(window, QStringLiteral("microphoneOpenSettings")) &&
                    item(window, QStringLiteral("microphoneOpenSettings"))->isVisible());
        click(window, QStringLiteral("primary"));
        QCOMPARE(model->step(), int(OnboardingModel::Languages));
        QTRY_VERIFY(item(window, QStringLiteral("chip-fr")));
        click(window, QStringLiteral("chip-fr"));
        QCOMPARE(Settings::value(SettingsKey::spokenLanguages).toString(), QStringLiteral("en,fr"));
        click(window, QStringLiteral("primary"));
        QCOMPARE(model->step(), int(OnboardingModel::Model));
        const QString small = WhisperModel(WhisperModel::Case::small).rawValue();
        QTRY_VERIFY(item(window, QStringLiteral("modelCard-") + small));
        click(window, QStringLiteral("modelCard-") + small);
        QCOMPARE(WhisperModel::current().rawValue(), small);
        QVERIFY(m_prepared.isEmpty());
        click(window, QStringLiteral("primary"));
        QCOMPARE(model->step(), int(OnboardingModel::TryIt));
        QCOMPARE(model->visited().size(), 5);

        m_notes.push_back({QDateTime::currentDateTimeUtc().addSecs(1),
                           {QStringLiteral("pending"), QStringLiteral("Hello"), QStringLiteral("Hello world")}});
        controller.notesChanged();
        QCOMPARE(model->tryItState(), OnboardingModel::TryItState::Saved);

        QSignalSpy closed(&controller, &OnboardingWindowController::closed);
        click(window, QStringLiteral("primary")); // Done
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(Settings::onboardingCompleted());
        QCOMPARE(m_prepared, QList<QString>{small});
    }
    // The permission step offers what fits the access: Allow before it was asked, the system's
    // settings once refused, only a mark once allowed.
    void permissionStepShowsWhatFitsTheAccess_data()
    {
        QTest::addColumn<MicrophonePermission::Access>("access");
        QTest::addColumn<QString>("shown");
        using Access = MicrophonePermission::Access;
        QTest::newRow("not asked") << Access::NotDetermined << "microphoneAllow";
        QTest::newRow("allowed") << Access::Authorized << "microphoneAllowed";
        QTest::newRow("denied") << Access::Denied << "microphoneOpenSettings";
        QTest::newRow("restricted") << Access::Restricted << "microphoneOpenSettings";
    }
    void permissionStepShowsWhatFitsTheAccess()
    {
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("needs the X server of scripts/test");
        QFETCH(MicrophonePermission::Access, access);
        QFETCH(QString, shown);
        m_access = access;
        QQmlEngine engine;
        OnboardingWindowController controller(m_services, noteSource(), nullptr, &engine);
        controller.show();
        QQuickWindow *window = controller.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        controller.model()->setStep(OnboardingModel::Permissions);
        QTRY_VERIFY(item(window, shown));
        for (const char *other : {"microphoneAllow", "microphoneAllowed", "microphoneOpenSettings"}) {
            if (shown != QLatin1String(other))
                QVERIFY2(!item(window, QLatin1String(other)), other);
        }
    }

    // The try-it step shows the state of the newest note since it was entered, one row at a time.
    void tryItShowsTheNotesState_data()
    {
        QTest::addColumn<QString>("status"); // empty: no note yet
        QTest::addColumn<QString>("shown");
        QTest::newRow("no note") << QString() << "tryItWaiting";
        QTest::newRow("processing") << "processing"
                                    << "tryItProcessing";
        QTest::newRow("saved") << "pending"
                               << "tryItSaved";
        QTest::newRow("failed") << "failed"
                                << "tryItFailed";
    }
    void tryItShowsTheNotesState()
    {
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("needs the X server of scripts/test");
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QQmlEngine engine;
        OnboardingWindowController controller(m_services, noteSource(), nullptr, &engine);
        controller.show();
        QQuickWindow *window = controller.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        controller.model()->setModelReady(true); // else the step says a model is needed instead
        controller.model()->setStep(OnboardingModel::TryIt);
        if (!status.isEmpty()) {
            m_notes.push_back({QDateTime::currentDateTimeUtc().addSecs(1),
                               {status, QStringLiteral("Hello"), QStringLiteral("Hello world")}});
            controller.notesChanged();
        }
        QTRY_VERIFY(item(window, shown));
        for (const char *other : {"tryItWaiting", "tryItProcessing", "tryItSaved", "tryItFailed"}) {
            if (shown != QLatin1String(other))
                QVERIFY2(!item(window, QLatin1String(other)), other);
        }
    }

    // A visited model step is ticked only once a model is ready.
    void modelStepTickedOnlyWithAReadyModel()
    {
        OnboardingModel model(m_services, noteSource());
        using Mark = OnboardingModel::StepMark;
        model.setStep(OnboardingModel::Model);
        model.setStep(OnboardingModel::TryIt);
        QCOMPARE(model.marks().at(OnboardingModel::Welcome), int(Mark::Done));
        QCOMPARE(model.marks().at(OnboardingModel::Model), int(Mark::NotDone));
        QCOMPARE(model.marks().at(OnboardingModel::TryIt), int(Mark::Current));
        QSignalSpy marks(&model, &OnboardingModel::marksChanged);
        model.setModelReady(true);
        model.setModelReady(true);
        QCOMPARE(marks.count(), 1);
        QCOMPARE(model.marks().at(OnboardingModel::Model), int(Mark::Done));
        // Not visited: no tick, ready model or not.
        QCOMPARE(model.marks().at(OnboardingModel::Permissions), int(Mark::NotDone));
        model.setModelReady(false); // the model failed later
        QCOMPARE(model.marks().at(OnboardingModel::Model), int(Mark::NotDone));
    }

    // Going on without a model: the last step says dictation needs one and offers the ways.
    void lastStepSaysDictationNeedsAModel()
    {
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("needs the X server of scripts/test");
        QQmlEngine engine;
        OnboardingWindowController controller(m_services, noteSource(), nullptr, &engine);
        controller.show();
        QQuickWindow *window = controller.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        controller.model()->setStep(OnboardingModel::TryIt);
        QTRY_VERIFY(item(window, QStringLiteral("needsModel")));
        QVERIFY(item(window, QStringLiteral("useModelFile")));
        QVERIFY(item(window, QStringLiteral("prepareModel")));
        // The card stays inside the step area.
        QQuickItem *card = item(window, QStringLiteral("needsModel"));
        const QRectF inScene = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        QVERIFY(inScene.right() <= window->width() && inScene.bottom() <= window->height());
        controller.model()->setModelReady(true);
        QTRY_VERIFY(!item(window, QStringLiteral("needsModel")));
    }
    // Both model cards put their title and detail at one x, and the status under them starts
    // with its text right after the "Model ready" mark.
    void modelCardsAlignTheirTexts()
    {
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("needs the X server of scripts/test");
        QQmlEngine engine;
        OnboardingWindowController controller(m_services, noteSource(), nullptr, &engine);
        controller.show();
        QQuickWindow *window = controller.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        controller.model()->setStep(OnboardingModel::Model);
        QList<qreal> xs;
        QTRY_VERIFY(item(window, QStringLiteral("cardTitle")));
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *i) {
            if (i->objectName() == u"cardTitle" || i->objectName() == u"cardDetail")
                xs << i->mapToScene(QPointF(0, 0)).x();
            for (QQuickItem *child : i->childItems())
                collect(child);
        };
        QTest::qWait(600); // the step's slide-in
        collect(window->contentItem());
        QCOMPARE(xs.size(), 4);
        for (qreal x : xs)
            QVERIFY2(qAbs(x - xs.first()) < 1, qPrintable(QString::number(x) + u'/' + QString::number(xs.first())));

        QQuickItem *status = item(window, QStringLiteral("modelStatus"));
        QVERIFY(status);
        status->setProperty("modelState", int(ModelState::Kind::Ready));
        QQuickItem *ready = nullptr;
        QTRY_VERIFY((ready = item(window, QStringLiteral("modelReady"))));
        QTRY_COMPARE(ready->x(), 14.0 + 6.0); // the 14-point mark, then the row's spacing
    }
    // The cards say what each model takes on disk, from the catalogue.
    void modelCardsShowTheSizeOnDisk()
    {
        OnboardingModel model(m_services, noteSource());
        OptionListModel *cards = model.modelCards();
        const QHash<int, QByteArray> roles = cards->roleNames();
        auto read = [&](int row, const QByteArray &role) {
            return cards->index(row, 0).data(roles.key(role, -1)).toString();
        };
        QCOMPARE(cards->rowCount(), 2);
        for (int row = 0; row < cards->rowCount(); ++row) {
            const auto entry = WhisperModel::fromRawValue(read(row, "value"));
            QVERIFY(entry);
            const QString size = DownloadProgressText::byteCount(entry->installedSize());
            QVERIFY2(read(row, "detail").endsWith(size), qPrintable(size));
        }
        // The badge sits on the model this machine is recommended, and on no other card.
        for (int row = 0; row < cards->rowCount(); ++row) {
            const bool recommended = read(row, "value") == model.recommendedModel();
            QCOMPARE(read(row, "badge"), recommended ? QStringLiteral("Recommended") : QString());
        }
    }
    // "Use a file…" with the real small model that tools/provision-models caches: the view's
    // action (the dialog only supplies the URL) imports it, the service loads it, and the
    // guide then ticks the model step and stops saying that dictation needs a model.
    void useAFileImportsARealModel()
    {
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("needs the X server of scripts/test");
        const WhisperModel small(WhisperModel::Case::small);
        const QString cache =
            qEnvironmentVariable("ORVANTA_CACHE", QDir::homePath() + QStringLiteral("/.cache/orvanta"));
        const QString file = cache + QStringLiteral("/models/") + small.fileName();
        QVERIFY2(QFileInfo::exists(file), qPrintable(file + QStringLiteral(" is missing: run tools/provision-models")));
        Settings::setValue(SettingsKey::whisperModel, small.rawValue());
        TranscriptionService transcription;
        m_services->hasModelPreparation = [&transcription] { return transcription.hasPreparation(); };
        QQmlEngine engine;
        OnboardingWindowController controller(m_services, noteSource(), &transcription, &engine);
        controller.show();
        QQuickWindow *window = controller.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        OnboardingModel *model = controller.model();
        model->setStep(OnboardingModel::Model);
        model->setStep(OnboardingModel::TryIt);
        QCOMPARE(model->marks().at(OnboardingModel::Model), int(OnboardingModel::StepMark::NotDone));
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = item(window, QStringLiteral("useModelFile"))));
        QVERIFY(QMetaObject::invokeMethod(button, "importFrom", Q_ARG(QVariant, QVariant(QUrl::fromLocalFile(file)))));
        QTRY_VERIFY_WITH_TIMEOUT(transcription.stateKind() == ModelState::Kind::Ready ||
                                     transcription.stateKind() == ModelState::Kind::Failed,
                                 120000);
        QVERIFY2(transcription.stateKind() == ModelState::Kind::Ready, qPrintable(transcription.message()));
        QCOMPARE(transcription.modelRawValue(), small.rawValue());
        QVERIFY(model->modelReady());
        QCOMPARE(model->marks().at(OnboardingModel::Model), int(OnboardingModel::StepMark::Done));
        QTRY_VERIFY(!item(window, QStringLiteral("needsModel")));
    }

    // The model step offers the formatter's model: its size on disk and the memory it needs,
    // Download with its progress and Cancel, then the installed file; against a loopback hub.
    void formattingModelDownloadsFromTheGuide()
    {
        QByteArray bytes("GGUF\x03\x00\x00\x00", 8);
        for (unsigned i = 0; bytes.size() < 8'000'000; ++i)
            bytes.append(char(i * 7919u % 251u));
        const FormattingModelInfo info{QStringLiteral("Test model"), QStringLiteral("publisher/test-model-GGUF"),
                                       QStringLiteral("0123abcd"),   QStringLiteral("test-model.gguf"),
                                       qint64(bytes.size()),         2'500'000'000};
        LoopbackHttpServer hub;
        const QJsonArray tree{QJsonObject{
            {"type", "file"},
            {"path", info.fileName},
            {"size", bytes.size()},
            {"lfs", QJsonObject{{"oid", QString::fromLatin1(
                                            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
                                {"size", bytes.size()}}}}};
        hub.route(QStringLiteral("/api/models/%1/tree/%2").arg(info.repository, info.revision),
                  {.body = QJsonDocument(tree).toJson(), .contentType = "application/json"});
        // About 4 MB/s: the progress shows, and a click on Cancel lands midway.
        hub.route(QStringLiteral("/%1/resolve/%2/%3").arg(info.repository, info.revision, info.fileName),
                  {.body = bytes, .chunk = 8192});
        qputenv("HF_ENDPOINT", hub.base().toString().toUtf8());
        QDir(LocalModelServer::modelDirectory()).removeRecursively();
        FormattingModelInstall install(info);
        m_services->formattingModel = &install;
        const auto done = qScopeGuard([this] { m_services->formattingModel = nullptr; });

        QQmlEngine engine;
        OnboardingWindowController controller(m_services, noteSource(), nullptr, &engine);
        controller.show();
        QQuickWindow *window = controller.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        controller.model()->setStep(OnboardingModel::Model);
        QQuickItem *status = nullptr;
        QTRY_VERIFY((status = item(window, QStringLiteral("formattingModelStatus"))));
        const QString size = QLocale().formattedDataSize(info.sizeBytes, 1, QLocale::DataSizeTraditionalFormat);
        const QString memory = QLocale().formattedDataSize(info.memoryBytes, 1, QLocale::DataSizeTraditionalFormat);
        QVERIFY2(status->property("text").toString().contains(size), qPrintable(status->property("text").toString()));
        QVERIFY2(status->property("text").toString().contains(memory), qPrintable(status->property("text").toString()));

        click(window, QStringLiteral("downloadFormattingModel"));
        QTRY_VERIFY(item(window, QStringLiteral("formattingDownloadBar")));
        QTRY_VERIFY(install.bytesReceived() > 0);
        QVERIFY(!item(window, QStringLiteral("downloadFormattingModel")));
        click(window, QStringLiteral("cancelFormattingDownload"));
        QTRY_VERIFY(!install.downloading());
        QVERIFY(!install.installed());
        QTRY_VERIFY(item(window, QStringLiteral("downloadFormattingModel")));
        QVERIFY(!item(window, QStringLiteral("formattingModelMessage"))); // a cancel is no failure

        click(window, QStringLiteral("downloadFormattingModel"));
        QTRY_VERIFY_WITH_TIMEOUT(install.installed(), 20'000);
        QTRY_VERIFY(!item(window, QStringLiteral("downloadFormattingModel")));
        QTRY_VERIFY((status = item(window, QStringLiteral("formattingModelStatus"))));
        QVERIFY2(status->property("text").toString().contains(info.fileName),
                 qPrintable(status->property("text").toString()));
        // The second attempt went on from what the first one kept.
        QVERIFY(hub.rangeHeaders().last().startsWith("bytes="));
    }
};

QTEST_MAIN(OnboardingTest)
#include "OnboardingTest.moc"
