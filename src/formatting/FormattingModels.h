#pragma once

#include <QString>
#include <QtGlobal>

// The language model the built-in formatter downloads: a GGUF file from its publisher's hub
// repository, at a pinned revision; the file is checked against the SHA-256 the hub lists for it
// at that revision.
struct FormattingModelInfo
{
    QString displayName;
    QString repository;
    QString revision;
    QString fileName;
    qint64 sizeBytes;   // on disk
    qint64 memoryBytes; // resident while loaded, measured with a 4096-token context

    QString url() const
    {
        return QStringLiteral("https://huggingface.co/%1/resolve/%2/%3").arg(repository, revision, fileName);
    }
    QString treeUrl() const
    {
        return QStringLiteral("https://huggingface.co/api/models/%1/tree/%2").arg(repository, revision);
    }
};

namespace FormattingModels {

// Chosen by bench/formatting: 20 of 24 dictations usable, no invented name, no injection obeyed,
// in 1.5 GB and 3.1 GiB of memory (SmolLM3-3B kept 22 usable in 1.9 GB and 3.6 GiB).
inline FormattingModelInfo defaultModel()
{
    return {QStringLiteral("Granite 3.3 2B Instruct"),
            QStringLiteral("ibm-granite/granite-3.3-2b-instruct-GGUF"),
            QStringLiteral("main"),
            QStringLiteral("granite-3.3-2b-instruct-Q4_K_M.gguf"),
            1'545'302'720,  // Q4_K_M as tools/hf-to-gguf and llama-quantize make it from the hub's weights
            3'249'000'000}; // the helper's peak RSS over bench/formatting's 24 notes (3098 MiB)
}

} // namespace FormattingModels
