#pragma once

#include "speech/ModelSource.h"
#include "speech/WhisperConversion.h"

#include <QList>
#include <QString>
#include <QStringList>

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
    // The publisher's files on the model hub, at a pinned revision.
    ModelSource source() const;
    // The converted ggml file installed inside the model's folder, the weight type it is converted
    // to, and roughly its size on disk (for the free-space check before a download).
    QString fileName() const;
    WhisperWeightType weightType() const;
    qint64 installedSize() const;
    // Files an earlier version installed under another name; they still count as this model.
    QStringList legacyFileNames() const;

    // The remembered folder when it still holds the model's file; else nothing.
    std::optional<QString> installedFolder() const;
    // The model's file inside that folder.
    std::optional<QString> installedFile() const;
    void setInstalledFolder(const QString &folder) const;

    bool operator==(const WhisperModel &) const = default;

private:
    Case m_case;
};
