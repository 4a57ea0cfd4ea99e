#pragma once

#include <QString>
#include <QStringList>

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

// A release version as the feed and the build give it: "1.2.3", "v1.2", "1.2.3-beta.2+build.7".
// Parsing refuses anything else, so a hostile feed string is an invalid version, never a crash.
class SemanticVersion
{
public:
    static std::optional<SemanticVersion> parse(const QString &text);

    const std::vector<std::uint64_t> &numbers() const { return m_numbers; }
    const QStringList &preRelease() const { return m_preRelease; }
    QString toString() const;

    // Missing trailing numbers count as zero; a pre-release sorts before its release;
    // build metadata is ignored.
    std::weak_ordering operator<=>(const SemanticVersion &other) const;
    bool operator==(const SemanticVersion &other) const { return (*this <=> other) == 0; }

    static constexpr int maxLength = 128;

private:
    std::vector<std::uint64_t> m_numbers;
    QStringList m_preRelease;
};
