'''python-dbusmock template: the desktop portal's Settings interface, enough for tests.

Read answers as the portal does (the value wrapped in one more variant), an unknown key with
the portal's NotFound error. Tests change a setting through org.orvanta.Test.Set, which stores
it and emits SettingChanged like a desktop switching its scheme.
'''
import dbus

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Settings'
SYSTEM_BUS = False
TEST_IFACE = 'org.orvanta.Test'


def load(mock, parameters):
    mock.AddProperty(MAIN_IFACE, 'version', dbus.UInt32(1))
    mock.portal_settings = {}
    scheme = parameters.get('color-scheme')
    if scheme is not None:
        mock.portal_settings[('org.freedesktop.appearance', 'color-scheme')] = dbus.UInt32(scheme)


@dbus.service.method(MAIN_IFACE, in_signature='ss', out_signature='v')
def Read(self, namespace, key):
    value = self.portal_settings.get((namespace, key))
    if value is None:
        raise dbus.exceptions.DBusException('Requested setting not found',
                                            name='org.freedesktop.portal.Error.NotFound')
    return _wrapped(value, 2)


def _wrapped(value, level):
    if isinstance(value, dbus.Struct):
        return dbus.Struct(value, signature=value.signature, variant_level=level)
    return type(value)(value, variant_level=level)


@dbus.service.method(TEST_IFACE, in_signature='ssv', out_signature='')
def Set(self, namespace, key, value):
    self.portal_settings[(namespace, key)] = value
    self.EmitSignal(MAIN_IFACE, 'SettingChanged', 'ssv', [namespace, key, _wrapped(value, 1)])
