/*
 * Checks colour contrast, the choice of light or dark scheme, and how the application palette and
 * the QML Theme pick both up. The setup starts a private D-Bus daemon and then a mocked settings
 * portal on it. The portal test changes settings through that mock and waits for them to arrive as
 * live updates. The contrast and parsing tests call static functions and need no bus, while the
 * last two work on the shared Appearance instance. Application palette, font and scheme are global
 * to the process, so a test that changes them can affect those that run after it.
 */
#include "components/Appearance.h"

#include "components/OrvantaQml.h"
#include "platform/DesktopAppearance.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QFont>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

namespace {
// Three doubles that travel over D-Bus as one structure, the form in which the mock receives an
// accent colour.
struct Rgb
{
    // Channels are fractions from 0 to 1; a test sends 1.5 on purpose to stand for "no accent".
    double r, g, b;
};
// Writing and reading must handle the channels in the same order inside one structure. Without
// beginStructure the three doubles would go out as separate values instead of a single one.
QDBusArgument &operator<<(QDBusArgument &arg, const Rgb &c)
{
    arg.beginStructure();
    arg << c.r << c.g << c.b;
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, Rgb &c)
{
    arg.beginStructure();
    arg >> c.r >> c.g >> c.b;
    arg.endStructure();
    return arg;
}
} // namespace
// The macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace that holds Rgb.
Q_DECLARE_METATYPE(Rgb)

// The surfaces' colours in both schemes: every text reads at 4.5:1 (WCAG AA) on what it is drawn
// on, whatever accent the desktop offers; and the scheme follows the desktop's settings portal
// (a python-dbusmock portal on a private bus), live.
class AppearanceTest : public QObject
{
    Q_OBJECT

    QProcess busDaemon;
    // Runs against the private bus, so it has to start after busDaemon and be stopped before it.
    QProcess mock;
    QString address;
    // Makes each connection name unique. connectToBus returns the existing connection when a name
    // is reused, so a repeated name would not give a separate client.
    int connections = 0;

    // Connects by the private daemon's address rather than through sessionBus(), which keeps the
    // tests off the desktop's real settings. It is usable only once initTestCase has filled in
    // address.
    QDBusConnection newConnection()
    {
        return QDBusConnection::connectToBus(address, QStringLiteral("appearance-test-%1").arg(++connections));
    }

    // Changes one setting in the mock and blocks until the mock replies. The reply doesn't prove
    // that a DesktopAppearance has seen the change, since that travels on another connection, so
    // callers follow up with QTRY_ checks.
    void set(const QString &key, const QVariant &value)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                           QStringLiteral("/org/freedesktop/portal/desktop"),
                                                           QStringLiteral("org.orvanta.Test"), QStringLiteral("Set"));
        // QDBusVariant makes the value go out with D-Bus type "variant", so one method can take
        // both the unsigned scheme number and the accent structure.
        call.setArguments(
            {QStringLiteral("org.freedesktop.appearance"), key, QVariant::fromValue(QDBusVariant(value))});
        const QDBusMessage reply = newConnection().call(call);
        // A failure here is recorded but returns only from set(); the calling test carries on with
        // its next line.
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }

    static QVariant accent(double r, double g, double b) { return QVariant::fromValue(Rgb{r, g, b}); }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to run before the first accent() value is sent, because QtDBus can't marshal a
        // custom type it has no registered operators for.
        qDBusRegisterMetaType<Rgb>();
        busDaemon.start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // Skipping inside initTestCase skips every test of the class, including those that never
        // touch the bus.
        if (!busDaemon.waitForStarted())
            QSKIP("dbus-daemon is not installed");
        // The daemon prints its address once it is listening, so waiting for output also waits for
        // the bus to be ready.
        QVERIFY(busDaemon.waitForReadyRead(5000));
        address = QString::fromUtf8(busDaemon.readLine()).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the mock's environment is changed; the test process itself reaches the private bus
        // through address.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        mock.setProcessEnvironment(env);
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                    qEnvironmentVariable("ORVANTA_SOURCE_DIR") + QStringLiteral("/tests/platform/portal_settings.py"),
                    QStringLiteral("--parameters"), QStringLiteral("{\"color-scheme\": 1}")});
        QVERIFY(mock.waitForStarted());
        QDBusConnection bus = newConnection();
        // A started Python process hasn't necessarily claimed its bus name yet. Without this wait,
        // the first test to use the portal could find nobody there.
        QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")),
                                 10000);
    }

    void cleanupTestCase()
    {
        // The mock goes first, while its bus still exists. The state check covers a run that was
        // skipped or failed before one of the processes had started.
        for (QProcess *p : {&mock, &busDaemon}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                p->waitForFinished(3000);
            }
        }
    }

    void contrastRatio()
    {
        // Ratios are compared as whole hundredths to avoid floating-point noise. Black on white
        // gives (1 + 0.05) / (0 + 0.05) = 21, hence 2100.
        QCOMPARE(qRound(Appearance::contrast(Qt::black, Qt::white) * 100), 2100);
        // A useful borderline case: #777777 on white comes to about 4.48, just short of the 4.5
        // that the text pairs below must reach.
        QCOMPARE(qRound(Appearance::contrast(QColor(0x77, 0x77, 0x77), Qt::white) * 100), 448);
        QCOMPARE(Appearance::contrast(Qt::red, Qt::red), 1.0);
    }

    void textReadsOnItsBackground_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("desktopAccent");
        // Two schemes times five accents give ten rows. The invalid QColor() stands for a desktop
        // that offers no accent; yellow and navy push the accent towards very light and very dark.
        for (bool dark : {false, true}) {
            const char *scheme = dark ? "dark" : "light";
            QTest::addRow("%s, default accent", scheme) << dark << QColor();
            QTest::addRow("%s, yellow accent", scheme) << dark << QColor(255, 204, 0);
            QTest::addRow("%s, navy accent", scheme) << dark << QColor(12, 12, 50);
            QTest::addRow("%s, pink accent", scheme) << dark << QColor(255, 170, 200);
            QTest::addRow("%s, green accent", scheme) << dark << QColor(40, 200, 80);
        }
    }
    void textReadsOnItsBackground()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, desktopAccent);
        const Appearance::Colors c = Appearance::colorsFor(dark, desktopAccent);
        // Takes the colour by value, so the caller's entry in c stays opaque.
        auto alpha = [](QColor color, float a) {
            color.setAlphaF(a);
            return color;
        };
        struct Pair
        {
            const char *what;
            QColor text, background;
        };
        // Pairs are collected first and checked in one loop at the end. Contrast is measured
        // between opaque colours, so anything translucent is flattened with Appearance::over
        // before it goes in.
        QList<Pair> pairs;
        // The HUD, the panel and the tray window: text on glass over any desktop.
        for (const QColor &glass : Appearance::glassBackdrops(c)) {
            // Every colour is tested twice per backdrop, plain and on its own wash. With the key
            // cap, that adds 17 pairs for each glass backdrop.
            for (const auto &[what, color] :
                 std::initializer_list<std::pair<const char *, QColor>>{{"primary text", c.primaryText},
                                                                        {"secondary text", c.secondaryText},
                                                                        {"search placeholder", c.placeholderText},
                                                                        {"accent text", c.accentText},
                                                                        {"red", c.red},
                                                                        {"green", c.green},
                                                                        {"orange", c.orange},
                                                                        {"blue", c.blue}}) {
                pairs.append({what, color, glass});
                // The status chip: its text on a 12 % wash of its own colour.
                pairs.append({what, color, Appearance::over(alpha(color, 0.12f), glass)});
            }
            pairs.append({"key cap", c.secondaryText, Appearance::over(c.tertiaryFill, glass)});
        }
        // The selected row of the panel and prominent buttons.
        pairs.append({"selected title", c.onAccent, c.accent});
        // Here the text is the translucent part: 80 % onAccent is blended onto the accent, and the
        // result is compared with that same accent.
        pairs.append({"selected time", Appearance::over(alpha(c.onAccent, 0.8f), c.accent), c.accent});
        pairs.append({"selected tag", c.onAccent, Appearance::over(alpha(c.onAccent, 0.2f), c.accent)});
        // The standard controls of the settings window, the guide and the update dialog.
        const QPalette p = Appearance::paletteFor(c);
        for (const auto &[what, fg, bg] :
             std::initializer_list<std::tuple<const char *, QPalette::ColorRole, QPalette::ColorRole>>{
                 {"window text", QPalette::WindowText, QPalette::Window},
                 {"field text", QPalette::Text, QPalette::Base},
                 {"button text", QPalette::ButtonText, QPalette::Button},
                 {"placeholder in a field", QPalette::PlaceholderText, QPalette::Base},
                 {"footer (placeholder colour on the window)", QPalette::PlaceholderText, QPalette::Window},
                 {"highlighted text", QPalette::HighlightedText, QPalette::Highlight},
                 {"highlighted button", QPalette::BrightText, QPalette::Dark},
                 {"tooltip", QPalette::ToolTipText, QPalette::ToolTipBase},
                 {"link", QPalette::Link, QPalette::Base},
                 {"selected tab", QPalette::Link, QPalette::Window}})
            pairs.append({what, p.color(fg), p.color(bg)});
        for (const QColor &status : {c.red, c.green, c.orange, c.accentText})
            pairs.append({"status on the window", status, c.window});

        for (const Pair &pair : pairs) {
            const double ratio = Appearance::contrast(pair.text, pair.background);
            // The message names the pair, both colours and the ratio, since the row name alone
            // tells only the scheme and accent. The first failing pair ends the row.
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                    .arg(QLatin1String(pair.what), pair.text.name(), pair.background.name())
                                    .arg(ratio, 0, 'f', 2)));
        }
        // The desktop's accent keeps its hue.
        if (desktopAccent.isValid() && desktopAccent.hsvSaturationF() > 0.3f)
            QVERIFY(std::abs(c.accent.hsvHueF() - desktopAccent.hsvHueF()) < 0.03f);
        // Symbols that are not text still stand out (3:1 for graphics).
        for (const QColor &glass : Appearance::glassBackdrops(c))
            QVERIFY(Appearance::contrast(c.tertiaryText, glass) >= 3.0);
    }

    void portalValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("scheme");
        QTest::newRow("dark") << QVariant::fromValue(1u) << 1;
        // The nested variant must be unwrapped down to the number 2; looking only at the outer
        // layer would find no number.
        QTest::newRow("light, wrapped twice as Read answers")
            << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(2u)))) << 2;
        QTest::newRow("no preference") << QVariant::fromValue(0u) << 0;
        // Values outside the known ones, wrong types and an empty variant all fall back to 0, no
        // preference, rather than being taken as light or dark.
        QTest::newRow("unknown value") << QVariant::fromValue(7u) << 0;
        QTest::newRow("a string") << QVariant(QStringLiteral("dark")) << 0;
        QTest::newRow("nothing") << QVariant() << 0;
    }
    void portalValues()
    {
        QFETCH(QVariant, value);
        QFETCH(int, scheme);
        QCOMPARE(int(DesktopAppearance::parseColorScheme(value)), scheme);
    }

    // Read at start, then SettingChanged switches live; the application palette follows.
    void followsThePortal()
    {
        DesktopAppearance desktop(newConnection());
        Appearance appearance(&desktop);
        // The spy is attached before the portal has answered; later checks therefore compare
        // against a stored count instead of assuming it starts at zero.
        QSignalSpy changed(&appearance, &Appearance::changed);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.portalAnswered(), 10000);
        // The mock was started with color-scheme 1, so dark is expected before anything is set.
        QVERIFY(appearance.dark());
        QVERIFY(QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5);
        QVERIFY(!desktop.accentColor().isValid());

        set(QStringLiteral("color-scheme"), QVariant::fromValue(2u));
        QTRY_VERIFY(!appearance.dark());
        QVERIFY(QGuiApplication::palette().color(QPalette::Window).lightnessF() > 0.5);

        // Taken after the light scheme has settled, so the accent change alone must account for
        // exactly one more signal.
        const int before = changed.count();
        set(QStringLiteral("accent-color"), accent(0.2, 0.7, 0.3));
        QTRY_VERIFY(desktop.accentColor().isValid());
        QCOMPARE(desktop.accentColor(), QColor::fromRgbF(0.2f, 0.7f, 0.3f));
        QTRY_COMPARE(changed.count(), before + 1);
        const Appearance::Colors withAccent = appearance.current();
        // Only the hue is compared, because the accent in use may differ from the desktop's in
        // lightness to keep text on it readable.
        QVERIFY(std::abs(withAccent.accent.hsvHueF() - QColor::fromRgbF(0.2f, 0.7f, 0.3f).hsvHueF()) < 0.03f);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Highlight), withAccent.accent);

        // Out of range: the desktop offers no accent.
        set(QStringLiteral("accent-color"), accent(1.5, 0, 0));
        QTRY_VERIFY(!desktop.accentColor().isValid());
        // The same value again changes nothing.
        const int settled = changed.count();
        set(QStringLiteral("color-scheme"), QVariant::fromValue(2u));
        set(QStringLiteral("color-scheme"), QVariant::fromValue(1u));
        QTRY_VERIFY(appearance.dark());
        // Two calls, one signal: sending 2 again leaves the light scheme as it is, and only the
        // switch to 1 counts. Waiting for dark first ensures that both updates have been handled,
        // as they arrive in order.
        QCOMPARE(changed.count(), settled + 1);
        set(QStringLiteral("color-scheme"), QVariant::fromValue(0u)); // back to the default for the next test
        QTRY_VERIFY(desktop.colorScheme() == DesktopAppearance::ColorScheme::NoPreference);
    }

    // Without a portal, or with no preference, the palette the program started with decides.
    void fallsBackToTheQtPalette_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop palette") << QColor(0xef, 0xef, 0xef) << false;
        QTest::newRow("dark desktop palette") << QColor(0x2a, 0x2e, 0x32) << true;
    }
    void fallsBackToTheQtPalette()
    {
        QFETCH(QColor, window);
        QFETCH(bool, dark);
        // The palette must be set before Appearance is constructed, because the starting palette
        // is what decides the scheme when no portal answers.
        QGuiApplication::setPalette(QPalette(window, window));
        // Looking up a connection name that was never opened yields a disconnected connection,
        // which stands in for a desktop without a portal.
        DesktopAppearance desktop(QDBusConnection(QStringLiteral("not connected")));
        Appearance appearance(&desktop);
        QVERIFY(!desktop.portalAnswered());
        QCOMPARE(appearance.dark(), dark);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), appearance.current().window);
    }

    // Text sizes follow the desktop's font: twice its size, twice the surfaces' text.
    void textFollowsTheDesktopFont()
    {
        Appearance *shared = Appearance::instance();
        const QFont before = QGuiApplication::font();
        QFont big = before;
        // A scale of 2.0 at 26 pixels puts the base size at 13, so Theme.fontSize(13) must come
        // out as 26.
        big.setPixelSize(26);
        QSignalSpy scaled(shared, &Appearance::fontScaleChanged);
        QGuiApplication::setFont(big);
        QTRY_COMPARE(shared->fontScale(), 2.0);
        QQmlComponent component(OrvantaQml::engine());
        component.setData(
            "import QtQuick\nimport Orvanta.Components\nQtObject { property int body: Theme.fontSize(13) }", QUrl());
        std::unique_ptr<QObject> theme(component.create());
        QVERIFY2(theme, qPrintable(component.errorString()));
        QCOMPARE(theme->property("body").toInt(), 26);
        QGuiApplication::setFont(before);
        // The theme object is still alive here, so the next check proves that its binding is
        // re-evaluated when the font changes back, not just read at creation.
        QTRY_VERIFY(shared->fontScale() != 2.0);
        QCOMPARE(theme->property("body").toInt(), qRound(13 * shared->fontScale()));
    }

    // Theme.qml, which every surface draws with, reads the same colours.
    void themeReadsTheAppearance()
    {
        Appearance *shared = Appearance::instance();
        for (auto scheme : {Appearance::Scheme::Dark, Appearance::Scheme::Light}) {
            // An explicit scheme overrides the desktop's, so both passes give the same result on
            // any machine.
            shared->setScheme(scheme);
            QQmlComponent component(OrvantaQml::engine());
            component.setData("import QtQuick\nimport Orvanta.Components\nQtObject {\n"
                              "  property bool dark: Theme.dark\n"
                              "  property color text: Theme.primaryText\n"
                              "  property color fill: Theme.accentFill\n"
                              "  property color foreground: Theme.accentForeground\n"
                              "  property color glass: Theme.glass\n}",
                              QUrl());
            // A new object is created for each scheme, and its values are compared with the C++
            // colours current at that moment.
            std::unique_ptr<QObject> theme(component.create());
            QVERIFY2(theme, qPrintable(component.errorString()));
            QCOMPARE(theme->property("dark").toBool(), scheme == Appearance::Scheme::Dark);
            QCOMPARE(theme->property("text").value<QColor>(), shared->current().primaryText);
            QCOMPARE(theme->property("fill").value<QColor>(), shared->current().accent);
            QCOMPARE(theme->property("foreground").value<QColor>(), shared->current().onAccent);
            QCOMPARE(theme->property("glass").value<QColor>(), shared->current().glass);
        }
        // The instance is shared across the process, so the forced scheme is released again; a
        // failed check above returns before reaching this.
        shared->setScheme(Appearance::Scheme::FollowDesktop);
    }
};

QTEST_MAIN(AppearanceTest)
#include "AppearanceTest.moc"
