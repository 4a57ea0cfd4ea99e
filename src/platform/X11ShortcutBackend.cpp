/*
 * Grabs keys on the X root window and turns raw key events into activated and deactivated signals
 * per identifier. Binding expands a combination into keycodes times lock variants and stores them;
 * presses are matched against that store, and each keycode remembers the identifiers it started so
 * that its release can end them. A keyboard mapping change queues one renewal of the grabs. A null
 * connection means the backend is not functional, and no bindings are stored in that state.
 */
#include "platform/X11ShortcutBackend.h"

#include "core/Logging.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QKeySequence>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// xkb.h names a struct field "explicit".
#define explicit explicit_ // NOLINT(clang-diagnostic-keyword-macro)
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {
constexpr quint32 XK_Num_Lock = 0xff7f;
constexpr uint8_t BadAccess = 10;
// The state bits that decide a match. CapsLock, NumLock and mouse buttons are left out, so they
// cannot spoil one.
constexpr uint16_t relevantModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// Takes Alt as Mod1 and Meta as Mod4 without asking the server. Other Qt modifiers, such as the
// keypad one, are dropped.
uint16_t xModifiers(Qt::KeyboardModifiers mods)
{
    uint16_t m = 0;
    if (mods & Qt::ShiftModifier)
        m |= XCB_MOD_MASK_SHIFT;
    if (mods & Qt::ControlModifier)
        m |= XCB_MOD_MASK_CONTROL;
    if (mods & Qt::AltModifier)
        m |= XCB_MOD_MASK_1;
    if (mods & Qt::MetaModifier)
        m |= XCB_MOD_MASK_4;
    return m;
}
} // namespace

struct X11ShortcutBackend::Private
{
    struct Binding
    {
        QKeyCombination combination;
        uint16_t modifiers = 0;
        std::vector<xcb_keycode_t> keycodes; // those currently grabbed
    };

    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    xcb_key_symbols_t *symbols = nullptr;
    // 0 without XKB; otherwise the one event code that XKB events share.
    uint8_t xkbFirstEvent = 0;
    // The modifier bit that carries NumLock, or 0 when none does.
    uint16_t numLockMask = 0;
    QSocketNotifier *notifier = nullptr;
    std::map<QString, Binding> bindings;
    // Identifiers whose press was reported and whose release is still due, by keycode, since the
    // modifiers may have changed by then.
    std::map<xcb_keycode_t, std::set<QString>> held;
    bool regrabPending = false;

    // X compares a grab's modifiers exactly, so a plain Ctrl grab would stay silent with CapsLock
    // on. With NumLock on 0x10 the variants are 0, 0x02, 0x10 and 0x12, which makes four grabs per
    // keycode.
    std::vector<uint16_t> lockVariants() const
    {
        std::vector<uint16_t> v{0, XCB_MOD_MASK_LOCK};
        if (numLockMask) {
            v.push_back(numLockMask);
            v.push_back(uint16_t(numLockMask | XCB_MOD_MASK_LOCK));
        }
        return v;
    }

    // Looks for a modifier row holding a keycode that produces Num_Lock. The table is flat, one
    // row per modifier: with 4 keycodes per row, index 18 lies in row 4, so the mask becomes 1 <<
    // 4 = 0x10.
    void findNumLock()
    {
        numLockMask = 0;
        xcb_keycode_t *numCodes = xcb_key_symbols_get_keycode(symbols, XK_Num_Lock);
        if (!numCodes)
            return;
        auto *reply = xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
        if (reply) {
            const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply);
            const int perMod = reply->keycodes_per_modifier;
            for (int mod = 0; mod < 8 && !numLockMask; ++mod) {
                for (int k = 0; k < perMod; ++k) {
                    const xcb_keycode_t code = codes[mod * perMod + k];
                    // A zero code is an unused slot in the row and is skipped.
                    for (xcb_keycode_t *n = numCodes; code && *n != XCB_NO_SYMBOL; ++n) {
                        if (*n == code)
                            numLockMask = uint16_t(1u << mod);
                    }
                }
            }
            std::free(reply);
        }
        std::free(numCodes);
    }

    // Clearing the keycodes makes a second call do nothing, so a binding whose grab failed can
    // pass through here again.
    void ungrab(Binding &b)
    {
        for (xcb_keycode_t code : b.keycodes) {
            for (uint16_t variant : lockVariants())
                xcb_ungrab_key(connection, code, root, uint16_t(b.modifiers | variant));
        }
        b.keycodes.clear();
        xcb_flush(connection);
    }

    // Grabs every keycode of the key with every lock variant; a single refusal undoes the lot.
    bool grab(Binding &b, QString *reason)
    {
        const quint32 keysym = keysymForQtKey(b.combination.key());
        if (!keysym) {
            *reason = QStringLiteral("touche non prise en charge");
            return false;
        }
        // A symbol may sit on several keycodes. The list ends with XCB_NO_SYMBOL, is null when
        // there is none, and belongs to the caller.
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        std::vector<xcb_keycode_t> wanted;
        for (xcb_keycode_t *c = codes; c && *c != XCB_NO_SYMBOL; ++c)
            wanted.push_back(*c);
        std::free(codes);
        if (wanted.empty()) {
            *reason = QStringLiteral("aucune touche du clavier ne produit ce symbole");
            return false;
        }
        // The grabs are sent together and checked afterwards, which avoids waiting on the server
        // for each: two keycodes with four variants are eight requests.
        std::vector<xcb_void_cookie_t> cookies;
        for (xcb_keycode_t code : wanted) {
            for (uint16_t variant : lockVariants()) {
                cookies.push_back(xcb_grab_key_checked(connection, 1, root, uint16_t(b.modifiers | variant), code,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
        }
        bool refused = false;
        // Checking goes on after a refusal so that no error stays queued in the connection.
        for (auto cookie : cookies) {
            if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
                if (error->error_code == BadAccess)
                    refused = true;
                else if (reason->isEmpty())
                    *reason = QStringLiteral("erreur X %1").arg(error->error_code);
                std::free(error);
            }
        }
        // Set before the verdict so that ungrab() covers the variants that did succeed; X ignores
        // the request for those this client does not hold.
        b.keycodes = wanted;
        // The reason must come in empty, because text left in it would count as a failure. A
        // refusal overrides any other error's text.
        if (refused || !reason->isEmpty()) {
            if (refused)
                *reason = QStringLiteral("déjà pris par un autre programme");
            ungrab(b);
            return false;
        }
        return true;
    }
};

X11ShortcutBackend::X11ShortcutBackend(QObject *parent)
    : ShortcutBackend(parent)
    , d(std::make_unique<Private>())
{
    int screenNumber = 0;
    // xcb_connect() returns an object even on failure, and that object still has to be released.
    d->connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(d->connection)) {
        xcb_disconnect(d->connection);
        d->connection = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(d->connection));
    // Steps to the screen named by DISPLAY: ":0.1" gives screenNumber 1, so one step.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    d->root = it.data->root;
    d->symbols = xcb_key_symbols_alloc(d->connection);

    // Without detectable auto-repeat a held key sends release/press pairs, which would end a hold.
    if (auto *ext = xcb_get_extension_data(d->connection, &xcb_xkb_id); ext && ext->present) {
        d->xkbFirstEvent = ext->first_event;
        // The server expects this request before any other XKB request from a client.
        auto *use = xcb_xkb_use_extension_reply(d->connection, xcb_xkb_use_extension(d->connection, 1, 0), nullptr);
        if (use && use->supported) {
            const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
            auto *flags = xcb_xkb_per_client_flags_reply(
                d->connection, xcb_xkb_per_client_flags(d->connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
                nullptr);
            if (!flags || !(flags->value & flag))
                qCWarning(lcShortcuts)
                    << "Répétition de touche détectable indisponible : une touche maintenue peut s'interrompre";
            std::free(flags);
            // An XKB client only hears of keymap changes it selects.
            const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
            xcb_xkb_select_events(d->connection, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, 0xff, 0xff, nullptr);
        }
        std::free(use);
    }
    d->findNumLock();
    xcb_flush(d->connection);

    d->notifier = new QSocketNotifier(xcb_get_file_descriptor(d->connection), QSocketNotifier::Read, this);
    connect(d->notifier, &QSocketNotifier::activated, this, &X11ShortcutBackend::readEvents);
    // Replies read by round trips can leave events queued without the socket turning readable.
    if (auto *dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &X11ShortcutBackend::readEvents);
}

X11ShortcutBackend::~X11ShortcutBackend()
{
    // Once readEvents() has dropped a lost connection, the symbols are freed already; returning
    // here avoids freeing them twice.
    if (!d->connection)
        return;
    for (auto &[id, b] : d->bindings)
        d->ungrab(b);
    xcb_key_symbols_free(d->symbols);
    xcb_disconnect(d->connection);
}

bool X11ShortcutBackend::isFunctional() const
{
    return d->connection != nullptr;
}

bool X11ShortcutBackend::bind(const QString &id, QKeyCombination combination, const QString &)
{
    // This also forgets a press still held under the identifier, so the old key's release is not
    // reported for the new binding.
    unbind(id);
    if (!d->connection)
        return false;
    Private::Binding b;
    b.combination = combination;
    b.modifiers = xModifiers(combination.keyboardModifiers());
    QString reason;
    if (!d->grab(b, &reason)) {
        qCWarning(lcShortcuts).noquote() << QStringLiteral("Raccourci « %1 » (%2) non enregistré : %3")
                                                .arg(id, QKeySequence(combination).toString(QKeySequence::PortableText),
                                                     reason);
        Q_EMIT grabFailed(id, reason);
        // Kept so that a keymap change retries it.
        d->bindings[id] = b;
        // The stored binding has no keycodes, so no press matches it until a renewal succeeds.
        return false;
    }
    d->bindings[id] = b;
    return true;
}

// An unknown identifier is ignored. No connection check is needed, since bindings are empty
// without one. Dropping the identifier from the held sets means no deactivated signal follows for
// a key still down.
void X11ShortcutBackend::unbind(const QString &id)
{
    auto it = d->bindings.find(id);
    if (it == d->bindings.end())
        return;
    d->ungrab(it->second);
    d->bindings.erase(it);
    for (auto &[code, ids] : d->held)
        ids.erase(id);
}

// Runs from the event loop after a mapping change. The flag is cleared first so that a later
// change can queue another run. The held map is left alone, so a key that was down still reports
// its release.
void X11ShortcutBackend::regrabAll()
{
    d->regrabPending = false;
    if (!d->connection)
        return;
    d->findNumLock();
    qCDebug(lcShortcuts) << "Clavier modifié : raccourcis renouvelés";
    for (auto &[id, b] : d->bindings) {
        d->ungrab(b);
        QString reason;
        if (!d->grab(b, &reason)) {
            qCWarning(lcShortcuts).noquote() << QStringLiteral("Raccourci « %1 » non renouvelé : %2").arg(id, reason);
            Q_EMIT grabFailed(id, reason);
        }
    }
}

// Runs when the socket is readable and before the event loop blocks, so finding nothing to read is
// normal.
void X11ShortcutBackend::readEvents()
{
    if (!d->connection)
        return;
    // The notifier is switched off because a dead descriptor would keep firing, and the bindings
    // go so that unbind() never reaches the closed connection.
    if (xcb_connection_has_error(d->connection)) {
        qCWarning(lcShortcuts) << "Connexion X perdue : raccourcis globaux inactifs";
        d->notifier->setEnabled(false);
        xcb_key_symbols_free(d->symbols);
        xcb_disconnect(d->connection);
        d->connection = nullptr;
        d->bindings.clear();
        return;
    }
    while (xcb_generic_event_t *event = xcb_poll_for_event(d->connection)) {
        // The top bit only marks events sent by another client; without it the type compares
        // equal.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
            // Ctrl+Alt is 0x0c; with NumLock on 0x10 the state reads 0x1c, and the mask brings it
            // back to 0x0c.
            const uint16_t mods = key->state & relevantModifiers;
            // Collected before any signal, because a slot may bind or unbind and so change the map
            // being walked.
            std::vector<QString> matched;
            for (const auto &[id, b] : d->bindings) {
                if (b.modifiers != mods)
                    continue;
                for (xcb_keycode_t code : b.keycodes) {
                    if (code == key->detail)
                        matched.push_back(id);
                }
            }
            for (const QString &id : matched) {
                // A repeat of a held key leaves the set as it is but emits activated again.
                d->held[key->detail].insert(id);
                Q_EMIT activated(id);
            }
        } else if (type == XCB_KEY_RELEASE) {
            // The release of the key ends the hold whatever modifiers are still down.
            auto *key = reinterpret_cast<xcb_key_release_event_t *>(event);
            auto it = d->held.find(key->detail);
            if (it != d->held.end()) {
                // Moved out and erased before emitting, so a slot that calls unbind() does not
                // alter the set being walked.
                const std::set<QString> ids = std::move(it->second);
                d->held.erase(it);
                for (const QString &id : ids)
                    Q_EMIT deactivated(id);
            }
        } else if (type == XCB_MAPPING_NOTIFY || (d->xkbFirstEvent && type == d->xkbFirstEvent)) {
            if (type == XCB_MAPPING_NOTIFY)
                xcb_refresh_keyboard_mapping(d->symbols, reinterpret_cast<xcb_mapping_notify_event_t *>(event));
            else {
                // Keysym tables are stale after an XKB map change too.
                xcb_key_symbols_free(d->symbols);
                d->symbols = xcb_key_symbols_alloc(d->connection);
            }
            if (!d->regrabPending) {
                d->regrabPending = true;
                // One change can send several mapping events; the zero timer and the flag gather
                // them into a single renewal.
                QTimer::singleShot(0, this, &X11ShortcutBackend::regrabAll);
            }
        }
        std::free(event);
    }
    xcb_flush(d->connection);
}

// Letters give the lowercase symbol, so Key_S (0x53) becomes 0x73; Shift travels in the modifiers
// instead.
quint32 X11ShortcutBackend::keysymForQtKey(Qt::Key key)
{
    const int k = int(key);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return quint32('a' + (k - Qt::Key_A));
    // Qt and X share these codes, so digits and punctuation pass unchanged.
    if (k >= 0x20 && k <= 0x7e)
        return quint32(k);
    // Both ranges are contiguous: F5 gives 0xffbe + 4 = 0xffc2.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35)
        return quint32(0xffbe + (k - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Return:
        return 0xff0d;
    // Qt's Enter is the keypad key, with a symbol of its own apart from Return.
    case Qt::Key_Enter:
        return 0xff8d;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Pause:
        return 0xff13;
    case Qt::Key_Print:
        return 0xff61;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_End:
        return 0xff57;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    default:
        // grab() takes 0 as unsupported and refuses before sending anything to X.
        return 0;
    }
}
