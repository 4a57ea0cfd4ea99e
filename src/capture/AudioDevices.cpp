/*
 * Lists the sound server's input sources and finds the default or the chosen one among them. The
 * overloads without a connection open one for the length of the call, while the others reuse the
 * caller's. Lookups compare source names, the uid, and search the filtered list, so a source left
 * out of the list cannot be found either.
 */
#include "capture/AudioDevices.h"

#include "capture/PulseConnection.h"
#include "core/Logging.h"
#include "core/Settings.h"

#include <QCollator>

#include <algorithm>

namespace AudioDevices {

void sortByName(std::vector<AudioInputDevice> &devices)
{
    // The C locale compares code points and ignores numeric mode: sort as English then.
    const QLocale system;
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so devices whose names compare equal keep the server's order.
    std::stable_sort(devices.begin(), devices.end(), [&](const AudioInputDevice &a, const AudioInputDevice &b) {
        return collator.compare(a.name, b.name) < 0;
    });
}

std::vector<AudioInputDevice> inputDevices(PulseConnection &connection)
{
    std::vector<AudioInputDevice> devices;
    const auto sources = connection.sources();
    // A failed query looks the same to the caller as having no microphone.
    if (!sources)
        return devices;
    for (const auto &s : *sources) {
        // The name is the uid that settings store and lookups compare, so a source without one
        // could not be chosen again.
        if (s.isMonitor || s.spec.channels < 1 || s.name.isEmpty())
            continue;
        devices.push_back({s.index, s.name, s.description.isEmpty() ? s.name : s.description, s.spec.channels});
    }
    sortByName(devices);
    return devices;
}

std::vector<AudioInputDevice> inputDevices()
{
    PulseConnection connection;
    // connect() returns an error when it fails, so a true result means there is no connection.
    if (connection.connect())
        return {};
    return inputDevices(connection);
}

std::optional<AudioInputDevice> systemDefaultInput()
{
    PulseConnection connection;
    if (connection.connect())
        return std::nullopt;
    const QString name = connection.defaultSourceName();
    if (name.isEmpty())
        return std::nullopt;
    for (const auto &d : inputDevices(connection)) {
        // A default source that is a monitor is not in the list, which gives none.
        if (d.uid == name)
            return d;
    }
    return std::nullopt;
}

std::optional<AudioInputDevice> device(const QString &uid)
{
    for (const auto &d : inputDevices()) {
        if (d.uid == uid)
            return d;
    }
    return std::nullopt;
}

std::optional<QString> selectedMicrophoneUID()
{
    const QString uid = Settings::microphoneUID();
    if (uid.isEmpty())
        return std::nullopt;
    return uid;
}

std::optional<AudioInputDevice> applySelectedMicrophone(PulseConnection &connection)
{
    const auto uid = selectedMicrophoneUID();
    if (!uid)
        return std::nullopt;
    for (const auto &d : inputDevices(connection)) {
        if (d.uid == *uid)
            return d;
    }
    qCInfo(lcAudio) << "Micro choisi non branché : micro par défaut du système";
    return std::nullopt;
}

} // namespace AudioDevices
