#pragma once

#include <QString>

// The XDG autostart file that starts Orvanta at login: $XDG_CONFIG_HOME/autostart/orvanta.desktop.
namespace AutostartEntry {
QString path();
// Enabled when the file exists and is not hidden.
bool isEnabled();
// Writes or removes the file; on failure returns false and sets the error text.
bool setEnabled(bool enabled, const QString &executable, QString *error);
} // namespace AutostartEntry
