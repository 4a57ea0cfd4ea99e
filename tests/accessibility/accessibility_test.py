#!/usr/bin/python3
'''Reads Orvanta's surfaces over AT-SPI, as a screen reader does, and drives them with the
keyboard (xdotool on the test X server): every control and row has a name and a role, the panel
describes the selected note in its search field, and Tab reaches every control of the settings
window and of each step of the guide (Space and Enter act on them).

Needs at-spi2-core (its bus is started here, on the test's session bus), python3-pyatspi,
xdotool and the X server of scripts/test.
    accessibility_test.py <orvanta-surfaces-host>
'''
import os
import shutil
import subprocess
import sys
import time

import pyatspi

HOST = sys.argv[1]
INTERACTIVE = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON,
               pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PAGE_TAB,
               pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PASSWORD_TEXT}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print('FAIL: ' + message, flush=True)
    return condition


def wait_for(predicate, timeout=30.0, what='condition'):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise TimeoutError('timed out waiting for ' + what)


def walk(node):
    '''Every showing object under node.'''
    out = []
    stack = [node]
    while stack:
        obj = stack.pop()
        try:
            states = obj.getState()
            if obj is not node and not states.contains(pyatspi.STATE_SHOWING):
                continue
            out.append(obj)
            stack.extend(reversed([obj.getChildAtIndex(i) for i in range(obj.childCount)]))
        except Exception:  # an object gone while walking
            continue
    return out


def describe(obj):
    return '%s "%s"' % (obj.getRoleName(), obj.name)


def focused(app):
    for obj in walk(app):
        try:
            if obj.getState().contains(pyatspi.STATE_FOCUSED) and obj.getRole() != pyatspi.ROLE_FRAME:
                return obj
        except Exception:
            continue
    return None


def key(*keys):
    subprocess.run(['xdotool', 'key', '--delay', '60'] + list(keys), check=True)


class Surface:
    def __init__(self, name):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_ACCESSIBILITY='1')
        self.proc = subprocess.Popen([HOST, name], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)
        line = self.proc.stdout.readline()
        if line.strip() != 'ready':
            raise RuntimeError('%s did not start' % name)
        self.app = wait_for(self.find, what='%s on the accessibility bus' % name)

    def find(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.proc.pid and app.childCount > 0:
                    return app
            except Exception:
                continue
        return None

    def objects(self):
        return walk(self.app)

    def named(self, role, name):
        return [o for o in self.objects() if o.getRole() == role and o.name == name]

    def tell(self, line):
        self.proc.stdin.write(line + '\n')
        self.proc.stdin.flush()

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


def every_control_named(surface, where):
    for obj in surface.objects():
        if obj.getRole() in INTERACTIVE:
            check(obj.name.strip() != '', '%s: a %s without a name' % (where, obj.getRoleName()))


def tab_cycle(surface, where):
    '''The controls Tab visits: enough presses to go round the window at least once.'''
    presses = 2 * len(interactive_labels(surface)) + 4
    seen = []
    for _ in range(presses):
        key('Tab')
        obj = wait_for(lambda: focused(surface.app), 10, 'a focused control in ' + where)
        seen.append(describe(obj))
    return seen


def current(obj):
    states = obj.getState()
    return states.contains(pyatspi.STATE_SELECTED) or states.contains(pyatspi.STATE_CHECKED)


def interactive_labels(surface):
    '''Controls a keyboard user must reach: enabled ones; page tabs are reached through their tab
    list, with the arrow keys.'''
    return {describe(o) for o in surface.objects()
            if o.getRole() in INTERACTIVE and o.getRole() not in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB)
            and o.getState().contains(pyatspi.STATE_ENABLED) and o.getState().contains(pyatspi.STATE_SENSITIVE)}


def reaches_every_control(surface, where):
    every_control_named(surface, where)
    cycle = tab_cycle(surface, where)
    missing = interactive_labels(surface) - set(cycle)
    check(not missing, '%s: Tab never reaches %s (visited: %s)' % (where, sorted(missing), cycle))
    return cycle


def focus_on(surface, label, where):
    for _ in range(60):
        obj = focused(surface.app)
        if obj is not None and describe(obj) == label:
            return obj
        key('Tab')
        time.sleep(0.05)
    raise AssertionError('%s: Tab never reaches %s' % (where, label))


def test_panel():
    s = Surface('panel')
    try:
        search = wait_for(lambda: s.named(pyatspi.ROLE_TEXT, 'Search fenniks') or s.named(pyatspi.ROLE_ENTRY, 'Search fenniks'),
                          what='the search field')[0]
        check(search.getState().contains(pyatspi.STATE_FOCUSED), 'panel: the search field has the keyboard')
        try:
            wait_for(lambda: search.description.startswith('Selected: Call Anna about the offsite'), 10)
        except TimeoutError:
            check(False, 'panel: the search field describes the selected note (%r)' % search.description)
        lists = [o for o in s.objects() if o.getRole() == pyatspi.ROLE_LIST and o.name == 'Fenniks']
        check(len(lists) == 1, 'panel: one list named Fenniks')
        rows = [o for o in s.objects() if o.getRole() == pyatspi.ROLE_LIST_ITEM]
        check([r.name for r in rows] == ['Call Anna about the offsite', 'Groceries for the weekend', 'Idée de cadeau'],
              'panel: one list item per note, named by its title (%s)' % [r.name for r in rows])
        selected = [r.name for r in rows if r.getState().contains(pyatspi.STATE_SELECTED)]
        check(selected == ['Call Anna about the offsite'], 'panel: the newest note is selected (%s)' % selected)
        key('Down')
        wait_for(lambda: search.description.startswith('Selected: Groceries for the weekend'), 10,
                 'the description to follow the selection')
        rows = [o for o in s.objects() if o.getRole() == pyatspi.ROLE_LIST_ITEM]
        selected = [r.name for r in rows if r.getState().contains(pyatspi.STATE_SELECTED)]
        check(selected == ['Groceries for the weekend'], 'panel: Down selects the next note (%s)' % selected)
        check('2 of 3' in search.description, 'panel: the position is said (%r)' % search.description)
        print('panel: the screen reader hears: window "%s"; %s, %s' %
              (s.app.getChildAtIndex(0).name, describe(search), search.description), flush=True)
        for hint in ('Copy (Ctrl+C)', 'Delete (Ctrl+\u232b)', 'Close (esc)'):
            check(s.named(pyatspi.ROLE_LABEL, hint), 'panel: the key hint %s is read' % hint)
    finally:
        s.close()


def test_tray():
    s = Surface('tray')
    try:
        every_control_named(s, 'tray')
        for name in ('Settings', 'Quit Orvanta', 'Open notes', 'Call Anna about the offsite'):
            check(s.named(pyatspi.ROLE_PUSH_BUTTON, name), 'tray: a button named %s' % name)
        check([o for o in s.objects() if o.name == 'Dictate in'], 'tray: the language lock is named')
        check(s.named(pyatspi.ROLE_LABEL, 'Hold Ctrl+Alt+S anywhere to capture a fennik'),
              'tray: the capture hint is read without its markup')
        check(s.named(pyatspi.ROLE_LABEL, 'Ready · works offline'), 'tray: the status is read')
    finally:
        s.close()


def test_settings():
    s = Surface('settings')
    try:
        wait_for(lambda: s.named(pyatspi.ROLE_PAGE_TAB, 'General'), what='the settings tabs')
        general = reaches_every_control(s, 'settings, General')
        check('check box "Open Orvanta at login"' in general or 'toggle button "Open Orvanta at login"' in general,
              'settings: the login switch is named by its row (%s)' % general)
        # The tab list takes the keyboard once; Right shows the Dictation tab, whose controls are
        # reached in turn.
        focus_on(s, 'page tab list ""', 'settings')
        key('Right')
        wait_for(lambda: s.named(pyatspi.ROLE_COMBO_BOX, 'Microphone'), 10, 'the Dictation tab')
        dictation = reaches_every_control(s, 'settings, Dictation')
        check(any(label.endswith('"Remove English"') for label in dictation), 'settings: remove buttons say what they remove')
    finally:
        s.close()


def test_guide():
    s = Surface('guide')
    try:
        wait_for(lambda: s.named(pyatspi.ROLE_PAGE_TAB, 'Welcome'), what='the guide')
        steps = [('Welcome', None), ('Permissions', 'push button "Allow"'), ('Languages', 'check box "French"'),
                 ('Speech model', 'radio button "Small"'), ('Try it', 'check box "Open Orvanta at login"')]
        for title, control in steps:
            tab = s.named(pyatspi.ROLE_PAGE_TAB, title)
            check(tab and current(tab[0]), 'guide: the current step is %s' % title)
            cycle = reaches_every_control(s, 'guide, ' + title)
            check(all('page tab "%s"' % t in cycle for t, _ in steps), 'guide, %s: Tab reaches every step of the sidebar' % title)
            if control:
                check(control in cycle, 'guide, %s: Tab reaches %s' % (title, control))
            if title == 'Languages':
                # Space toggles a chip.
                focus_on(s, 'check box "Dutch"', 'guide')
                key('space')
                wait_for(lambda: any(o.getState().contains(pyatspi.STATE_CHECKED)
                                     for o in s.named(pyatspi.ROLE_CHECK_BOX, 'Dutch')), 10, 'Space to check Dutch')
                check(describe(focused(s.app)) == 'check box "Dutch"', 'guide: the chip keeps the keyboard after Space')
            if title != 'Try it':
                # Enter is the primary button: on to the next step.
                key('Return')
                following = steps[[t for t, _ in steps].index(title) + 1][0]
                wait_for(lambda: current(s.named(pyatspi.ROLE_PAGE_TAB, following)[0]), 10, 'the next step')
    finally:
        s.close()


def test_hud():
    '''The capsule is one alert whose name is what it shows, so a screen reader announces each row.'''
    s = Surface('hud')
    try:
        def alert(name):
            found = [o for o in s.objects() if o.getRole() == pyatspi.ROLE_ALERT and o.name == name]
            return found[0] if found else None
        def alerts():
            return ['%s' % o.name for o in s.objects() if o.getRole() == pyatspi.ROLE_ALERT]
        for step, name in ((None, 'Recording'), ('progress', 'Transcribing\u2026'),
                           ('saved', 'Fennik saved, cut at 2 minutes: \u201cCall Anna about the offsite\u201d')):
            if step:
                s.tell(step)
            try:
                wait_for(lambda: alert(name), 15, 'the HUD to read %r' % name)
            except TimeoutError:
                check(False, 'hud: an alert named %r (alerts: %s)' % (name, alerts()))
    finally:
        s.close()


def registry_pid():
    '''The accessibility registry daemon the bus started for us (it outlives the bus launcher).'''
    address = subprocess.run(['dbus-send', '--session', '--print-reply=literal', '--dest=org.a11y.Bus',
                              '/org/a11y/bus', 'org.a11y.Bus.GetAddress'], capture_output=True, text=True).stdout.strip()
    if not address:
        return None
    answer = subprocess.run(['dbus-send', '--bus=' + address, '--print-reply=literal', '--dest=org.freedesktop.DBus',
                             '/org/freedesktop/DBus', 'org.freedesktop.DBus.GetConnectionUnixProcessID',
                             'string:org.a11y.atspi.Registry'], capture_output=True, text=True).stdout.split()
    return int(answer[-1]) if answer and answer[-1].isdigit() else None


def main():
    # Each run starts from no settings (the tab shown, the spoken languages).
    shutil.rmtree(os.environ.get('XDG_CONFIG_HOME', '/nonexistent'), ignore_errors=True)
    # Its daemons must not hold the test's output open once it ends.
    launcher = subprocess.Popen(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    registry = None
    try:
        wait_for(lambda: subprocess.run(['dbus-send', '--session', '--print-reply', '--dest=org.a11y.Bus',
                                         '/org/a11y/bus', 'org.a11y.Bus.GetAddress'],
                                        capture_output=True).returncode == 0, what='the accessibility bus')
        for test in (test_panel, test_tray, test_settings, test_guide, test_hud):
            registry = registry or registry_pid()
            print('--- ' + test.__name__, flush=True)
            try:
                test()
            except Exception as e:  # one surface failing does not hide the others
                check(False, '%s: %s' % (test.__name__, e))
    finally:
        registry = registry or registry_pid()
        launcher.terminate()
        launcher.wait(10)
        if registry:
            try:
                os.kill(registry, 15)
            except ProcessLookupError:
                pass
    print('%d failure(s)' % len(failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
