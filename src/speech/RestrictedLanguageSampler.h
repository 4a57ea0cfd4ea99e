#pragma once

#include <QMap>
#include <QString>

#include <optional>
#include <span>
#include <vector>

// Picks the spoken language at the decoder's language step among the user's languages only:
// every other logit is ignored, so the answer is always one of them. One instance per detection.
class RestrictedLanguageSampler
{
public:
    struct Candidate
    {
        QString code;
        int token = 0;
    };
    struct Step
    {
        std::vector<int> tokens;
        std::vector<float> logProbabilities;
        bool completed = false;
    };

    explicit RestrictedLanguageSampler(std::vector<Candidate> candidates);

    // logits: one row of the step's logits, indexed by vocabulary token.
    Step update(std::vector<int> tokens, std::span<const float> logits, std::vector<float> logProbabilities);
    Step finalize(std::vector<int> tokens, std::vector<float> logProbabilities) const;

    const std::vector<Candidate> &candidates() const { return m_candidates; }
    const std::optional<QString> &chosen() const { return m_chosen; }
    // Softmax of the candidates' logits; one entry per code.
    const QMap<QString, float> &probabilities() const { return m_probabilities; }

private:
    std::vector<Candidate> m_candidates;
    std::optional<QString> m_chosen;
    QMap<QString, float> m_probabilities;
};
