#pragma once

#include <QObject>

// The speech model's state, as the transcription service reports it and every view shows it
// (ModelState in QML, from Orvanta.Components).
namespace ModelState {
Q_NAMESPACE
enum class Kind { Idle, Downloading, Loading, Ready, Failed };
Q_ENUM_NS(Kind)
} // namespace ModelState
