#include "../core/SettingsFixture.h"
#include "components/LanguageLockModel.h"
#include "components/OrvantaQml.h"
#include "core/ModelState.h"
#include "core/SettingsStore.h"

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
        SettingsStore::instance()->reload();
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
        QSignalSpy changed(SettingsStore::instance(), &SettingsStore::formattingEnabledChanged);
        QMetaObject::invokeMethod(first.get(), "turnFormattingOff");
        QCOMPARE(changed.count(), 1);
        QVERIFY(!second->property("formatting").toBool());
        QVERIFY(!first->property("formatting").toBool());
        QVERIFY(!Settings::formattingEnabled());

        // From C++, as the settings window's chips write.
        SettingsStore::instance()->setSpokenLanguages({QStringLiteral("ja"), QStringLiteral("ko")});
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
};

QTEST_MAIN(SharedSettingsTest)
#include "SharedSettingsTest.moc"
