'''python-dbusmock template: the desktop portal's GlobalShortcuts interface, enough for tests.

Sessions are created and shortcuts bound as a portal does (answers come as Response signals on
the request path the caller predicts). The desktop's memory of bound shortcuts is kept across
sessions, as a real portal keeps it per application. Tests press and release through the
org.orvanta.Test interface.
'''
import dbus
from gi.repository import GLib

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
SYSTEM_BUS = False
REQUEST_IFACE = 'org.freedesktop.portal.Request'
TEST_IFACE = 'org.orvanta.Test'


def load(mock, parameters):
    mock.AddProperty(MAIN_IFACE, 'version', dbus.UInt32(1))
    mock.portal_sessions = []
    mock.portal_bound = {}
    mock.portal_bind_calls = 0


def _sender_part(sender):
    return sender[1:].replace('.', '_')


def _respond(mock, path, results):
    def emit():
        mock.EmitSignalDetailed(REQUEST_IFACE, 'Response', 'ua{sv}', [dbus.UInt32(0), results], {'path': path})
        return False
    GLib.idle_add(emit)


def _bound_list(mock):
    return dbus.Array([dbus.Struct((i, dbus.Dictionary({'description': p.get('description', ''),
                                                         'trigger_description': p.get('preferred_trigger', '')},
                                                        signature='sv')))
                       for i, p in mock.portal_bound.items()], signature='(sa{sv})')


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender=None):
    path = '/org/freedesktop/portal/desktop/request/%s/%s' % (_sender_part(sender), options['handle_token'])
    session = '/org/freedesktop/portal/desktop/session/%s/%s' % (_sender_part(sender), options['session_handle_token'])
    self.portal_sessions.append(session)
    _respond(self, path, {'session_handle': dbus.String(session)})
    return dbus.ObjectPath(path)


@dbus.service.method(MAIN_IFACE, in_signature='oa{sv}', out_signature='o', sender_keyword='sender')
def ListShortcuts(self, session, options, sender=None):
    path = '/org/freedesktop/portal/desktop/request/%s/%s' % (_sender_part(sender), options['handle_token'])
    _respond(self, path, {'shortcuts': _bound_list(self)})
    return dbus.ObjectPath(path)


@dbus.service.method(MAIN_IFACE, in_signature='oa(sa{sv})sa{sv}', out_signature='o', sender_keyword='sender')
def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
    path = '/org/freedesktop/portal/desktop/request/%s/%s' % (_sender_part(sender), options['handle_token'])
    for shortcut_id, props in shortcuts:
        self.portal_bound[str(shortcut_id)] = {k: str(v) for k, v in props.items()}
    self.portal_bind_calls += 1
    _respond(self, path, {'shortcuts': _bound_list(self)})
    return dbus.ObjectPath(path)


def _emit_all(mock, name, shortcut_id):
    for session in mock.portal_sessions:
        mock.EmitSignalDetailed(MAIN_IFACE, name, 'osta{sv}',
                                [dbus.ObjectPath(session), shortcut_id, dbus.UInt64(0), dbus.Dictionary({}, signature='sv')],
                                {})


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='')
def Press(self, shortcut_id):
    _emit_all(self, 'Activated', shortcut_id)


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='')
def Release(self, shortcut_id):
    _emit_all(self, 'Deactivated', shortcut_id)


@dbus.service.method(TEST_IFACE, in_signature='', out_signature='u')
def BindCalls(self):
    return dbus.UInt32(self.portal_bind_calls)


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='s')
def Trigger(self, shortcut_id):
    return self.portal_bound.get(shortcut_id, {}).get('preferred_trigger', '')
