#pragma once

#include "platform/ShortcutBackend.h"

#include <memory>

namespace ShortcutBackendLoader {
// Picks the backend for this session: ORVANTA_SHORTCUTS=x11|portal|none wins; a Wayland session
// uses the desktop portal; an X11 session uses key grabs; otherwise none. Logs the choice.
std::unique_ptr<ShortcutBackend> load(QObject *parent = nullptr);
} // namespace ShortcutBackendLoader
