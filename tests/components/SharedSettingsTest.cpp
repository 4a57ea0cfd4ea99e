#include "../core/SettingsFixture.h"
#include "components/LanguageLockModel.h"
#include "components/ModelFiles.h"
#include "components/OrvantaQml.h"
#include "core/ModelState.h"
#include "core/Settings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

// The settings store as the views meet it: the one instance behind SettingsStore in every QML
// engine, so that a change made in one window shows at once in another.
class SharedSettingsTest : public QObject
{
    Q_OBJECT

    static constexpr const char *view = "import QtQml\nimport Orvanta.Components\nQtObject {\n"
                                        "  property bool formatting: SettingsStore.formattingEnabled\n"
                                        "  property var spoken: SettingsStore.spokenLanguages\n"
                                        "  function turnFormattingOff() { SettingsStore.formattingEnabled = false }\n"
                                        "}";

    static std::unique_ptr<QObject> create(QQmlEngine *engine, const QByteArray &qml)
    {
        QQmlComponent component(engine);
        component.setData(qml, QUrl());
        std::unique_ptr<QObject> obj(component.create());
        if (!obj)
            qWarning().noquote() << component.errorString();
        return obj;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init()
    {
        SettingsFixture::reset();
        Settings::instance()->reload();
    }

    // Two windows, each from an engine of its own (the tests build some that way).
    void aChangeInOneViewReachesTheOther()
    {
        QQmlEngine own;
        own.addImportPath(QStringLiteral("qrc:/qt/qml"));
        auto first = create(OrvantaQml::engine(), view);
        auto second = create(&own, view);
        QVERIFY(first && second);
        QVERIFY(second->property("formatting").toBool());
        QSignalSpy changed(Settings::instance(), &Settings::formattingEnabledChanged);
        QMetaObject::invokeMethod(first.get(), "turnFormattingOff");
        QCOMPARE(changed.count(), 1);
        QVERIFY(!second->property("formatting").toBool());
        QVERIFY(!first->property("formatting").toBool());
        QVERIFY(!Settings::formattingEnabled());

        // From C++, as the settings window's chips write.
        Settings::setSpokenLanguages({QStringLiteral("ja"), QStringLiteral("ko")});
        QCOMPARE(second->property("spoken").toStringList(), (QStringList{"ja", "ko"}));
    }

    // The "Dictate in" menus of two windows: a lock chosen in one is the other's title at once.
    void aLockChosenInOneMenuShowsInTheOther()
    {
        LanguageLockModel tray;
        LanguageLockModel other;
        tray.setSpoken({QStringLiteral("fr"), QStringLiteral("en")});
        other.setSpoken({QStringLiteral("fr"), QStringLiteral("en")});
        QSignalSpy changed(&other, &LanguageLockModel::changed);
        tray.setEffectiveChoice(QStringLiteral("en"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(other.title(), QStringLiteral("English"));
    }

    // The model's state reaches QML as the enum, and the status view picks its row from it.
    void modelStateIsAnEnumInQml_data()
    {
        QTest::addColumn<ModelState::Kind>("state");
        QTest::addColumn<QString>("shows");
        QTest::newRow("ready") << ModelState::Kind::Ready << "Model ready";
        QTest::newRow("loading") << ModelState::Kind::Loading << "Loading the speech model…";
    }
    void modelStateIsAnEnumInQml()
    {
        QFETCH(ModelState::Kind, state);
        QFETCH(QString, shows);
        auto statusView =
            create(OrvantaQml::engine(), "import QtQuick\nimport Orvanta.Components\nModelStatusView { width: 300 }");
        QVERIFY(statusView);
        QVERIFY(statusView->setProperty("modelState", QVariant::fromValue(int(state))));
        QStringList texts;
        for (QObject *o : statusView->findChildren<QObject *>())
            texts << o->property("text").toString();
        QVERIFY2(texts.contains(shows), qPrintable(texts.join(u'|')));
    }
    // The view reads the transcription service's figures. They are set here on a stand-in with
    // the service's properties: a real transfer cannot be held at a given byte.
    void downloadShowsBytesSpeedTimeAndCancels()
    {
        auto view = create(OrvantaQml::engine(), "import QtQuick\nimport Orvanta.Components\nModelStatusView {\n"
                                                 "  width: 380; selected: 'openai_whisper-small_216MB'\n"
                                                 "  transcription: QtObject {\n"
                                                 "    property int stateKind: ModelState.Downloading\n"
                                                 "    property real progress: 0.124\n"
                                                 "    property string message: ''\n"
                                                 "    property double bytesReceived: 120000000\n"
                                                 "    property double bytesTotal: 967000000\n"
                                                 "    property real bytesPerSecond: 3200000\n"
                                                 "    property int secondsLeft: 230\n"
                                                 "    property bool converting: false\n"
                                                 "    property int cancels: 0\n"
                                                 "    function cancelPreparation() { cancels++ }\n"
                                                 "  }\n"
                                                 "}");
        QVERIFY(view);
        auto *percent = view->findChild<QObject *>(QStringLiteral("downloadPercent"));
        auto *detail = view->findChild<QObject *>(QStringLiteral("downloadDetail"));
        QVERIFY(percent && detail);
        QCOMPARE(percent->property("text").toString(), QStringLiteral("Downloading… 12%"));
        QCOMPARE(detail->property("text").toString().replace(QChar(0xA0), u' '),
                 QStringLiteral("120 MB of 967 MB · 3.2 MB/s · 4 min left"));
        QObject *service = view->property("transcription").value<QObject *>();
        auto *cancel = view->findChild<QObject *>(QStringLiteral("cancelDownload"));
        QVERIFY(cancel);
        QVERIFY(QMetaObject::invokeMethod(cancel, "clicked"));
        QCOMPARE(service->property("cancels").toInt(), 1);

        // The conversion that follows the download says so, and can be cancelled too.
        service->setProperty("converting", true);
        QTRY_VERIFY(view->findChild<QObject *>(QStringLiteral("convertingText")));
        QTRY_VERIFY(!view->findChild<QObject *>(QStringLiteral("downloadPercent")));
        QVERIFY(view->findChild<QObject *>(QStringLiteral("cancelDownload")));
    }

    // Without a ready model, the ways to get one: download or a file the user has.
    void idleOffersDownloadAndAFile_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("offersFile");
        QTest::newRow("not installed") << false << "Download model" << true;
        QTest::newRow("installed") << true << "Load model" << false;
    }
    void idleOffersDownloadAndAFile()
    {
        QFETCH(bool, installed);
        QFETCH(QString, action);
        QFETCH(bool, offersFile);
        auto view =
            create(OrvantaQml::engine(), "import QtQuick\nimport Orvanta.Components\nModelStatusView { width: 380 }");
        QVERIFY(view);
        view->setProperty("installed", installed);
        auto *prepare = view->findChild<QObject *>(QStringLiteral("prepareModel"));
        auto *file = view->findChild<QObject *>(QStringLiteral("useModelFile"));
        QVERIFY(prepare && file);
        QCOMPARE(prepare->property("text").toString(), action);
        QCOMPARE(file->property("visible").toBool(), offersFile);
    }

    void importPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("imported");
        QTest::newRow("a ggml file") << "/models/ggml-base.bin"
                                     << "/models/ggml-base.bin";
        QTest::newRow("a hub folder's config") << "/models/whisper-base/config.json"
                                               << "/models/whisper-base";
        QTest::newRow("a hub folder's weights") << "/models/whisper-base/model.safetensors"
                                                << "/models/whisper-base";
        QTest::newRow("not a local file") << "https://example.org/ggml-base.bin"
                                          << "";
    }
    void importPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, imported);
        const QUrl url = chosen.startsWith(u'/') ? QUrl::fromLocalFile(chosen) : QUrl(chosen);
        QCOMPARE(ModelFiles::importPath(url), imported);
    }
};

QTEST_MAIN(SharedSettingsTest)
#include "SharedSettingsTest.moc"
