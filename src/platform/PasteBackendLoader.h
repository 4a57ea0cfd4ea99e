#pragma once

#include "platform/PasteBackend.h"

#include <memory>

namespace PasteBackendLoader {
// Picks the backend for this session: ORVANTA_PASTE=x11|portal|none wins; a Wayland session
// uses the desktop portal's keyboard; an X11 session XTest; otherwise none. Logs the choice.
std::unique_ptr<PasteBackend> load(QObject *parent = nullptr);
} // namespace PasteBackendLoader
