#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

// An input device of the sound server (a source that is not a monitor).
struct AudioInputDevice
{
    std::uint32_t id = 0; // the server's index: valid while connected, never stored
    QString uid;          // the source name: what the settings keep
    QString name;         // its description, else the source name
    int channels = 0;

    // Identity is the three fields above; the channel count is information.
    bool operator==(const AudioInputDevice &o) const { return id == o.id && uid == o.uid && name == o.name; }
};

inline size_t qHash(const AudioInputDevice &d, size_t seed = 0)
{
    return qHashMulti(seed, d.id, d.uid, d.name);
}
