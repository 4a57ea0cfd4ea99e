#pragma once

#include <QString>

// The recorder's own errors, plus the audio server's refusals passed through with their text.
struct RecorderError
{
    enum class Kind { noInputDevice, converterUnavailable, engine };
    Kind kind = Kind::engine;
    QString engineMessage;

    static RecorderError noInputDevice() { return {Kind::noInputDevice, {}}; }
    static RecorderError converterUnavailable() { return {Kind::converterUnavailable, {}}; }
    static RecorderError engine(QString message) { return {Kind::engine, std::move(message)}; }

    // The user-facing text.
    QString description() const;
};
