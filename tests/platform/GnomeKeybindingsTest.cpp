/*
 * Installs the program's two GNOME shortcuts, reads them back and removes them, next to a shortcut
 * that belongs to the user. Writing goes through the class under test and checking goes through
 * the gsettings tool in a process of its own, so a value counts only once it has left this
 * process. Both sides have to use the same keyfile backend, which is why the environment is set
 * before anything touches GSettings.
 */
#include "platform/GnomeKeybindings.h"

#include <QProcess>
#include <QTest>

namespace {
const QString listSchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
// This schema has no fixed path: each shortcut is an instance at its own path, named to the tool
// as schema, colon, path.
const QString entrySchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");
const QString userPath = QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/");

// What another program (GNOME's own settings) reads: the gsettings tool, in its own process.
QString gsettings(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("gsettings"), args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<gsettings failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
QString entry(const QString &path, const QString &key)
{
    return gsettings({QStringLiteral("get"), entrySchema + u':' + path, key});
}
} // namespace

// Orvanta's GNOME keys written to, read back from and removed from a real GSettings backend
// (the keyfile backend under the test's own XDG_CONFIG_HOME) with GNOME's own schemas.
class GnomeKeybindingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Skipping here skips every test of the class, so nothing is written outside the test's own
    // folders.
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("ORVANTA_TEST_HOME"))
            QSKIP("run through ctest, which gives the test its own XDG folders");
        // Before the first use of GSettings in this process, and for the gsettings tool.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        if (!GnomeKeybindings::isAvailable())
            QSKIP("GNOME's keybinding schemas are not installed (gnome-settings-daemon-common)");
        // Removes what an earlier run left behind, so the list of shortcuts starts from the
        // schema's default.
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/glib-2.0/settings/keyfile"));
    }

    // The modifiers come in a fixed order, Meta is written as Super, letters are lower case, and
    // other keys use their GTK names, such as "space".
    void accelerators_data()
    {
        QTest::addColumn<QKeyCombination>("combination");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default capture") << QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S)
                                         << "<Control><Alt>s";
        QTest::newRow("super and a function key")
            << QKeyCombination(Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_F8) << "<Shift><Super>F8";
        QTest::newRow("space") << QKeyCombination(Qt::ControlModifier, Qt::Key_Space) << "<Control>space";
    }
    void accelerators()
    {
        QFETCH(QKeyCombination, combination);
        QFETCH(QString, expected);
        QCOMPARE(GnomeKeybindings::accelerator(combination), expected);
    }

    // The steps depend on each other: the user's shortcut comes first, then two installs, then the
    // removal, and the user's values are read once more at the end.
    void writtenReadBackAndRemoved()
    {
        // The user's own custom shortcut, made the way GNOME's settings make it.
        QCOMPARE(gsettings({"set", listSchema, "custom-keybindings", "['" + userPath + "']"}), QString());
        QCOMPARE(gsettings({"set", entrySchema + u':' + userPath, "name", "Terminal"}), QString());
        QCOMPARE(gsettings({"set", entrySchema + u':' + userPath, "command", "gnome-terminal"}), QString());
        QCOMPARE(gsettings({"set", entrySchema + u':' + userPath, "binding", "<Super>t"}), QString());
        QVERIFY(!GnomeKeybindings::isInstalled());

        QString error;
        QVERIFY2(GnomeKeybindings::install(QStringLiteral("/opt/My Apps/orvanta"),
                                           QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S),
                                           QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_V), &error),
                 qPrintable(error));
        // The program's entries are added after the user's, whose place in the list must not
        // change.
        QCOMPARE(gsettings({"get", listSchema, "custom-keybindings"}), "['" + userPath + "', '" +
                                                                           GnomeKeybindings::dictationPath + "', '" +
                                                                           GnomeKeybindings::panelPath + "']");
        // The inner single quotes belong to the stored command and keep the path with its space in
        // one piece. Because the value contains them, the tool prints it in double quotes.
        QCOMPARE(entry(GnomeKeybindings::dictationPath, "command"), "\"'/opt/My Apps/orvanta' dictation toggle\"");
        QCOMPARE(entry(GnomeKeybindings::dictationPath, "binding"), "'<Control><Alt>s'");
        QCOMPARE(entry(GnomeKeybindings::panelPath, "command"), "\"'/opt/My Apps/orvanta' panel\"");
        QCOMPARE(entry(GnomeKeybindings::panelPath, "binding"), "'<Control><Alt>v'");
        QVERIFY(GnomeKeybindings::isInstalled());

        // Twice is the same as once: no second copy in the list.
        QVERIFY(GnomeKeybindings::install(QStringLiteral("/opt/My Apps/orvanta"),
                                          QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_D),
                                          QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_V)));
        // Each of the two paths contains "orvanta-" once, so 2 means one entry for each; a
        // repeated entry would give 3 or more.
        QCOMPARE(gsettings({"get", listSchema, "custom-keybindings"}).count(QStringLiteral("orvanta-")), 2);
        // The second install used D instead of S, so it must also update an entry that exists
        // already.
        QCOMPARE(entry(GnomeKeybindings::dictationPath, "binding"), "'<Control><Alt>d'");

        QVERIFY2(GnomeKeybindings::remove(&error), qPrintable(error));
        QCOMPARE(gsettings({"get", listSchema, "custom-keybindings"}), "['" + userPath + "']");
        // Taking a path off the list isn't enough: its keys must be reset as well, or old values
        // would come back with a later entry at the same path.
        QCOMPARE(entry(GnomeKeybindings::dictationPath, "binding"), QStringLiteral("''"));
        QCOMPARE(entry(GnomeKeybindings::panelPath, "command"), QStringLiteral("''"));
        QVERIFY(!GnomeKeybindings::isInstalled());
        // The user's shortcut is untouched throughout.
        QCOMPARE(entry(userPath, "name"), QStringLiteral("'Terminal'"));
        QCOMPARE(entry(userPath, "command"), QStringLiteral("'gnome-terminal'"));
        QCOMPARE(entry(userPath, "binding"), QStringLiteral("'<Super>t'"));
    }
};

QTEST_GUILESS_MAIN(GnomeKeybindingsTest)
#include "GnomeKeybindingsTest.moc"
