#pragma once

#include "capture/AudioInputDevice.h"

#include <optional>
#include <vector>

class PulseConnection;

// The microphones the user can choose, read from the sound server at each call.
namespace AudioDevices {
// Sources with at least one channel, monitors left out, sorted by name as file browsers do.
std::vector<AudioInputDevice> inputDevices();
std::optional<AudioInputDevice> systemDefaultInput();
std::optional<AudioInputDevice> device(const QString &uid);
// The stored "microphoneUID", or none when absent or empty.
std::optional<QString> selectedMicrophoneUID();

// The same, over a connection the caller already holds.
std::vector<AudioInputDevice> inputDevices(PulseConnection &connection);
// The chosen microphone when it is connected; none means the server's default source. Logs the
// fallback when the chosen one is missing.
std::optional<AudioInputDevice> applySelectedMicrophone(PulseConnection &connection);

// Case-insensitive, digits by value ("Mic 2" before "Mic 10").
void sortByName(std::vector<AudioInputDevice> &devices);
} // namespace AudioDevices
