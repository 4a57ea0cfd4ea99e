/*
 * Turns one row of decoder logits into a choice among the given candidate tokens. update() picks
 * the largest of the candidates' logits, normalises them with a softmax over the candidates alone,
 * and stores the winning code and the probabilities for the accessors, while appending the token
 * and its log-probability to the vectors passed in. It reports completion at once, so a single
 * step is enough; finalize() passes its vectors through.
 */
#include "speech/RestrictedLanguageSampler.h"

#include <cmath>
#include <limits>

RestrictedLanguageSampler::RestrictedLanguageSampler(std::vector<Candidate> candidates)
    : m_candidates(std::move(candidates))
{}

RestrictedLanguageSampler::Step RestrictedLanguageSampler::update(std::vector<int> tokens,
                                                                  std::span<const float> logits,
                                                                  std::vector<float> logProbabilities)
{
    // Without candidates nothing is appended and chosen() stays unset.
    if (m_candidates.empty())
        return {std::move(tokens), std::move(logProbabilities), true};

    constexpr float minusInfinity = -std::numeric_limits<float>::infinity();
    std::vector<float> l;
    l.reserve(m_candidates.size());
    for (const Candidate &c : m_candidates) {
        float v = (c.token >= 0 && size_t(c.token) < logits.size()) ? logits[size_t(c.token)] : minusInfinity;
        if (std::isnan(v)) // a broken row must not poison the comparison
            v = minusInfinity;
        l.push_back(v);
    }

    size_t best = 0;
    for (size_t i = 1; i < l.size(); ++i)
        if (l[i] > l[best]) // strict: on a tie the earliest candidate wins
            best = i;
    const float m = l[best];

    // Subtracting the maximum keeps exp() at or below 1, so it cannot overflow, and the sum is at
    // least 1. Logits 2 and 0 give 1 and 0.135, hence probabilities 0.88 and 0.12.
    std::vector<double> e(l.size());
    double sum = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        // Nothing usable (all minus infinity, or plus infinity): share equally among the maxima.
        if (std::isfinite(m))
            e[i] = std::exp(double(l[i]) - double(m));
        else
            e[i] = (l[i] == m) ? 1.0 : 0.0;
        sum += e[i];
    }

    m_probabilities.clear();
    for (size_t i = 0; i < l.size(); ++i)
        m_probabilities.insert(m_candidates[i].code, float(e[i] / sum));
    m_chosen = m_candidates[best].code;

    tokens.push_back(m_candidates[best].token);
    logProbabilities.push_back(float(std::log(e[best] / sum)));
    return {std::move(tokens), std::move(logProbabilities), true};
}

RestrictedLanguageSampler::Step RestrictedLanguageSampler::finalize(std::vector<int> tokens,
                                                                    std::vector<float> logProbabilities) const
{
    return {std::move(tokens), std::move(logProbabilities), true};
}
