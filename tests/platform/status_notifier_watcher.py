'''python-dbusmock template: a desktop panel's StatusNotifier watcher, enough for tests.

Items register and are forgotten; whether a host draws them is the parameter "host" (default
true). Tests switch it through org.orvanta.Test.SetHost, which emits the watcher's signal as a
panel starting or quitting does.
'''
import dbus

BUS_NAME = 'org.kde.StatusNotifierWatcher'
MAIN_OBJ = '/StatusNotifierWatcher'
MAIN_IFACE = 'org.kde.StatusNotifierWatcher'
SYSTEM_BUS = False
TEST_IFACE = 'org.orvanta.Test'


def load(mock, parameters):
    host = bool(parameters.get('host', True))
    mock.AddProperties(MAIN_IFACE, {
        'IsStatusNotifierHostRegistered': dbus.Boolean(host),
        'ProtocolVersion': dbus.Int32(0),
        'RegisteredStatusNotifierItems': dbus.Array([], signature='s'),
    })
    mock.AddMethods(MAIN_IFACE, [
        ('RegisterStatusNotifierItem', 's', '', ''),
        ('RegisterStatusNotifierHost', 's', '', ''),
    ])


@dbus.service.method(TEST_IFACE, in_signature='b', out_signature='')
def SetHost(self, registered):
    self.props[MAIN_IFACE]['IsStatusNotifierHostRegistered'] = dbus.Boolean(registered)
    self.EmitSignal(MAIN_IFACE, 'StatusNotifierHostRegistered' if registered else 'StatusNotifierHostUnregistered',
                    '', [])
