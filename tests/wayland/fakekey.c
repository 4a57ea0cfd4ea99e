/* Sends keys and pointer input to KWin through its fake-input protocol (org_kde_kwin_fake_input
 * v4), which it offers only to programs named in a .desktop file's X-KDE-Wayland-Interfaces.
 * usage: fakekey +29 +56 +31 sleep:300 -31 -56 -29 move:20,700 click
 *   +CODE / -CODE  press / release an evdev key code; sleep:MS; move:X,Y absolute pointer;
 *   click          left button press and release */
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

/* Stays null until global() binds it, and still null after the first roundtrip when the compositor
   does not offer the interface; main tests for that. */
static struct org_kde_kwin_fake_input *fake_input;

/* Runs once for each interface the compositor announces, from inside the roundtrip in main. It
   binds version 4 even if a higher one is offered, so the behaviour stays fixed; an older offer is
   skipped, as keyboard_key needs version 4. */
static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

/* Does nothing, but the slot must be filled: libwayland calls listener entries without a null
   check. */
static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(int argc, char **argv)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "fakekey: cannot connect to the Wayland compositor\n");
        return 2;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* Waits until the announcements that follow get_registry have been dispatched; without it
       fake_input would still be null below. */
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr, "fakekey: org_kde_kwin_fake_input v4 not offered (no .desktop file naming it?)\n");
        return 3;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "fakekey", "automated tests");
    wl_display_roundtrip(display);
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strncmp(arg, "sleep:", 6) == 0) {
            /* sleep:300 waits 300000 microseconds. Nothing was sent, so the roundtrip at the end
               of the loop is skipped. */
            usleep((useconds_t)atoi(arg + 6) * 1000);
            continue;
        }
        if (strncmp(arg, "move:", 5) == 0) {
            int x = 0, y = 0;
            /* Both numbers are needed: move:20,700 gives 2 conversions, move:20 gives 1 and is
               refused. */
            if (sscanf(arg + 5, "%d,%d", &x, &y) != 2) {
                fprintf(stderr, "fakekey: bad argument %s\n", arg);
                return 1;
            }
            org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_int(x), wl_fixed_from_int(y));
        } else if (strcmp(arg, "click") == 0) {
            org_kde_kwin_fake_input_button(fake_input, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            /* The compositor handles the press before the release is sent. */
            wl_display_roundtrip(display);
            org_kde_kwin_fake_input_button(fake_input, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (arg[0] == '+' || arg[0] == '-') {
            /* The sign picks only the state and atoi starts after it, so +29 and -29 both send
               code 29. */
            org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)atoi(arg + 1),
                                                 arg[0] == '+' ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                               : WL_KEYBOARD_KEY_STATE_RELEASED);
        } else {
            fprintf(stderr, "fakekey: bad argument %s\n", arg);
            return 1;
        }
        /* Flushes the request and waits until the compositor has handled it, so a following sleep:
           counts from delivery. */
        wl_display_roundtrip(display);
    }
    org_kde_kwin_fake_input_destroy(fake_input);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
