// The one-encoder-pass path against whisper_full on real speech: the multilingual base model
// (tools/provision-models) and sentences spoken by espeak-ng.
#include "speech/OnePassDecoder.h"

#include "speech/RestrictedLanguageSampler.h"
#include "speech/WhisperEngine.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>
#include <soxr.h>
#include <whisper.h>

namespace {

// Blocks the calling thread without running an event loop, so the awaited work has to finish
// without events delivered to this thread. Waiting on each future in turn also keeps two engine
// jobs from overlapping within a test.
template<typename T> T await(QFuture<T> f)
{
    f.waitForFinished();
    return f.result();
}

// ORVANTA_CACHE replaces the whole cache directory, not just the models folder under it.
QString baseModel()
{
    // The home directory default applies only when the variable is unset. Set but empty, it gives
    // the path "/models/ggml-base.bin".
    const QString cache = qEnvironmentVariable("ORVANTA_CACHE", QDir::homePath() + QStringLiteral("/.cache/orvanta"));
    return cache + QStringLiteral("/models/ggml-base.bin");
}

// espeak-ng's 22.05 kHz speech, resampled to 16 kHz mono.
std::vector<float> speak(const QString &voice, const QString &text)
{
    // The directory and the wav in it are removed on whichever return is taken, so the file has to
    // be read in full before leaving.
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("s.wav"));
    QProcess p;
    p.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), voice, QStringLiteral("-w"), wav, text});
    // A missing espeak-ng, a timeout and a non-zero exit code all end in an empty vector. Callers
    // that need real speech check the size themselves.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    SF_INFO info{};
    SNDFILE *f = sf_open(wav.toLocal8Bit().constData(), SFM_READ, &info);
    if (!f)
        return {};
    // sf_readf_float counts frames but writes frames times channels floats. Sizing for all
    // channels keeps the read inside the buffer even for a stereo file, which is turned away only
    // after the file is closed.
    std::vector<float> in(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(f, in.data(), info.frames);
    sf_close(f);
    if (info.channels != 1)
        return {};
    // Room for the converted length plus 16 spare samples: 22050 samples at 22050 Hz give 16000 +
    // 16 = 16016. The product is taken in double so that the rate ratio isn't cut to an integer.
    std::vector<float> out(size_t(double(in.size()) * 16000.0 / info.samplerate) + 16);
    size_t done = 0;
    // With null specs soxr takes interleaved float samples and its default quality. The count it
    // writes to done can be below the room given, hence the resize that drops the unused tail.
    soxr_oneshot(info.samplerate, 16000, 1, in.data(), in.size(), nullptr, out.data(), out.size(), &done, nullptr,
                 nullptr, nullptr);
    out.resize(done);
    return out;
}

// What the engine did before the one-pass path: a 30 s detection window, then whisper_full.
struct Reference
{
    // Segments trimmed and joined by single spaces, so that spacing at segment borders plays no
    // part in a comparison.
    QString text;
    QString language;
};

// Overwrites the spectrogram, encoder output and decoder cache kept in st. A decoder that shares
// the state has to encode again before it transcribes. The returned strings are copies and outlive
// later passes.
Reference fullReference(whisper_context *ctx, whisper_state *st, const std::vector<float> &s, const QStringList &codes)
{
    std::vector<RestrictedLanguageSampler::Candidate> cands;
    // The order of codes is kept in the candidates, and it matters: on equal scores the sampler
    // picks the earliest.
    for (const QString &c : codes)
        cands.push_back({c, whisper_token_lang(ctx, whisper_lang_id(c.toUtf8().constData()))});
    // Detection hears exactly 480000 samples: a shorter clip is followed by silence, and a longer
    // one is cut at 30 s.
    std::vector<float> window(30 * 16000, 0.0f);
    std::copy_n(s.begin(), std::min(s.size(), window.size()), window.begin());
    whisper_pcm_to_mel_with_state(ctx, st, window.data(), int(window.size()), 4);
    whisper_encode_with_state(ctx, st, 0, 4);
    // Only the start-of-transcript token is decoded. The model predicts the language token right
    // after it, so this single row of logits holds the scores of all candidate languages.
    const whisper_token sot = whisper_token_sot(ctx);
    whisper_decode_with_state(ctx, st, &sot, 1, 0, 4);
    RestrictedLanguageSampler sampler(std::move(cands));
    // The span is one vocabulary row, owned by the state and valid until the next decode on it. It
    // is used up here, before whisper_full_with_state runs.
    sampler.update({sot}, std::span<const float>(whisper_get_logits_from_state(st), size_t(whisper_n_vocab(ctx))), {});
    // Kept in a named variable because p.language below stores a bare pointer to these bytes,
    // which must live until whisper_full_with_state returns.
    const QByteArray lang = sampler.chosen()->toUtf8();

    whisper_full_params p = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    p.n_threads = 4;
    p.language = lang.constData();
    // Text left in the state by an earlier test must not become a prompt for this one.
    p.no_context = true;
    p.no_timestamps = true;
    p.print_progress = p.print_realtime = p.print_timestamps = false;
    p.suppress_blank = false;
    // When a decoding fails the thresholds below, whisper_full tries again 0.2 hotter, with five
    // candidates a round. The tests that compare texts need clips that pass at temperature 0.
    p.temperature_inc = 0.2f;
    p.greedy.best_of = 5;
    p.entropy_thold = 2.4f;
    p.logprob_thold = -1.0f;
    p.no_speech_thold = 0.6f;
    p.max_initial_ts = 0.0f;
    whisper_full_with_state(ctx, st, p, s.data(), int(s.size()));
    QStringList parts;
    for (int i = 0; i < whisper_full_n_segments_from_state(st); ++i)
        parts << QString::fromUtf8(whisper_full_get_segment_text_from_state(st, i)).trimmed();
    return {parts.join(QLatin1Char(' ')).trimmed(), QString::fromUtf8(lang)};
}

// Discards whisper's log lines. Installed before the model is loaded, so that the loader's
// messages are dropped too.
void quiet(ggml_log_level, const char *, void *)
{}

} // namespace

class OnePassDecoderTest : public QObject
{
    Q_OBJECT

    whisper_context *m_ctx = nullptr;
    whisper_state *m_state = nullptr;
    WhisperEngine *m_engine = nullptr;

    void requireModel()
    {
        if (!m_ctx)
            QSKIP("no real base model: run tools/provision-models");
    }

private Q_SLOTS:
    void initTestCase()
    {
        whisper_log_set(quiet, nullptr);
        // An absent model is not a failure: the three pointers stay null and the tests that need
        // no model still run.
        if (!QFile::exists(baseModel()))
            return;
        whisper_context_params cp = whisper_context_default_params();
        cp.use_gpu = false;
        // The context comes without a state of its own, because the tests pass the state
        // explicitly and one of them makes a second state from the same context.
        m_ctx = whisper_init_from_file_with_params_no_state(baseModel().toLocal8Bit().constData(), cp);
        QVERIFY(m_ctx);
        m_state = whisper_init_state(m_ctx);
        QVERIFY(m_state);
        m_engine = new WhisperEngine(4, this);
        const auto loaded = await(m_engine->load(baseModel(), 1));
        QVERIFY(loaded && loaded.value());
    }

    // The pointers may be null, since initTestCase can return early at several points. The state
    // goes before the context it was made from, and the engine is deleted by hand so that it is
    // gone before whisper is torn down here.
    void cleanupTestCase()
    {
        delete m_engine;
        if (m_state)
            whisper_free_state(m_state);
        if (m_ctx)
            whisper_free(m_ctx);
    }

    void sameAsWhisperFull_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << "en"
                            << "Please book a table for dinner near the river.";
        QTest::newRow("fr") << "fr"
                            << "Bonjour, je voudrais un café, s'il vous plaît.";
        QTest::newRow("de") << "de"
                            << "Frag den Arzt, ob man das neue Medikament mit Kaffee nehmen kann.";
        QTest::newRow("es") << "es"
                            << "El jardín necesita más agua este verano porque la tierra se seca muy deprisa.";
    }

    // Over the full window, detection then transcription in one pass give the language and the
    // text of the two-pass whisper_full path; through the engine they give the one-pass result
    // for the model's fitted window.
    void sameAsWhisperFull()
    {
        requireModel();
        QFETCH(QString, voice);
        QFETCH(QString, text);
        const std::vector<float> s = speak(voice, text);
        // More than one second of sound. An empty result of speak stops the test here, before two
        // empty texts could compare as equal.
        QVERIFY(s.size() > 16000);
        const QStringList codes{QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("es")};
        const Reference ref = fullReference(m_ctx, m_state, s, codes);
        // Only the English clip must be heard as its own language. For the other voices it is
        // enough that both paths choose the same one, even if synthetic speech misleads the model.
        if (voice == QLatin1String("en"))
            QCOMPARE(ref.language, voice);

        // One call to encode serves both steps: the language is read from that pass's logits, then
        // the same decoder transcribes with it. A failed step leaves its field empty, which the
        // comparisons below then show.
        auto onePass = [&](int audioCtx) {
            OnePassDecoder d(m_ctx, m_state, 4);
            Reference r;
            if (!d.encode(s.data(), int(s.size()), audioCtx))
                return r;
            // Built in the same order as in fullReference, so that a tie would be settled alike on
            // both paths.
            std::vector<RestrictedLanguageSampler::Candidate> cands;
            for (const QString &c : codes)
                cands.push_back({c, whisper_token_lang(m_ctx, whisper_lang_id(c.toUtf8().constData()))});
            RestrictedLanguageSampler sampler(std::move(cands));
            // The logits are read after encode has succeeded and before transcribe runs on the
            // same state.
            sampler.update({whisper_token_sot(m_ctx)}, *d.languageLogits(), {});
            r.language = *sampler.chosen();
            const auto out =
                d.transcribe(whisper_token_lang(m_ctx, whisper_lang_id(r.language.toUtf8().constData())), {});
            if (out)
                r.text = QString::fromUtf8(out->text).trimmed();
            return r;
        };
        // At T > 0 whisper_full's first sampler continues a random stream kept inside the state,
        // out of reach of the public API; these clips decode at T = 0.
        const Reference full = onePass(OnePassDecoder::fullWindow);
        // Language first: the transcription is conditioned on it, so a difference in text says
        // little when the languages already differ.
        QCOMPARE(full.language, ref.language);
        QCOMPARE(full.text, ref.text);

        // A shorter audio context can change what the encoder puts out, so this result is compared
        // with the engine's and not with ref.
        const Reference fitted =
            onePass(OnePassDecoder::fittedAudioCtx(int(s.size()), OnePassDecoder::windowFor(m_ctx)));
        // The engine is given the same samples for detection and for transcription, in that order,
        // as onePass does within a single decoder.
        const auto detected = await(m_engine->detectLanguage(s, codes));
        QVERIFY(detected);
        QCOMPARE(detected->code, fitted.language);
        QCOMPARE(detected->probabilities.size(), codes.size());
        const auto raw = await(m_engine->transcribe(s, detected->code));
        QVERIFY(raw);
        QCOMPARE(raw->text, fitted.text);
        // Without this check two empty texts would count as agreement between the engine and the
        // decoder.
        QVERIFY(!raw->text.isEmpty());
    }

    // With the full window the decoder replays whisper_full token for token.
    void fullWindowMatchesExactly()
    {
        requireModel();
        const std::vector<float> s = speak(QStringLiteral("en"), QStringLiteral("Write down the name of that song."));
        const Reference ref = fullReference(m_ctx, m_state, s, {QStringLiteral("en"), QStringLiteral("fr")});
        OnePassDecoder d(m_ctx, m_state, 4);
        // An audio context of 0 asks for the full window, the same length whisper_full encodes.
        QVERIFY(d.encode(s.data(), int(s.size()), 0));
        // The language is fixed here, whereas ref detects its own among English and French. The
        // texts can match only if that detection also gave English.
        const auto out = d.transcribe(whisper_token_lang(m_ctx, whisper_lang_id("en")), {});
        QVERIFY(out);
        QCOMPARE(QString::fromUtf8(out->text).trimmed(), ref.text);
        // Temperature 0 shows that the greedy decoding was accepted at once, so the equal text
        // owes nothing to random sampling.
        QCOMPARE(out->temperature, 0.0f);
        QVERIFY(!out->runaway);
    }

    // An abort asked for during the encoder pass stops it there, and the next pass on the same
    // state gives the text of a pass never aborted.
    void abortStopsTheEncoderPassMidway()
    {
        requireModel();
#ifndef ORVANTA_WHISPER_ABORTABLE_ENCODER
        QSKIP("this whisper.cpp cannot stop an encoder pass midway");
#endif
        const std::vector<float> s = speak(QStringLiteral("en"), QStringLiteral("Write down the name of that song."));
        const int language = whisper_token_lang(m_ctx, whisper_lang_id("en"));
        // The baseline comes from the same state before any abort, so the two texts differ only by
        // what the aborted pass may have left behind.
        OnePassDecoder plain(m_ctx, m_state, 4);
        QVERIFY(plain.encode(s.data(), int(s.size()), 0));
        const auto expected = plain.transcribe(language, {});
        QVERIFY(expected);

        int calls = 0; // asked once before the pass, then between its steps
        // Answers no to the first question and yes from the second on. The pass therefore starts
        // and is told to stop at its first check inside. A count of exactly 2 shows that nothing
        // asked again after the yes.
        OnePassDecoder midway(m_ctx, m_state, 4, [&] { return ++calls > 1; });
        QVERIFY(!midway.encode(s.data(), int(s.size()), 0));
        QCOMPARE(calls, 2);

        // Built without an abort question, on the state the stopped pass was using. A callback
        // still installed or a half-written encoder output would show up as a failure or as
        // another text.
        OnePassDecoder after(m_ctx, m_state, 4);
        QVERIFY(after.encode(s.data(), int(s.size()), 0));
        const auto again = after.transcribe(language, {});
        QVERIFY(again);
        QCOMPARE(again->text, expected->text);
    }

    void fallbackCandidates_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("text");
        QTest::newRow("es") << "es"
                            << "El jardín necesita más agua este verano porque la tierra se seca muy deprisa.";
        QTest::newRow("fr")
            << "fr"
            << "Penser à envoyer le rapport trimestriel à l'équipe financière avant la fin de la semaine.";
    }

    // A round at T > 0 decodes its five candidates side by side over one copy of the prompt,
    // and keeps the one with the best average log-probability among those that did not fail
    // (the earliest on a tie), as when they are decoded one after the other.
    void fallbackCandidates()
    {
        requireModel();
        if (!OnePassDecoder::canBatchCandidates())
            QSKIP("this whisper.cpp cannot decode several sequences in one state");
        QFETCH(QString, voice);
        QFETCH(QString, text);
        const std::vector<float> s = speak(voice, text);
        QVERIFY(s.size() > 16000);
        // The language is taken from the voice, not detected, so a wrong detection can't disturb
        // what is tested here.
        const int language = whisper_token_lang(m_ctx, whisper_lang_id(voice.toUtf8().constData()));
        const int audioCtx = OnePassDecoder::fittedAudioCtx(int(s.size()), OnePassDecoder::windowFor(m_ctx));
        OnePassDecoder d(m_ctx, m_state, 4);
        // Encodes again before each transcription, so that no round starts from what the previous
        // one left in the state. A failed pass gives an empty optional.
        auto decode = [&](const OnePassDecoder::Options &o) {
            return d.encode(s.data(), int(s.size()), audioCtx) ? d.transcribe(language, o) : std::nullopt;
        };
        // Works out the winner afresh from the reported candidates. The strict comparison keeps
        // the earliest on a tie: averages of -0.5, -0.3 and -0.3 move best from 0 to 1 and leave
        // it there.
        auto checkRule = [](const OnePassDecoder::Text &out) {
            int best = -1;
            for (int j = 0; j < int(out.candidates.size()); ++j) {
                const auto &c = out.candidates[size_t(j)];
                if (!c.failed && (best < 0 || c.avgLogProb > out.candidates[size_t(best)].avgLogProb))
                    best = j;
            }
            // If all candidates failed, best is still -1, and this check leaves the lambda before
            // it is used as an index.
            QVERIFY(best >= 0);
            QCOMPARE(out.chosen, best);
            QCOMPARE(out.text, out.candidates[size_t(best)].text);
        };

        // One round of five at T = 0.2, whatever the greedy decoding scores.
        OnePassDecoder::Options round;
        // A step of 1.0 would put the following round at 1.2. The checks below count on staying in
        // the first round, with the temperature reported as 0.2.
        round.temperature = 0.2f;
        round.temperatureIncrement = 1.0f;
        round.batchCandidates = false;
        const auto inTurn = decode(round);
        round.batchCandidates = true;
        const auto together = decode(round);
        // Both must hold a value before the loop takes their addresses.
        QVERIFY(inTurn && together);
        // The two schedules may sample different candidates: a batched matrix product rounds
        // its last bits differently. What they keep follows the same rule.
        for (const OnePassDecoder::Text *out : {&*inTurn, &*together}) {
            QCOMPARE(out->temperature, 0.2f);
            QCOMPARE(out->candidates.size(), size_t(5));
            checkRule(*out);
            // A failed check inside checkRule returns from the lambda only, so the loop has to ask
            // whether a failure was recorded.
            if (QTest::currentTestFailed())
                return;
        }

        // The default decoding: greedy first, the fallback only below its thresholds.
        const auto normal = decode({});
        QVERIFY(normal);
        // Either outcome is valid, as the model's score decides it. A fallback round reports five
        // candidates; an accepted greedy decoding reports one, with an average log-probability no
        // lower than -1.0, the same threshold fullReference sets.
        if (normal->temperature > 0.0f) {
            QCOMPARE(normal->candidates.size(), size_t(5));
            checkRule(*normal);
        } else {
            QCOMPARE(normal->candidates.size(), size_t(1));
            QVERIFY(normal->avgLogProb >= -1.0);
        }
    }

    // A decoding that does not end stops at its window's limit, not at the model's 220 tokens:
    // a loop on a short window costs little, and counts as failed.
    void loopStopsAtTheWindowLimit()
    {
        requireModel();
        const std::vector<float> s = speak(QStringLiteral("fr"), QStringLiteral("Acheter du pain frais."));
        // The second argument is the model's own ceiling: the base model's text context of 448
        // gives 448 / 2 - 4 = 220 tokens.
        const int limit = OnePassDecoder::tokenLimit(int(s.size()), whisper_n_text_ctx(m_ctx) / 2 - 4);
        // Keeps the test meaningful: with a limit close to 220, stopping there would not show that
        // the short clip had lowered it.
        QVERIFY2(limit < 60, qPrintable(QString::number(limit)));
        OnePassDecoder d(m_ctx, m_state, 4);
        OnePassDecoder::Options hot; // sampled far from the greedy text, where endless texts are common
        // An increment of 0 leaves no hotter round to move on to, and eight candidates give eight
        // chances that one doesn't end by itself.
        hot.temperature = 1.0f;
        hot.temperatureIncrement = 0.0f;
        hot.bestOf = 8;
        QVERIFY(d.encode(s.data(), int(s.size()),
                         OnePassDecoder::fittedAudioCtx(int(s.size()), OnePassDecoder::windowFor(m_ctx))));
        const auto out = d.transcribe(whisper_token_lang(m_ctx, whisper_lang_id("fr")), hot);
        QVERIFY(out);
        int stopped = 0;
        for (const auto &c : out->candidates) {
            QVERIFY(c.tokens <= limit);
            // Adds 1 only for a candidate that failed exactly at the limit. One that failed with
            // fewer tokens doesn't count as stopped.
            stopped += c.failed && c.tokens == limit;
        }
        // At least one candidate has to reach the limit, otherwise the bound checked in the loop
        // was never put to use.
        QVERIFY(stopped > 0);
    }

    // A side-by-side round leaves nothing behind in the state: the next recording's greedy
    // decoding is still whisper_full's, token for token.
    void greedyUnchangedAfterSideBySideRound()
    {
        requireModel();
        const std::vector<float> a =
            speak(QStringLiteral("es"), QStringLiteral("Comprar pan fresco y regar las plantas."));
        const std::vector<float> b = speak(QStringLiteral("en"), QStringLiteral("Write down the name of that song."));
        const Reference ref = fullReference(m_ctx, m_state, b, {QStringLiteral("en"), QStringLiteral("fr")});
        // A second state on the same context: the reference run above didn't touch it, so the
        // sampled round is the first thing to happen in it.
        whisper_state *state = whisper_init_state(m_ctx);
        QVERIFY(state);
        {
            // The same decoder handles both recordings, so leftovers in the decoder would show as
            // well as leftovers in the state. The inner block ends its life before the state is
            // freed.
            OnePassDecoder d(m_ctx, state, 4);
            OnePassDecoder::Options round;
            round.temperature = 0.2f;
            round.temperatureIncrement = 1.0f;
            QVERIFY(d.encode(a.data(), int(a.size()), 0));
            const auto sampled = d.transcribe(whisper_token_lang(m_ctx, whisper_lang_id("es")), round);
            QVERIFY(sampled);
            // Five candidates prove that the round really sampled; a greedy decoding would report
            // one and leave nothing to clean up.
            QCOMPARE(sampled->candidates.size(), size_t(5));
            QVERIFY(d.encode(b.data(), int(b.size()), 0));
            const auto out = d.transcribe(whisper_token_lang(m_ctx, whisper_lang_id("en")), {});
            QVERIFY(out);
            QCOMPARE(out->temperature, 0.0f);
            QCOMPARE(QString::fromUtf8(out->text).trimmed(), ref.text);
        }
        whisper_free_state(state);
    }

    // A fitted window left in the state must not shorten a later detection over a recording of
    // more than one window (that path encodes on its own).
    void longRecordingDetectionKeepsFullWindow()
    {
        requireModel();
        const std::vector<float> shortClip = speak(QStringLiteral("fr"), QStringLiteral("Acheter du pain frais."));
        // Speech late in the first window: a window fitted to the short clip would not hear it.
        const std::vector<float> speech = speak(QStringLiteral("de"), QStringLiteral("Die alte Brücke wird gesperrt."));
        // 24 s of silence, then the speech, then silence up to 35 s. The speech starts at sample
        // 384000, inside the first window of 480000, and the total of 560000 samples is longer
        // than one window.
        std::vector<float> longClip(24 * 16000, 0.0f);
        longClip.insert(longClip.end(), speech.begin(), speech.end());
        longClip.resize(35 * 16000, 0.0f);
        const QStringList codes{QStringLiteral("fr"), QStringLiteral("de")};

        // A new engine that has never seen a short clip gives the baseline.
        WhisperEngine fresh(4);
        const auto loaded = await(fresh.load(baseModel(), 1));
        QVERIFY(loaded && loaded.value());
        const auto expected = await(fresh.detectLanguage(longClip, codes));
        QVERIFY(expected);

        // Run right before the detection, so that the window fitted to the short clip is the last
        // one used in the engine's state.
        QVERIFY(await(m_engine->transcribe(shortClip, QStringLiteral("fr"))));
        const auto after = await(m_engine->detectLanguage(longClip, codes));
        QVERIFY(after);
        QCOMPARE(after->code, expected->code);
        // The tables must be equal, not merely close: the same samples over the same window leave
        // no reason to differ, while the chosen code alone could agree by luck.
        QCOMPARE(after->probabilities, expected->probabilities);
    }

    // Windows of different sizes one after the other: each pass hears only its own recording.
    void fittedWindowsDoNotLeak()
    {
        requireModel();
        const std::vector<float> a = speak(QStringLiteral("fr"), QStringLiteral("Acheter du pain frais."));
        std::vector<float> b =
            speak(QStringLiteral("de"), QStringLiteral("Die alte Brücke wird für Reparaturen gesperrt."));
        // 14 s are 224000 samples, or 700 encoder positions of 320 samples. Padding enlarges the
        // window without adding speech.
        b.resize(14 * 16000, 0.0f); // a larger window than a's
        const QStringList codes{QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("en")};

        WhisperEngine fresh(4);
        const auto loaded = await(fresh.load(baseModel(), 1));
        QVERIFY(loaded && loaded.value());
        // The order is a, b, a on one engine. The first visit to a is the baseline, and the second
        // must repeat it after the larger window of b.
        const auto first = await(fresh.detectLanguage(a, codes));
        const auto firstText = await(fresh.transcribe(a, QStringLiteral("fr")));
        QVERIFY(first && firstText);
        QVERIFY(await(fresh.detectLanguage(b, codes)));
        QVERIFY(await(fresh.transcribe(b, QStringLiteral("de"))));
        const auto again = await(fresh.detectLanguage(a, codes));
        const auto againText = await(fresh.transcribe(a, QStringLiteral("fr")));
        QVERIFY(again && againText);
        QCOMPARE(again->probabilities, first->probabilities);
        QCOMPARE(againText->text, firstText->text);
    }

    void silenceIsNotText()
    {
        requireModel();
        // Three seconds of exact zeros, 48000 samples.
        const std::vector<float> silence(3 * 16000, 0.0f);
        OnePassDecoder d(m_ctx, m_state, 4);
        QVERIFY(d.encode(silence.data(), int(silence.size()),
                         OnePassDecoder::fittedAudioCtx(int(silence.size()), OnePassDecoder::windowFor(m_ctx))));
        const auto out = d.transcribe(whisper_token_lang(m_ctx, whisper_lang_id("en")), {});
        QVERIFY(out);
        // Either dropped as no speech or a bracketed non-speech mark; never a runaway.
        QVERIFY(!out->runaway);
        // The size counts UTF-8 bytes, and an empty text passes. On failure the text itself is
        // printed.
        QVERIFY2(out->text.size() < 40, out->text.c_str());
    }

    void fittedWindow_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("floor");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("expected");
        // A margin of -1 turns fitting off: 5 s would need 250 positions of 320 samples, yet all
        // 1500 are kept.
        QTest::newRow("full window kept") << 5 * 16000 << 0 << -1 << 1500;
        // 32000 samples are 100 positions, plus a margin of 100 makes 200. The floor lifts that to
        // 500, which rounds up to two blocks of 256.
        QTest::newRow("under the floor") << 2 * 16000 << 500 << 100 << 512;
        // 1000 positions plus 100 exceed the floor, and 1100 rounds up to five blocks, 1280.
        QTest::newRow("over the floor") << 20 * 16000 << 500 << 100 << 1280;
        // 412 + 100 is already 512, so no further block is added.
        QTest::newRow("exact block") << 412 * 320 << 0 << 100 << 512;
        QTest::newRow("partial position rounds up") << 321 << 0 << 0 << 256;
        // 1250 + 100 = 1350 would round up to 1536, so the result is cut to the full window of
        // 1500.
        QTest::newRow("block past the full window") << 25 * 16000 << 500 << 100 << 1500;
        QTest::newRow("never past 30 s") << 30 * 16000 << 500 << 100 << 1500;
        // Even without samples the window is one block, never 0, which encode would take as the
        // full window.
        QTest::newRow("empty") << 0 << 0 << 0 << 256;
    }

    void fittedWindow()
    {
        QFETCH(int, samples);
        QFETCH(int, floor);
        QFETCH(int, margin);
        QFETCH(int, expected);
        QCOMPARE(OnePassDecoder::fittedAudioCtx(samples, {floor, margin}), expected);
    }

    // Each catalogue and test model by its encoder's shape; one never measured keeps 30 s.
    void windowPerModel_data()
    {
        QTest::addColumn<int>("mels");
        QTest::addColumn<int>("layers");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("fitted");
        QTest::newRow("base") << 80 << 6 << 512 << true;
        QTest::newRow("small") << 80 << 12 << 768 << true;
        QTest::newRow("tiny: not measured") << 80 << 4 << 384 << false;
        QTest::newRow("medium: not measured") << 80 << 24 << 1024 << false;
        QTest::newRow("large-v3-turbo") << 128 << 32 << 1280 << true;
        QTest::newRow("turbo's shape with 80 bands") << 80 << 32 << 1280 << false;
        QTest::newRow("small's shape with 128 bands") << 128 << 12 << 768 << false;
    }
    void windowPerModel()
    {
        QFETCH(int, mels);
        QFETCH(int, layers);
        QFETCH(int, state);
        QFETCH(bool, fitted);
        const OnePassDecoder::Window w = OnePassDecoder::windowFor(mels, layers, state);
        QCOMPARE(w.margin >= 0, fitted);
        // A 5 s dictation: a fitted window is well under 30 s, the full one is 30 s.
        const int ctx = OnePassDecoder::fittedAudioCtx(5 * 16000, w);
        QVERIFY2(fitted ? ctx <= 768 : ctx == OnePassDecoder::fullWindow, qPrintable(QString::number(ctx)));
    }

    // The expected value is how many leading tokens stay: what precedes the loop plus one copy of
    // the repeated part. In the second row that is 9, 8 and one pair 1, 2, so 4. Two copies are
    // left alone, as people do repeat themselves.
    void repeatedTail_data()
    {
        QTest::addColumn<QList<int>>("tokens");
        QTest::addColumn<int>("kept");
        QTest::newRow("phrase thrice") << QList<int>{1, 2, 3, 1, 2, 3, 1, 2, 3} << 3;
        QTest::newRow("after a prefix") << QList<int>{9, 8, 1, 2, 1, 2, 1, 2, 1, 2} << 4;
        QTest::newRow("one token looping") << QList<int>{4, 5, 5, 5, 5, 5} << 2;
        QTest::newRow("twice is speech") << QList<int>{1, 2, 1, 2} << 4;
        QTest::newRow("no repeat") << QList<int>{1, 2, 3, 4, 5} << 5;
        QTest::newRow("repeat not at the end") << QList<int>{7, 7, 7, 1, 2} << 5;
        QTest::newRow("empty") << QList<int>{} << 0;
    }

    void repeatedTail()
    {
        QFETCH(QList<int>, tokens);
        QFETCH(int, kept);
        const std::vector<int32_t> t(tokens.begin(), tokens.end());
        QCOMPARE(int(OnePassDecoder::collapseRepeatedTail(t)), kept);
    }

    // The rows fit a rule of at least three copies at the end that together span at least 24
    // tokens. Three copies of the sentence make 30, while 7, 8 three times makes 6 and is still
    // taken for speech.
    void loopShowsEarly_data()
    {
        QTest::addColumn<QList<int>>("tokens");
        QTest::addColumn<bool>("loop");
        const QList<int> sentence{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("a sentence thrice") << QList<int>{42} + sentence + sentence + sentence << true;
        QTest::newRow("a sentence twice") << sentence + sentence << false;
        QTest::newRow("no, no, no") << QList<int>{7, 8, 7, 8, 7, 8} << false;
        // With the next row this pins the border: 24 equal tokens are a loop, 23 are not.
        QTest::newRow("one token 24 times") << QList<int>(24, 5) << true;
        QTest::newRow("one token 23 times") << QList<int>(23, 5) << false;
        QTest::newRow("loop not at the end") << sentence + sentence + sentence + QList<int>{11, 12} << false;
        QTest::newRow("empty") << QList<int>{} << false;
    }
    void loopShowsEarly()
    {
        QFETCH(QList<int>, tokens);
        QFETCH(bool, loop);
        const std::vector<int32_t> t(tokens.begin(), tokens.end());
        QCOMPARE(OnePassDecoder::endsInLoop(t), loop);
    }
};

QTEST_GUILESS_MAIN(OnePassDecoderTest)
#include "OnePassDecoderTest.moc"
