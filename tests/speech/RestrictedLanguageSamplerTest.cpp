/*
 * Checks how a language is chosen from one row of logits when only a few tokens are candidates.
 * Each test builds a sampler from pairs of code and token, feeds it hand-made rows, and compares
 * the chosen code and the probabilities, which are a softmax over the candidates alone. No model
 * is needed.
 */
#include "speech/RestrictedLanguageSampler.h"

#include <QTest>

#include <cmath>
#include <limits>

using Sampler = RestrictedLanguageSampler;

class RestrictedLanguageSamplerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void languageStep_data()
    {
        QTest::addColumn<QList<float>>("logits"); // whole row; candidates are tokens 2, 4, 6
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QList<float>>("probabilities"); // fr, en, de
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        QTest::newRow("largest candidate wins")
            << QList<float>{0, 0, 1, 0, 3, 0, 2} << "en" << QList<float>{0.0900306f, 0.665241f, 0.244728f};
        // The 99s belong to no candidate. Among 1, 0 and 0 the first share is 2.718 / 4.718 =
        // 0.576.
        QTest::newRow("other tokens ignored")
            << QList<float>{99, 99, 1, 99, 0, 99, 0} << "fr" << QList<float>{0.576117f, 0.211942f, 0.211942f};
        QTest::newRow("tie: earliest wins")
            << QList<float>{0, 0, 5, 0, 5, 0, 1} << "fr" << QList<float>{0.49546f, 0.49546f, 0.00907f};
        // exp(1000) doesn't fit in a float, so the shares have to come from differences: 1000
        // against 999 is the same as 1 against 0.
        QTest::newRow("large logits do not overflow")
            << QList<float>{0, 0, 1000, 0, 999, 0, 0} << "fr" << QList<float>{0.731059f, 0.268941f, 0.0f};
        // NaN compares false with everything, so it needs care in a search for the largest. Its
        // share is 0 and the other two divide the whole.
        QTest::newRow("NaN never wins") << QList<float>{0, 0, nan, 0, -1, 0, -2} << "en"
                                        << QList<float>{0.0f, 0.731059f, 0.268941f};
        QTest::newRow("all minus infinity: even share, first wins")
            << QList<float>{0, 0, -inf, 0, -inf, 0, -inf} << "fr" << QList<float>{1 / 3.f, 1 / 3.f, 1 / 3.f};
    }
    void languageStep()
    {
        QFETCH(QList<float>, logits);
        QFETCH(QString, chosen);
        QFETCH(QList<float>, probabilities);
        Sampler s({{"fr", 2}, {"en", 4}, {"de", 6}});
        // Nothing is chosen before the first update.
        QVERIFY(!s.chosen());
        const std::vector<float> row(logits.begin(), logits.end());
        // The token passed in is the history; the step returns it with the chosen language token
        // appended, and one log-probability for that new token.
        const auto step = s.update({50258}, row, {});
        QVERIFY(step.completed);
        QCOMPARE(s.chosen(), std::optional<QString>(chosen));
        const int token = chosen == "fr" ? 2 : chosen == "en" ? 4 : 6;
        QCOMPARE(step.tokens, (std::vector<int>{50258, token}));
        QCOMPARE(step.logProbabilities.size(), size_t(1));
        QCOMPARE(s.probabilities().size(), 3);
        const QStringList codes{"fr", "en", "de"};
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            // The looser bound leaves room for the rounded numbers in the table; the sum below is
            // held to a tighter one.
            QVERIFY2(std::abs(s.probabilities().value(codes[i]) - probabilities[i]) < 1e-4f, qPrintable(codes[i]));
            sum += s.probabilities().value(codes[i]);
        }
        QVERIFY(std::abs(sum - 1.0f) < 1e-5f);
        QVERIFY(std::abs(step.logProbabilities[0] - std::log(s.probabilities().value(chosen))) < 1e-4f);
    }

    void exactTieGivesHalfEach()
    {
        // The first candidate has the higher token id, so the tie is shown to follow the
        // candidates' order and not the tokens'.
        Sampler s({{"en", 1}, {"fr", 0}});
        const std::vector<float> row{0.25f, 0.25f};
        s.update({}, row, {});
        QCOMPARE(*s.chosen(), QStringLiteral("en"));
        QCOMPARE(s.probabilities().value("en"), 0.5f);
        QCOMPARE(s.probabilities().value("fr"), 0.5f);
    }

    void laterUpdateReplacesTheTable()
    {
        Sampler s({{"fr", 0}, {"en", 1}});
        s.update({}, std::vector<float>{0, 10}, {});
        // The second row mirrors the first. Added up, they would give 10 and 10 and a half share
        // each; replaced, fr gets about 0.99995.
        s.update({}, std::vector<float>{10, 0}, {});
        QCOMPARE(*s.chosen(), QStringLiteral("fr"));
        QVERIFY(s.probabilities().value("fr") > 0.99f);
    }

    void tokenOutsideTheRowIsNeverChosen()
    {
        // Token 100 lies past the end of a row of two. It must get probability 0 without being
        // read, even though the only rival scores -50.
        Sampler s({{"fr", 100}, {"en", 1}});
        s.update({}, std::vector<float>{0, -50}, {});
        QCOMPARE(*s.chosen(), QStringLiteral("en"));
        QCOMPARE(s.probabilities().value("fr"), 0.0f);
    }

    void finalizeCompletesUnchanged()
    {
        Sampler s({{"fr", 0}});
        // Tokens and log-probabilities come back as given, with no language token added, and no
        // update is needed first.
        const auto step = s.finalize({1, 2}, {-0.5f});
        QVERIFY(step.completed);
        QCOMPARE(step.tokens, (std::vector<int>{1, 2}));
        QCOMPARE(step.logProbabilities, (std::vector<float>{-0.5f}));
    }
};

QTEST_APPLESS_MAIN(RestrictedLanguageSamplerTest)
#include "RestrictedLanguageSamplerTest.moc"
