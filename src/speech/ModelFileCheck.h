#pragma once

#include "core/Expected.h"

#include <QString>

// What a structural check of a whisper.cpp ggml model file found.
struct ModelFileInfo
{
    int nVocab = 0;
    int nAudioLayer = 0;
    int nTextLayer = 0;
    int nAudioState = 0;
    int nMels = 0;
    int tensorCount = 0;
    bool multilingual() const { return nVocab >= 51865; }
};

// Walks the whole file (magic, hyper-parameters, mel filters, vocabulary, every tensor header and
// the size of its data) without loading weights, so that whisper.cpp is only ever handed a file it
// can load: it asserts or reads out of bounds on some malformed files, and silently accepts a file
// with no tensors at all. The error is a user-facing description.
Expected<ModelFileInfo, QString> checkModelFile(const QString &path);
