#include "platform/X11PasteBackend.h"

#include "core/Logging.h"

#include <QStringList>

#include <X11/keysym.h>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

struct X11PasteBackend::Private
{
    xcb_connection_t *connection = nullptr;
    xcb_key_symbols_t *symbols = nullptr;
    xcb_window_t root = XCB_NONE;
    bool xtest = false;

    xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : XCB_NO_SYMBOL;
        std::free(codes);
        return code;
    }

    // WM_CLASS's instance and class of the window, or of the nearest ancestor that has one (the
    // focus is often a child of the client's top-level window).
    QStringList classOf(xcb_window_t window) const
    {
        for (int depth = 0; window != XCB_NONE && window != root && depth < 16; ++depth) {
            xcb_get_property_reply_t *property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                nullptr);
            if (property) {
                const int length = xcb_get_property_value_length(property);
                const QByteArray value(static_cast<const char *>(xcb_get_property_value(property)), length);
                std::free(property);
                if (length > 0)
                    return QString::fromLatin1(value).split(QLatin1Char('\0'), Qt::SkipEmptyParts);
            }
            xcb_query_tree_reply_t *tree =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
            if (!tree)
                break;
            window = tree->parent;
            std::free(tree);
        }
        return {};
    }
};

X11PasteBackend::X11PasteBackend(QObject *parent)
    : PasteBackend(parent)
    , d(std::make_unique<Private>())
{
    int screenNumber = 0;
    d->connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(d->connection))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(d->connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (screens.rem)
        d->root = screens.data->root;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(d->connection, &xcb_test_id);
    d->xtest = extension && extension->present;
    d->symbols = xcb_key_symbols_alloc(d->connection);
}

X11PasteBackend::~X11PasteBackend()
{
    if (d->symbols)
        xcb_key_symbols_free(d->symbols);
    xcb_disconnect(d->connection);
}

bool X11PasteBackend::isFunctional() const
{
    return !xcb_connection_has_error(d->connection) && d->xtest && d->symbols && d->root != XCB_NONE;
}

bool X11PasteBackend::isTerminalClass(const QString &name)
{
    static const QStringList terminals{QStringLiteral("xterm"),
                                       QStringLiteral("uxterm"),
                                       QStringLiteral("urxvt"),
                                       QStringLiteral("rxvt"),
                                       QStringLiteral("konsole"),
                                       QStringLiteral("gnome-terminal"),
                                       QStringLiteral("gnome-terminal-server"),
                                       QStringLiteral("org.gnome.terminal"),
                                       QStringLiteral("org.gnome.console"),
                                       QStringLiteral("kgx"),
                                       QStringLiteral("xfce4-terminal"),
                                       QStringLiteral("terminator"),
                                       QStringLiteral("tilix"),
                                       QStringLiteral("kitty"),
                                       QStringLiteral("alacritty"),
                                       QStringLiteral("wezterm"),
                                       QStringLiteral("org.wezfurlong.wezterm"),
                                       QStringLiteral("foot"),
                                       QStringLiteral("st"),
                                       QStringLiteral("st-256color"),
                                       QStringLiteral("lxterminal"),
                                       QStringLiteral("mate-terminal"),
                                       QStringLiteral("qterminal"),
                                       QStringLiteral("sakura"),
                                       QStringLiteral("terminology"),
                                       QStringLiteral("guake"),
                                       QStringLiteral("yakuake"),
                                       QStringLiteral("tilda"),
                                       QStringLiteral("cool-retro-term"),
                                       QStringLiteral("ghostty"),
                                       QStringLiteral("com.mitchellh.ghostty"),
                                       QStringLiteral("blackbox"),
                                       QStringLiteral("com.raggesilver.blackbox")};
    return terminals.contains(name.toLower());
}

X11PasteBackend::Keystroke X11PasteBackend::keystrokeForFocusedWindow() const
{
    if (!isFunctional())
        return Keystroke::CtrlV;
    xcb_get_input_focus_reply_t *focus =
        xcb_get_input_focus_reply(d->connection, xcb_get_input_focus(d->connection), nullptr);
    if (!focus)
        return Keystroke::CtrlV;
    const xcb_window_t window = focus->focus;
    std::free(focus);
    for (const QString &name : d->classOf(window))
        if (isTerminalClass(name))
            return Keystroke::CtrlShiftV;
    return Keystroke::CtrlV;
}

QCoro::Task<PasteBackend::Outcome> X11PasteBackend::paste()
{
    if (!isFunctional())
        co_return Outcome::Unavailable;
    std::vector<xcb_keycode_t> keys{d->keycode(XK_Control_L)};
    if (keystrokeForFocusedWindow() == Keystroke::CtrlShiftV)
        keys.push_back(d->keycode(XK_Shift_L));
    keys.push_back(d->keycode(XK_v));
    for (const xcb_keycode_t key : keys)
        if (key == XCB_NO_SYMBOL) {
            qCWarning(lcPanel) << "Collage : aucune touche du clavier ne donne Ctrl ou V";
            co_return Outcome::Unavailable;
        }
    for (const xcb_keycode_t key : keys)
        xcb_test_fake_input(d->connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, d->root, 0, 0, 0);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        xcb_test_fake_input(d->connection, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, d->root, 0, 0, 0);
    // A round trip: the server has handled the keys when it answers.
    std::free(xcb_get_input_focus_reply(d->connection, xcb_get_input_focus(d->connection), nullptr));
    co_return Outcome::Pasted;
}
