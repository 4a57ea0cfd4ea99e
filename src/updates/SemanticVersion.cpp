/*
 * Reads version strings into a list of numbers and a list of pre-release identifiers, and orders
 * them. Parsing strips the text from the outside in: spaces, a leading v, build metadata, the
 * pre-release, and then the dotted numbers. Comparison walks the same two lists, numbers first.
 */
#include "updates/SemanticVersion.h"

#include <algorithm>

namespace {
constexpr int maxNumberDigits = 18; // fits in 64 bits without overflow checks
constexpr int maxComponents = 8;

std::optional<std::uint64_t> parseNumber(QStringView s)
{
    // An empty part is refused here, which is how "1..2" fails.
    if (s.isEmpty() || s.size() > maxNumberDigits)
        return std::nullopt;
    std::uint64_t n = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c.unicode() - u'0');
    }
    return n;
}

bool isIdentifier(QStringView s)
{
    if (s.isEmpty())
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-';
    });
}
} // namespace

std::optional<SemanticVersion> SemanticVersion::parse(const QString &text)
{
    QStringView s(text);
    s = s.trimmed();
    if (s.isEmpty() || s.size() > maxLength)
        return std::nullopt;
    if (s.front() == u'v' || s.front() == u'V')
        s = s.mid(1);

    // Build metadata is cut off before the search for a hyphen because it may contain one itself,
    // as in "1.2+a-b". It is checked but not stored, so toString() leaves it out.
    if (const auto plus = s.indexOf(u'+'); plus >= 0) {
        const auto build = s.mid(plus + 1);
        for (auto part : build.split(u'.'))
            if (!isIdentifier(part))
                return std::nullopt;
        s = s.left(plus);
    }

    SemanticVersion v;
    // Only the first hyphen separates; later ones belong to an identifier, so "1.0-rc-1" gives the
    // single identifier "rc-1".
    if (const auto dash = s.indexOf(u'-'); dash >= 0) {
        for (auto part : s.mid(dash + 1).split(u'.')) {
            if (!isIdentifier(part) || v.m_preRelease.size() >= maxComponents)
                return std::nullopt;
            v.m_preRelease.append(part.toString());
        }
        s = s.left(dash);
    }

    // Splitting an empty text yields one empty part, which parseNumber() refuses. So "v" and
    // "-beta" fail, and a parsed version has at least one number.
    const auto parts = s.split(u'.');
    if (parts.size() > maxComponents)
        return std::nullopt;
    for (auto part : parts) {
        const auto n = parseNumber(part);
        if (!n)
            return std::nullopt;
        v.m_numbers.push_back(*n);
    }
    return v;
}

QString SemanticVersion::toString() const
{
    QStringList parts;
    for (auto n : m_numbers)
        parts.append(QString::number(n));
    QString s = parts.join(u'.');
    if (!m_preRelease.isEmpty())
        s += u'-' + m_preRelease.join(u'.');
    return s;
}

// The ordering is weak because 1.2 and 1.2.0 compare as equivalent although their stored numbers
// differ.
std::weak_ordering SemanticVersion::operator<=>(const SemanticVersion &other) const
{
    const auto count = std::max(m_numbers.size(), other.m_numbers.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto a = i < m_numbers.size() ? m_numbers[i] : 0;
        const auto b = i < other.m_numbers.size() ? other.m_numbers[i] : 0;
        if (a != b)
            return a <=> b;
    }
    const bool pa = !m_preRelease.isEmpty();
    const bool pb = !other.m_preRelease.isEmpty();
    if (pa != pb)
        return pa ? std::weak_ordering::less : std::weak_ordering::greater;
    const auto n = std::min(m_preRelease.size(), other.m_preRelease.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString &a = m_preRelease[i];
        const QString &b = other.m_preRelease[i];
        const auto na = parseNumber(a);
        const auto nb = parseNumber(b);
        // Numeric identifiers compare by value, so beta.2 comes before beta.10, where a text
        // comparison would reverse them.
        if (na && nb) {
            if (*na != *nb)
                return *na <=> *nb;
        } else if (na || nb) {
            // Numeric identifiers sort before alphanumeric ones.
            return na ? std::weak_ordering::less : std::weak_ordering::greater;
        } else if (const int c = QString::compare(a, b, Qt::CaseSensitive); c != 0) {
            return c < 0 ? std::weak_ordering::less : std::weak_ordering::greater;
        }
    }
    // All shared identifiers are equal here, so the longer list is the newer version: 1.0-beta
    // comes before 1.0-beta.1.
    return m_preRelease.size() <=> other.m_preRelease.size();
}
