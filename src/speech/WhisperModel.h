#pragma once

#include <QList>
#include <QString>

#include <optional>

// The two speech models the user can choose, identified everywhere by their raw value.
class WhisperModel
{
public:
    enum class Case { largeV3Turbo, small };

    constexpr WhisperModel(Case c = Case::largeV3Turbo)
        : m_case(c)
    {}

    // Succeeds only for the two exact raw values (case-sensitive, whole string).
    static std::optional<WhisperModel> fromRawValue(const QString &raw);
    static QList<WhisperModel> allCases();
    // The stored choice: small only when "whisperModel" holds small's raw value exactly.
    static WhisperModel current();
    // $XDG_DATA_HOME/Orvanta/Models; reading it does not create it.
    static QString modelsDirectory();

    Case value() const { return m_case; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString label() const;
    // The ggml file of this model in the model repository, and inside its folder.
    QString fileName() const;
    // SHA-1 of the file where upstream publishes one (lower-case hex), else empty.
    QString sha1() const;

    // The remembered folder when it still holds the model's file; else nothing.
    std::optional<QString> installedFolder() const;
    void setInstalledFolder(const QString &folder) const;

    bool operator==(const WhisperModel &) const = default;

private:
    Case m_case;
};
