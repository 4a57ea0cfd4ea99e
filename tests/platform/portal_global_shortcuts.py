'''python-dbusmock template: the desktop portal's GlobalShortcuts interface, enough for tests.

Sessions are created and shortcuts bound as a portal does (answers come as Response signals on
the request path the caller predicts). Two behaviours, switched with SetMode:
- "kde527" (Plasma 5.27 and 6.0, the default): only the shortcuts passed in CreateSession's
  options are registered, and CreateSession's answer lists them; BindShortcuts' list is ignored.
  A session lists exactly the shortcuts it was created with.
  The desktop's record is named after the session token.
- "spec": CreateSession ignores that option; BindShortcuts registers its list.
The desktop's memory of bound shortcuts is kept across sessions of the same token, as a real
portal keeps it. Tests press and release through the org.orvanta.Test interface; it also reports
every call made, in order (Calls).
'''
import dbus
import dbusmock.mockobject
from gi.repository import GLib

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
SYSTEM_BUS = False
REQUEST_IFACE = 'org.freedesktop.portal.Request'
SESSION_IFACE = 'org.freedesktop.portal.Session'
REGISTRY_IFACE = 'org.freedesktop.host.portal.Registry'
TEST_IFACE = 'org.orvanta.Test'


def load(mock, parameters):
    mock.AddProperty(MAIN_IFACE, 'version', dbus.UInt32(1))
    mock.portal_mode = 'kde527'
    mock.portal_registry = False
    mock.portal_sessions = {}      # session path -> token
    mock.portal_closed = set()
    mock.portal_bound = {}         # token -> {id: properties}
    mock.portal_bind_calls = 0
    mock.portal_calls = []
    mock.portal_taken = set()      # triggers the desktop gives to someone else
    mock.portal_refuse = set()     # methods answered with "cancelled"


def _sender_part(sender):
    return sender[1:].replace('.', '_')


def _respond(mock, path, results, code=0):
    def emit():
        mock.EmitSignalDetailed(REQUEST_IFACE, 'Response', 'ua{sv}', [dbus.UInt32(code), results], {'path': path})
        return False
    GLib.idle_add(emit)


def _register(mock, token, shortcuts):
    bound = mock.portal_bound.setdefault(token, {})
    for shortcut_id, props in shortcuts:
        bound[str(shortcut_id)] = {str(k): str(v) for k, v in props.items()}


def _bound_list(mock, token):
    def trigger(p):
        t = p.get('preferred_trigger', '')
        return '' if t in mock.portal_taken else t
    return dbus.Array([dbus.Struct((i, dbus.Dictionary({'description': p.get('description', ''),
                                                         'trigger_description': trigger(p)},
                                                        signature='sv')))
                       for i, p in mock.portal_bound.get(token, {}).items()], signature='(sa{sv})')


def _ids(shortcuts):
    return ','.join(sorted(str(i) for i, _ in shortcuts))


@dbus.service.method(REGISTRY_IFACE, in_signature='sa{sv}', out_signature='', sender_keyword='sender')
def Register(self, app_id, options, sender=None):
    if not self.portal_registry:
        raise dbus.exceptions.DBusException('No such method', name='org.freedesktop.DBus.Error.UnknownMethod')
    self.portal_calls.append('Register:%s' % app_id)


def _close_code(main_path):
    return ('import dbusmock.mockobject\n'
            'main = dbusmock.mockobject.objects["%s"]\n'
            'main.portal_closed.add(self.__dbus_object_path__)\n'
            'main.portal_calls.append("Close:" + main.portal_sessions.get(self.__dbus_object_path__, ""))\n' % main_path)


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender=None):
    path = '/org/freedesktop/portal/desktop/request/%s/%s' % (_sender_part(sender), options['handle_token'])
    token = str(options['session_handle_token'])
    session = '/org/freedesktop/portal/desktop/session/%s/%s' % (_sender_part(sender), token)
    shortcuts = options.get('shortcuts', [])
    self.portal_calls.append('CreateSession:%s:%s' % (token, _ids(shortcuts)))
    if session in self.portal_sessions and session not in self.portal_closed:
        raise dbus.exceptions.DBusException('session exists', name='org.freedesktop.portal.Error.Failed')
    if 'CreateSession' in self.portal_refuse:
        _respond(self, path, {}, 1)
        return dbus.ObjectPath(path)
    self.portal_sessions[session] = token
    self.portal_closed.discard(session)
    if session not in dbusmock.mockobject.objects:
        self.AddObject(session, SESSION_IFACE, {}, [('Close', '', '', _close_code(MAIN_OBJ))])
    results = {'session_handle': dbus.String(session)}
    if self.portal_mode == 'kde527':
        # The session has exactly the actions it was created with.
        self.portal_bound[token] = {}
        _register(self, token, shortcuts)
        results['shortcuts'] = _bound_list(self, token)
    _respond(self, path, results)
    return dbus.ObjectPath(path)


@dbus.service.method(MAIN_IFACE, in_signature='oa{sv}', out_signature='o', sender_keyword='sender')
def ListShortcuts(self, session, options, sender=None):
    path = '/org/freedesktop/portal/desktop/request/%s/%s' % (_sender_part(sender), options['handle_token'])
    token = self.portal_sessions.get(str(session), '')
    self.portal_calls.append('ListShortcuts:%s' % token)
    _respond(self, path, {'shortcuts': _bound_list(self, token)})
    return dbus.ObjectPath(path)


@dbus.service.method(MAIN_IFACE, in_signature='oa(sa{sv})sa{sv}', out_signature='o', sender_keyword='sender')
def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
    path = '/org/freedesktop/portal/desktop/request/%s/%s' % (_sender_part(sender), options['handle_token'])
    token = self.portal_sessions.get(str(session), '')
    self.portal_calls.append('BindShortcuts:%s:%s' % (token, _ids(shortcuts)))
    self.portal_bind_calls += 1
    if 'BindShortcuts' in self.portal_refuse:
        _respond(self, path, {}, 1)
        return dbus.ObjectPath(path)
    if self.portal_mode == 'spec':
        _register(self, token, shortcuts)
    _respond(self, path, {'shortcuts': _bound_list(self, token)})
    return dbus.ObjectPath(path)


def _emit(mock, name, session, shortcut_id):
    mock.EmitSignalDetailed(MAIN_IFACE, name, 'osta{sv}',
                            [dbus.ObjectPath(session), shortcut_id, dbus.UInt64(0), dbus.Dictionary({}, signature='sv')],
                            {})


def _open_sessions_with(mock, match):
    for session, token in list(mock.portal_sessions.items()):
        if session in mock.portal_closed:
            continue
        for shortcut_id, props in mock.portal_bound.get(token, {}).items():
            if match(shortcut_id, props):
                yield session, shortcut_id


def _emit_id(mock, name, shortcut_id):
    for session, i in _open_sessions_with(mock, lambda i, p: i == shortcut_id):
        _emit(mock, name, session, i)


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='')
def Press(self, shortcut_id):
    _emit_id(self, 'Activated', shortcut_id)


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='')
def Release(self, shortcut_id):
    _emit_id(self, 'Deactivated', shortcut_id)


# What Plasma sends when another shortcut's keys are pressed during a hold: the held one is
# released, and at the same moment the other is activated.
@dbus.service.method(TEST_IFACE, in_signature='ss', out_signature='')
def ReleaseThenPressTrigger(self, shortcut_id, trigger):
    _emit_id(self, 'Deactivated', shortcut_id)
    for session, i in _open_sessions_with(self, lambda i, p: p.get('preferred_trigger') == trigger):
        _emit(self, 'Activated', session, i)


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='')
def PressTrigger(self, trigger):
    for session, i in _open_sessions_with(self, lambda i, p: p.get('preferred_trigger') == trigger):
        _emit(self, 'Activated', session, i)


@dbus.service.method(TEST_IFACE, in_signature='', out_signature='u')
def BindCalls(self):
    return dbus.UInt32(self.portal_bind_calls)


@dbus.service.method(TEST_IFACE, in_signature='', out_signature='as')
def Calls(self):
    return dbus.Array(self.portal_calls, signature='s')


@dbus.service.method(TEST_IFACE, in_signature='', out_signature='')
def Reset(self):
    self.portal_mode = 'kde527'
    self.portal_registry = False
    self.portal_bound = {}
    self.portal_calls = []
    self.portal_taken = set()
    self.portal_refuse = set()
    self.portal_bind_calls = 0


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='')
def SetMode(self, mode):
    self.portal_mode = str(mode)


@dbus.service.method(TEST_IFACE, in_signature='b', out_signature='')
def SetRegistry(self, present):
    self.portal_registry = bool(present)


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='')
def SetTaken(self, trigger):
    self.portal_taken.add(str(trigger))


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='')
def SetRefused(self, method):
    self.portal_refuse.add(str(method))


@dbus.service.method(TEST_IFACE, in_signature='s', out_signature='s')
def Trigger(self, shortcut_id):
    for bound in self.portal_bound.values():
        if shortcut_id in bound:
            return bound[shortcut_id].get('preferred_trigger', '')
    return ''
