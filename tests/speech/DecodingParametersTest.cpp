#include "speech/DecodingParameters.h"

#include <QTest>

// The parameters of a long recording decoded without the voice-activity model: what would change
// a transcript if it drifted.
class DecodingParametersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeRecording()
    {
        std::atomic<bool> abort{false};
        const whisper_full_params p = wholeRecordingParameters(3, "fr", &abort);
        QCOMPARE(p.strategy, WHISPER_SAMPLING_GREEDY);
        QCOMPARE(p.n_threads, 3);
        QCOMPARE(QByteArray(p.language), QByteArray("fr"));
        QVERIFY(!p.detect_language);
        QVERIFY(!p.translate);
        // Each 30-second window on its own: a hallucination never carries into the next.
        QVERIFY(p.no_context);
        QCOMPARE(p.n_max_text_ctx, 0);
        QVERIFY(p.initial_prompt == nullptr);
        QCOMPARE(p.prompt_n_tokens, 0);
        QVERIFY(p.no_timestamps);
        // Five fallbacks, 0.2 to 1.0, with best-of 5 once the temperature is above zero.
        QCOMPARE(p.temperature, 0.0f);
        QCOMPARE(p.temperature_inc, 0.2f);
        QCOMPARE(p.greedy.best_of, 5);
        QCOMPARE(p.entropy_thold, 2.4f);
        QCOMPARE(p.logprob_thold, -1.0f);
        QCOMPARE(p.no_speech_thold, 0.6f);
        QVERIFY(!p.vad);
        QVERIFY(!p.print_progress && !p.print_realtime && !p.print_special && !p.print_timestamps);
    }

    // The flag is read at every step: set from another thread, it stops whisper.cpp.
    void abortFollowsTheFlag()
    {
        std::atomic<bool> abort{false};
        const whisper_full_params p = wholeRecordingParameters(1, "en", &abort);
        QVERIFY(p.abort_callback);
        QVERIFY(!p.abort_callback(p.abort_callback_user_data));
        abort = true;
        QVERIFY(p.abort_callback(p.abort_callback_user_data));
    }
};

QTEST_GUILESS_MAIN(DecodingParametersTest)
#include "DecodingParametersTest.moc"
