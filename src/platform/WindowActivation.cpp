/*
 * Asks Qt to activate a window and, on the xcb platform, follows up with a _NET_ACTIVE_WINDOW
 * client message sent to the root window. Another platform, or a missing connection, screen or
 * atom, ends the function early and leaves only Qt's request.
 */
#include "platform/WindowActivation.h"

#include <QGuiApplication>
#include <QWindow>

#ifdef ORVANTA_HAVE_X11
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace WindowActivation {

void activate(QWindow *window)
{
    window->requestActivate();
#ifdef ORVANTA_HAVE_X11
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const char name[] = "_NET_ACTIVE_WINDOW";
    // Waits for the server's answer. X takes the name's length explicitly, so the terminating zero
    // is left out.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr);
    if (!screen || !atom)
        return;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom->atom;
    event.data.data32[0] = 2; // source: a pager, i.e. the user
    event.data.data32[1] = XCB_CURRENT_TIME;
    std::free(atom);
    // The window manager listens on the root with these masks, so the message goes there while
    // event.window names the target.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
#endif
}

} // namespace WindowActivation
