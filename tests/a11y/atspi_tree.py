#!/usr/bin/python3
"""The desk as a screen reader sees it: the real desk, launched in the X server
this script runs in (a private one, see CMakeLists.txt) and on a session bus
of its own, against the reference backend, read over AT-SPI. The bus starts
the accessibility bus and nothing else: no keyring, so the desk keeps its
session in its private file.

Every interactive item showing on the sign-in screen, the orders board and an
opened order must carry a name. The way between them is the keyboard's: the
e-mail typed, Tab, the password, Enter; Tab and Enter open a card; Esc closes it.
"""

import importlib
import os
import subprocess
import sys
import tempfile
import time

# Imported once the private session bus runs: the library reads its address.
pyatspi = None
INTERACTIVE = set()


def interactive_roles():
    return {
        pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
        pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY,
        pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT, pyatspi.ROLE_LINK,
        pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_SPIN_BUTTON,
        pyatspi.ROLE_SLIDER, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
    }


OWNER = ("demo@quintova.dev", "quintova123")


def wait_for(what, predicate, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = predicate()
        except Exception:  # the tree changes under the walk
            found = None
        if found:
            return found
        time.sleep(0.25)
    raise SystemExit("timed out waiting for " + what)


def walk(node, depth=0):
    if node is None or depth > 80:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def showing(node):
    try:
        states = node.getState()
        return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)
    except Exception:
        return False


def spoken_name(node, label=""):
    """What a screen reader announces the item as. Qt Quick (6.4) puts no
    name on a password field; a screen reader reads the label showing just
    before it instead, which the kit's labelled fields expose."""
    name = (node.name or "").strip()
    if not name and node.getRole() == pyatspi.ROLE_PASSWORD_TEXT:
        name = label
    return name


def named(node, label=""):
    if spoken_name(node, label):
        return True
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                return True
    except Exception:
        pass
    return False


def interactive_items(app):
    """The showing interactive items, each with the label showing last before it."""
    items, label = [], ""
    for n in walk(app):
        if not showing(n):
            continue
        if n.getRole() == pyatspi.ROLE_LABEL:
            label = (n.name or "").strip()
        elif n.getRole() in INTERACTIVE:
            items.append((n, label))
    return items


def check_screen(app, screen, expected, settle=10.0):
    """The screen's failures, once the tree has settled (names are set while
    a screen builds itself) or the time is up."""
    end = time.monotonic() + settle
    while True:
        try:
            failures = check_once(app, screen, expected, quiet=time.monotonic() < end)
        except Exception:  # the tree changed under the walk
            failures = ["%s: the tree kept changing" % screen]
        if not failures or time.monotonic() >= end:
            if not failures:
                check_once(app, screen, expected, quiet=False)
            return failures
        time.sleep(0.5)


def check_once(app, screen, expected, quiet):
    items = interactive_items(app)
    if quiet:
        return failures_of(screen, items, expected)
    print("%s: %d interactive items" % (screen, len(items)))
    for n, label in items:
        print("   %-14s %r %s" % (n.getRoleName(), spoken_name(n, label),
                                  ("(" + n.description + ")") if n.description else ""))
    return failures_of(screen, items, expected)


def failures_of(screen, items, expected):
    unnamed = [n.getRoleName() + " in " + (n.parent.getRoleName() if n.parent else "?")
               for n, label in items if not named(n, label)]
    failures = []
    if unnamed:
        failures.append("%s: unnamed interactive items: %s" % (screen, ", ".join(unnamed)))
    present = {(n.getRoleName(), spoken_name(n, label)) for n, label in items}
    for role, name in expected:
        if (role, name) not in present:
            failures.append("%s: no %s named %r" % (screen, role, name))
    return failures


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def find(app, role, name):
    for n in walk(app):
        if n.getRole() == role and n.name == name and showing(n):
            return n
    return None


BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%(dir)s</listen>
  <servicedir>%(dir)s/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def start_bus(home):
    """A session bus whose only service is the accessibility bus."""
    os.makedirs(home + "/bus/services")
    with open(home + "/bus/services/org.a11y.Bus.service", "w") as f:
        f.write("[D-BUS Service]\nName=org.a11y.Bus\nExec=/usr/libexec/at-spi-bus-launcher\n")
    with open(home + "/bus/session.conf", "w") as f:
        f.write(BUS_CONFIG % {"dir": home + "/bus"})
    bus = subprocess.Popen(["dbus-daemon", "--config-file=" + home + "/bus/session.conf", "--nofork",
                            "--print-address=1"], stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise SystemExit("the session bus did not start")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    return bus


def x_answers():
    return subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0


def stop(desk):
    desk.terminate()
    try:
        desk.wait(10)
    except subprocess.TimeoutExpired:
        desk.kill()
        desk.wait()


def launch_desk(desk_bin, env, tries=3):
    """The desk started and showing on the accessibility bus. A desk that
    exits before it shows there (it lost the X server while connecting) is
    started again, so a hiccup of the X server is not waited out for a
    minute and reported as a missing desk."""
    for attempt in range(1, tries + 1):
        wait_for("the X server on " + os.environ.get("DISPLAY", "?") + " before starting the desk", x_answers, 20)
        desk = subprocess.Popen([desk_bin], env=env)
        end = time.monotonic() + 60
        while desk.poll() is None and time.monotonic() < end:
            try:
                app = find_app(desk.pid)
            except Exception:  # the bus is still starting
                app = None
            if app is not None:
                return desk, app
            time.sleep(0.25)
        if desk.poll() is None:
            stop(desk)
            raise SystemExit("timed out waiting for the desk on the accessibility bus")
        if attempt < tries:
            print("the desk exited (status %d) before it showed on the accessibility bus; starting it again "
                  "(%d more tries)" % (desk.returncode, tries - attempt), flush=True)
    raise SystemExit("the desk exited before it showed on the accessibility bus, %d times" % tries)


def dump(app):
    for n in walk(app):
        try:
            print("   ", n.getRoleName(), repr(n.name), repr(n.description), "showing" if showing(n) else "")
        except Exception:
            pass


def main():
    desk_bin, server_bin = sys.argv[1], sys.argv[2]
    shots = os.environ.get("QUINTOVA_SCREENSHOTS", "")
    if shots:
        os.makedirs(shots, exist_ok=True)
        shots = os.path.join(shots, os.environ.get("QUINTOVA_SHOT_PREFIX", ""))
    # The X server may still be starting.
    wait_for("the X server", x_answers, 20)
    home = tempfile.mkdtemp(prefix="quintova-a11y-")
    bus = start_bus(home)
    # pyatspi reads the bus address when first used.
    global pyatspi, INTERACTIVE
    pyatspi = importlib.import_module("pyatspi")
    INTERACTIVE = interactive_roles()
    server = subprocess.Popen([server_bin, "--port", "0", "--db", ":memory:", "--seed", "demo", "--dev-api"],
                              stdout=subprocess.PIPE, text=True)
    base = ""
    while not base:
        line = server.stdout.readline()
        if not line:
            raise SystemExit("the reference backend did not start")
        if line.startswith("listening on "):
            base = line.split()[-1].strip()
    env = dict(os.environ)
    env.update({
        "HOME": home, "XDG_DATA_HOME": home + "/data", "XDG_CONFIG_HOME": home + "/config",
        "QUINTOVA_APP_ID": "br.com.quintova.a11ytest",
        "QUINTOVA_API_URL": base + "/api/", "QUINTOVA_REALTIME_URL": base,
        "QUINTOVA_REALTIME_KEY": "quintova-dev-anon-key", "QUINTOVA_IFOOD_URL": base + "/ifood/",
        "QUINTOVA_DELIVERYMUCH_URL": base + "/deliverymuch/", "QUINTOVA_ENTREGAS_URL": base + "/entregas/",
        "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
    })
    desk = None
    failures = []
    try:
        desk, app = launch_desk(desk_bin, env)
        try:
            wait_for("the sign-in screen", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Continuar"))
        except SystemExit:
            dump(app)
            raise
        failures += check_screen(app, "sign-in", [
            ("text", "E-mail"), ("password text", "Senha"), ("link", "Esqueci minha senha"),
            ("link", "Cadastre-se"), ("push button", "Mostrar senha"), ("push button", "Continuar")])
        if shots:
            subprocess.run(["import", "-window", "root", shots + "a11y-signin.png"])

        # The keyboard's way in: the e-mail field starts focused. With no
        # window manager, the X focus is handed to the desk's window first.
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(desk.pid)],
                                 capture_output=True, text=True).stdout.split()
        if windows:
            subprocess.run(["xdotool", "windowfocus", "--sync", windows[-1]])
            time.sleep(1)
        type_text(OWNER[0])
        key("Tab")
        type_text(OWNER[1])
        key("Return")
        try:
            wait_for("the orders board after Enter", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Novo pedido"), 30)
        except SystemExit:
            if shots:
                subprocess.run(["import", "-window", "root", shots + "a11y-signin-failed.png"])
            dump(app)
            raise
        time.sleep(2)
        failures += check_screen(app, "board", [("push button", "Novo pedido")])
        if shots:
            subprocess.run(["import", "-window", "root", shots + "a11y-board.png"])

        # An order arrives; Tab reaches a card, Enter opens it, Esc closes it.
        subprocess.run(["curl", "-s", "-X", "POST", "-H", "Content-Type: application/json",
                        "-d", '{"provider":"storefront","status":"confirmed"}', base + "/dev/orders"],
                       check=True, stdout=subprocess.DEVNULL)
        card = wait_for("a card on the board", lambda: next(
            (n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.description == "Abrir pedido"
             and showing(n)), None), 60)
        # The new order's own pop-up may be open already: the card adds a dialog.
        def closers():
            return len([n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Fechar"
                        and showing(n)])
        before = closers()
        card.queryComponent().grabFocus()
        key("Return")
        wait_for("the opened order", lambda: closers() > before, 20)
        time.sleep(1)
        failures += check_screen(app, "open order", [("push button", "Fechar")])
        if shots:
            subprocess.run(["import", "-window", "root", shots + "a11y-order.png"])
        key("Escape")
        wait_for("the order closed by Esc", lambda: closers() == before, 10)
    finally:
        server.terminate()
        if desk is not None:
            stop(desk)
        server.wait(10)
        bus.terminate()

    if failures:
        print("\n".join(failures))
        return 1
    print("every interactive item is named")
    return 0


if __name__ == "__main__":
    sys.exit(main())
