#include "components/OrvantaQml.h"
#include "onboarding/OnboardingWindowController.h"
#include "settings/SettingsServices.h"
#include "settings/SettingsWindow.h"
#include "updates/UpdateService.h"

#include <QDirIterator>
#include <QProcess>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// The guide and the settings window draw with one Qt Quick Controls style whichever of them
// the program builds first (the guide on a first start; the settings window otherwise, and
// after "Restart now"), even when the desktop's environment asks for another style. The style
// is fixed for a process at the first import, so each order runs in a process of its own.
class ControlsStyleTest : public QObject
{
    Q_OBJECT

    // Controls whose background comes from a style other than Basic (the views' own backgrounds
    // do not tell); and, when no control at all draws Basic's, that too.
    static QStringList foreignBackgrounds(QQuickWindow *window)
    {
        QStringList out;
        QList<QQuickItem *> items{window->contentItem()};
        int basic = 0;
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeLast();
            items.append(item->childItems());
            if (!item->inherits("QQuickControl"))
                continue;
            auto *background = item->property("background").value<QQuickItem *>();
            const QQmlContext *context = background ? qmlContext(background) : nullptr;
            const QString url = context ? context->baseUrl().toString() : QString();
            if (!url.contains(QLatin1String("/QtQuick/Controls/")))
                continue;
            if (url.contains(QLatin1String("/QtQuick/Controls/Basic/")))
                ++basic;
            else
                out << QStringLiteral("%1 from %2").arg(QString::fromLatin1(item->metaObject()->className()), url);
        }
        if (basic == 0)
            out << QStringLiteral("no control of the Basic style in %1").arg(window->title());
        return out;
    }

private Q_SLOTS:
    void oneLook_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("environmentStyle");
        QTest::newRow("first start: guide, then settings") << "guide,settings"
                                                           << "";
        QTest::newRow("later start: settings, then guide") << "settings,guide"
                                                           << "";
        QTest::newRow("after Restart now: settings alone") << "settings"
                                                           << "";
        QTest::newRow("the desktop asks for Fusion") << "guide,settings"
                                                     << "Fusion";
    }
    void oneLook()
    {
        QFETCH(QString, order);
        QFETCH(QString, environmentStyle);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANTA_STYLE_ORDER"), order);
        env.remove(QStringLiteral("QT_QUICK_CONTROLS_STYLE"));
        if (!environmentStyle.isEmpty())
            env.insert(QStringLiteral("QT_QUICK_CONTROLS_STYLE"), environmentStyle);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("windowsInOrder")});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("PASS   : ControlsStyleTest::windowsInOrder")), qPrintable(output));
    }

    // Run by oneLook in a process of its own.
    void windowsInOrder()
    {
        const QStringList order = qEnvironmentVariable("ORVANTA_STYLE_ORDER").split(u',', Qt::SkipEmptyParts);
        if (order.isEmpty())
            QSKIP("run by oneLook, in a process of its own");
        auto services = std::make_shared<SettingsServices>();
        UpdateService updates;
        std::unique_ptr<OnboardingWindowController> guide;
        std::unique_ptr<SettingsWindow> settings;
        QList<QQuickWindow *> windows;
        for (const QString &which : order) {
            if (which == u"guide") {
                guide = std::make_unique<OnboardingWindowController>(
                    services, [](const QDateTime &) { return std::optional<OnboardingModel::Note>(); }, nullptr,
                    OrvantaQml::engine());
                guide->show();
                QVERIFY(guide->window());
                windows << guide->window();
            } else {
                settings = std::make_unique<SettingsWindow>(services, &updates, nullptr, OrvantaQml::engine());
                settings->show();
                QVERIFY(settings->window());
                windows << settings->window();
            }
        }
        QCOMPARE(QQuickStyle::name(), QString::fromLatin1(OrvantaQml::controlsStyle));
        for (QQuickWindow *window : windows) {
            const QStringList foreign = foreignBackgrounds(window);
            QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(u'\n')));
        }
    }

    // A view that imports the plain module would take whatever style the process has.
    void everyViewNamesTheStyle()
    {
        const QRegularExpression plain(QStringLiteral("^import QtQuick\\.Controls\\s*$"),
                                       QRegularExpression::MultilineOption);
        QStringList offenders;
        int views = 0;
        QDirIterator it(qEnvironmentVariable("ORVANTA_SOURCE_DIR") + QStringLiteral("/src"), {QStringLiteral("*.qml")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            ++views;
            if (plain.match(QString::fromUtf8(f.readAll())).hasMatch())
                offenders << f.fileName();
        }
        QVERIFY(views > 0);
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(u'\n')));
    }
};

QTEST_MAIN(ControlsStyleTest)
#include "ControlsStyleTest.moc"
