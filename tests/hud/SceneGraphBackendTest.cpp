/*
 * Checks the two steps that settle the scene graph backend: hasGpuDevice() looks for device nodes
 * below a folder, and decide() turns the platform name, the user's choice and that finding into a
 * Decision. The steps are tested apart, and the device folder is a temporary one, so the result
 * does not depend on the machine running the test.
 */
#include "hud/SceneGraphBackend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using SceneGraphBackend::Decision;

// When start-up pays for asking OpenGL its renderer, and when the answer is known for free.
class SceneGraphBackendTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decision_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("userChose");
        QTest::addColumn<bool>("gpu");
        QTest::addColumn<Decision>("expected");
        QTest::newRow("X11 with a GPU: ask") << "xcb" << false << true << Decision::askOpenGL;
        QTest::newRow("offscreen with a GPU: ask") << "offscreen" << false << true << Decision::askOpenGL;
        QTest::newRow("no GPU device: software at once") << "xcb" << false << false << Decision::software;
        QTest::newRow("native Wayland, GPU: its own path") << "wayland" << false << true << Decision::keepDefault;
        // The GPU is absent here on purpose: without the user's choice this row would give
        // software, so it shows that the choice comes first.
        QTest::newRow("the user chose") << "xcb" << true << false << Decision::keepDefault;
    }
    void decision()
    {
        QFETCH(QString, platform);
        QFETCH(bool, userChose);
        QFETCH(bool, gpu);
        QFETCH(Decision, expected);
        QCOMPARE(SceneGraphBackend::decide(platform, userChose, gpu), expected);
    }

    void gpuDeviceNodes_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("expected");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("empty dri folder") << QStringList{"dri/"} << false;
        QTest::newRow("render node") << QStringList{"dri/renderD128"} << true;
        QTest::newRow("card only") << QStringList{"dri/card0"} << true;
        QTest::newRow("nvidia") << QStringList{"nvidiactl"} << true;
        // A dri folder with something in it is not enough; the entry has to be a card or render
        // node.
        QTest::newRow("something else in dri") << QStringList{"dri/by-path/"} << false;
    }
    void gpuDeviceNodes()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, expected);
        QTemporaryDir dev;
        for (const QString &f : files) {
            // A trailing slash asks for a folder, other names for an empty file. Such plain files
            // must count as nodes, so detection cannot insist on real character devices.
            if (f.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(dev.filePath(f)));
                continue;
            }
            QDir().mkpath(QFileInfo(dev.filePath(f)).absolutePath());
            QFile file(dev.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(SceneGraphBackend::hasGpuDevice(dev.path()), expected);
    }
};

QTEST_GUILESS_MAIN(SceneGraphBackendTest)
#include "SceneGraphBackendTest.moc"
