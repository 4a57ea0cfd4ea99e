#include "speech/ModelRecommendation.h"

#include "speech/EngineKernels.h"

#include <QLocale>
#include <QTest>

Q_DECLARE_METATYPE(WhisperModel)

class ModelRecommendationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // speed: the CPU's matrix speed as a multiple of the one at which Turbo's estimate is 1.5 s.
    void forMachine_data()
    {
        QTest::addColumn<QString>("gpu");
        QTest::addColumn<double>("speed");
        QTest::addColumn<WhisperModel>("model");
        const WhisperModel small(WhisperModel::Case::small);
        const WhisperModel turbo(WhisperModel::Case::largeV3Turbo);
        QTest::newRow("no GPU, measurement failed") << QString() << 0.0 << small;
        QTest::newRow("no GPU, a laptop's CPU") << QString() << 0.1 << small;
        QTest::newRow("no GPU, just too slow for Turbo") << QString() << 0.98 << small;
        QTest::newRow("no GPU, a CPU fast enough for Turbo") << QString() << 1.02 << turbo;
        QTest::newRow("a GPU: large v3 turbo") << QStringLiteral("AMD Radeon RX 6600") << 0.0 << turbo;
        QTest::newRow("a GPU beside a slow CPU") << QStringLiteral("Intel(R) UHD Graphics 620") << 0.1 << turbo;
    }
    void forMachine()
    {
        QFETCH(QString, gpu);
        QFETCH(double, speed);
        QFETCH(WhisperModel, model);
        const WhisperModel turbo(WhisperModel::Case::largeV3Turbo);
        const double turboSpeed = ModelRecommendation::estimatedMs(turbo, 1.0) / 1500.0;
        const ModelRecommendation r = ModelRecommendation::forMachine(gpu, speed * turboSpeed);
        QCOMPARE(r.model.rawValue(), model.rawValue());
        QVERIFY(!r.reason.isEmpty());
        // The reason names what it rests on: the GPU, else the estimated seconds when measured.
        QCOMPARE(r.reason.contains(gpu), true);
        if (gpu.isEmpty() && speed > 0) {
            const double ms = ModelRecommendation::estimatedMs(model, speed * turboSpeed);
            QVERIFY2(r.reason.contains(QLocale().toString(ms / 1000.0, 'f', 1)), qPrintable(r.reason));
        }
    }

    // The measurement on the engine's own kernels: a speed, and Small estimated well under
    // Turbo, on any CPU.
    void measurement()
    {
        const double gflops = ModelRecommendation::measureCpuGflops(2);
        QVERIFY2(gflops > 1 && gflops < 100000, qPrintable(QString::number(gflops)));
        qInfo("%.1f GFLOP/s on 2 threads", gflops); // what ModelRecommendation's work figures divide
        const double small = ModelRecommendation::estimatedMs(WhisperModel(WhisperModel::Case::small), gflops);
        const double turbo = ModelRecommendation::estimatedMs(WhisperModel(WhisperModel::Case::largeV3Turbo), gflops);
        QVERIFY(small > 0 && turbo > 3 * small);
    }

    // No Vulkan device here but Mesa's software one, which ggml leaves out unless told: the
    // measurement decides, and a CPU that is not far beyond Turbo's needs gets Small.
    void hereWithoutAGpu()
    {
        if (!engineGpuDevice().isEmpty())
            QSKIP("this machine has a GPU");
        const double gflops = ModelRecommendation::measureCpuGflops(2);
        if (ModelRecommendation::estimatedMs(WhisperModel(WhisperModel::Case::largeV3Turbo), gflops) < 1500 * 1.2)
            QSKIP("this CPU runs Turbo in about 1.5 s");
        // One measurement for the condition and the answer, so that two runs cannot disagree.
        const ModelRecommendation here = ModelRecommendation::forMachine(QString(), gflops);
        QCOMPARE(here.model.rawValue(), WhisperModel(WhisperModel::Case::small).rawValue());
        QVERIFY2(here.reason.contains(QStringLiteral("5-second")), qPrintable(here.reason)); // measured, says so
    }
};

QTEST_APPLESS_MAIN(ModelRecommendationTest)
#include "ModelRecommendationTest.moc"
