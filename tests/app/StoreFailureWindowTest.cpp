#include "app/StoreFailureWindow.h"

#include "XWindows.h"
#include "notes/NoteStore.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

// A note store the application cannot open: it says why in a window of its own, with the path
// and the commands that check and repair the store, leaves the file as it is, and ends when the
// window is closed.
namespace {
const QString title = QStringLiteral("Orvanta cannot open its notes");

// Every accessible name in the window's tree.
QStringList accessibleNames(QAccessibleInterface *node, int depth = 0)
{
    QStringList names;
    if (!node || depth > 30)
        return names;
    names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i)
        names << accessibleNames(node->child(i), depth + 1);
    return names;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeStore(const QString &kind)
{
    const QString path = NoteStore::storePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    if (kind == QLatin1String("newer")) {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        const int rc =
            sqlite3_exec(db, "CREATE TABLE notes(id TEXT); PRAGMA user_version = 9999;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc == SQLITE_OK;
    }
    // A header no SQLite wrote: the first page of a store, scrambled.
    QByteArray bytes("SQLite format 3");
    bytes.append('\0');
    for (int i = bytes.size(); i < 4096; ++i)
        bytes.append(char((i * 37) & 0xff));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

class StoreFailureWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("DISPLAY"))
            QSKIP("needs the X server of scripts/test");
        if (qEnvironmentVariableIsEmpty("ORVANTA_TEST_HOME"))
            QSKIP("run through ctest, which gives the test its own XDG folders");
    }

    void windowShowsWhyAndWhere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("damaged header") << "damaged"
                                        << "not a database";
        QTest::newRow("newer version") << "newer"
                                       << "newer version";
    }
    void windowShowsWhyAndWhere()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        QVERIFY(writeStore(kind));
        const QByteArray before = readAll(NoteStore::storePath());
        auto opened = NoteStore::open();
        QVERIFY(!opened);

        QQmlEngine engine;
        StoreFailureWindow failure(NoteStore::storePath(), opened.error().description, opened.error().isDamage(),
                                   &engine);
        QVERIFY(failure.show());
        QVERIFY(QTest::qWaitForWindowExposed(failure.window()));
        QCOMPARE(failure.window()->title(), title);
        const QStringList names = accessibleNames(QAccessible::queryAccessibleInterface(failure.window()));
        QVERIFY2(names.contains(NoteStore::storePath()), qPrintable(names.join(QLatin1Char('|'))));
        QVERIFY(names.contains(QStringLiteral("orvanta notes check")));
        QVERIFY(names.contains(QStringLiteral("orvanta notes repair")));
        const auto why = std::find_if(names.begin(), names.end(), [&](const QString &n) { return n.contains(says); });
        QVERIFY2(why != names.end(), qPrintable(names.join(QLatin1Char('|'))));

        QSignalSpy closed(&failure, &StoreFailureWindow::closed);
        failure.window()->close();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(readAll(NoteStore::storePath()), before);
    }

    // The program itself: the window appears instead of the tray, the folders an older version
    // left open are private by then, and closing the window ends the program with a failure.
    void applicationShowsTheWindowAndEndsWhenItIsClosed()
    {
        QVERIFY(writeStore(QStringLiteral("damaged")));
        const QString folder = QFileInfo(NoteStore::storePath()).absolutePath();
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(NoteStore::storePath()).constData(), 0644) == 0);
        const QByteArray before = readAll(NoteStore::storePath());

        QProcess app;
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(ORVANTA_EXE), {});
        QVERIFY(app.waitForStarted());
        const auto stop = qScopeGuard([&] {
            if (app.state() != QProcess::NotRunning) {
                app.kill();
                app.waitForFinished();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(!visibleXWindows(title).isEmpty(), 20000);
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QCOMPARE(::stat(QFile::encodeName(NoteStore::storePath()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(app.state(), QProcess::Running);

        // Escape in the window, as a user closes it from the keyboard.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--name"), QStringLiteral("^%1$").arg(title),
                                                      QStringLiteral("windowactivate"), QStringLiteral("--sync")});
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY(app.waitForFinished(15000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 1);
        QCOMPARE(readAll(NoteStore::storePath()), before);
    }
};

QTEST_MAIN(StoreFailureWindowTest)
#include "StoreFailureWindowTest.moc"
