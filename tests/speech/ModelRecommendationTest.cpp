#include "speech/ModelRecommendation.h"

#include "speech/EngineKernels.h"

#include <QTest>

Q_DECLARE_METATYPE(WhisperModel)

class ModelRecommendationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forMachine_data()
    {
        QTest::addColumn<QString>("gpu");
        QTest::addColumn<WhisperModel>("model");
        QTest::newRow("no GPU: small") << QString() << WhisperModel(WhisperModel::Case::small);
        QTest::newRow("a GPU: large v3 turbo")
            << QStringLiteral("AMD Radeon RX 6600") << WhisperModel(WhisperModel::Case::largeV3Turbo);
    }
    void forMachine()
    {
        QFETCH(QString, gpu);
        QFETCH(WhisperModel, model);
        const ModelRecommendation r = ModelRecommendation::forMachine(gpu);
        QCOMPARE(r.model.rawValue(), model.rawValue());
        QVERIFY(!r.reason.isEmpty());
        // The reason names the device it rests on.
        QCOMPARE(!gpu.isEmpty() && r.reason.contains(gpu), !gpu.isEmpty());
    }

    // No Vulkan device here but Mesa's software one, which ggml leaves out unless told: small.
    void hereWithoutAGpu()
    {
        if (!engineGpuDevice().isEmpty())
            QSKIP("this machine has a GPU");
        QCOMPARE(ModelRecommendation::here().model.rawValue(), WhisperModel(WhisperModel::Case::small).rawValue());
    }
};

QTEST_APPLESS_MAIN(ModelRecommendationTest)
#include "ModelRecommendationTest.moc"
