#pragma once

// Start at login through the XDG autostart entry; the outcome goes to the log only.
namespace LoginItem {
void setLaunchAtLogin(bool enabled);
bool isEnabled();
} // namespace LoginItem
