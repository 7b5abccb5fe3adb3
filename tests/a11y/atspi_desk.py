#!/usr/bin/python3
"""What the accessibility walks share. The real desk, launched in the X server
the walk runs in (a private one, see CMakeLists.txt) and on a session bus of
its own, against the reference backend and a private CUPS scheduler, read over
AT-SPI. The bus starts the accessibility bus and nothing else: no keyring, so
the desk keeps its session in its private file. AT-SPI is only read, to see
where the focus is and what shows; the keyboard (xdotool) does the rest.

A screen passes when every interactive item showing carries a name, and every
dialog showing too (a screen reader announces a dialog by its name when it
opens)."""

import importlib
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request


class _Later:
    """pyatspi reads the session bus's address when first imported, and the
    bus is the walk's own: imported on first use, once the bus runs."""

    def __getattr__(self, name):
        return getattr(importlib.import_module("pyatspi"), name)


pyatspi = _Later()


class _Interactive:
    roles = None

    def __contains__(self, role):
        if self.roles is None:
            self.roles = interactive_roles()
        return role in self.roles


INTERACTIVE = _Interactive()


def interactive_roles():
    return {
        pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
        pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY,
        pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT, pyatspi.ROLE_LINK,
        pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_SPIN_BUTTON,
        pyatspi.ROLE_SLIDER, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
        pyatspi.ROLE_LIST_ITEM,
    }


OWNER = ("demo@quintova.dev", "quintova123")


# A slower build (the sanitizer build) stretches every wait by this factor.
TIME_FACTOR = float(os.environ.get("QUINTOVA_TEST_TIME_FACTOR") or 1)


def wait_for(what, predicate, timeout=30.0):
    end = time.monotonic() + timeout * TIME_FACTOR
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
    """The showing interactive items and dialogs, each with the label showing
    last before it."""
    items, label = [], ""
    for n in walk(app):
        if not showing(n):
            continue
        if n.getRole() == pyatspi.ROLE_LABEL:
            label = (n.name or "").strip()
        elif n.getRole() in INTERACTIVE or n.getRole() == pyatspi.ROLE_DIALOG:
            items.append((n, label))
    return items


def check_screen(app, screen, expected, settle=10.0):
    """The screen's failures, once the tree has settled (names are set while
    a screen builds itself) or the time is up."""
    end = time.monotonic() + settle * TIME_FACTOR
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


def has_focus(node):
    try:
        return node.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def tab_to(node, what, presses=60, backwards=False):
    """Tab (or Shift+Tab) until `node` holds the keyboard focus."""
    for _ in range(presses):
        if has_focus(node):
            return
        key("shift+Tab" if backwards else "Tab")
        time.sleep(0.12)
    if not has_focus(node):
        raise SystemExit("Tab never reached " + what)


def focus_after(keys, node, what, timeout=5.0):
    key(*keys)
    wait_for(what, lambda: has_focus(node), timeout)


def find_where(app, test):
    for n in walk(app):
        try:
            if test(n) and showing(n):
                return n
        except Exception:
            continue
    return None


def button(app, name, description=None):
    return find_where(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name and (
        description is None or n.description == description))


def gone(app, node_test):
    return find_where(app, node_test) is None


STAGE_ACTIONS = {"Confirmar", "Preparar", "Buscar Entregador", "Pronto P/ Coleta", "Enviar", "Finalizar",
                 "Cancelar"}


def stage_buttons(app, title=None):
    """The stage buttons of an order's full card showing, in the tree's
    order; a card on the board holds its own short ones."""
    return [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name in STAGE_ACTIONS
            and n.description and (title is None or n.description == title) and showing(n)
            and not (n.parent is not None and n.parent.description == "Abrir pedido")]


def card_of(app, title):
    return find_where(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.description == "Abrir pedido"
                      and (n.name == title or n.name.startswith(title + ",")))


def http(base, method, path, body=None):
    data = json.dumps(body).encode() if body is not None else None
    request = urllib.request.Request(base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.loads(reply.read() or b"null")


def status_of(base, display_id):
    for order in http(base, "GET", "/dev/orders"):
        if order["display_id"] == display_id:
            return order["status"]
    return None


CUPSD_CONF = """Listen 127.0.0.1:%(port)d
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
"""

CUPS_FILES_CONF = """ServerRoot %(root)s/etc
ServerBin %(root)s/serverbin
RequestRoot %(root)s/spool
TempDir %(root)s/tmp
CacheDir %(root)s/cache
StateDir %(root)s/state
ErrorLog %(root)s/logs/error_log
AccessLog %(root)s/logs/access_log
PageLog %(root)s/logs/page_log
"""

# Keeps each job whole as a file in the folder its device URI names.
SAVEJOB = """#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct savejob "Unknown" "Save jobs"'; exit 0; fi
dir="${DEVICE_URI#savejob:}"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$dir/$1.part" || exit 1
mv "$dir/$1.part" "$dir/$1.pdf"
"""


def start_cups(home):
    """A CUPS scheduler of the test's own, with one queue, "Balcao", whose jobs
    land in the returned folder; CUPS_SERVER points at it."""
    root = home + "/cups"
    for folder in ("etc", "spool", "tmp", "cache", "state", "logs", "out", "serverbin/backend"):
        os.makedirs(root + "/" + folder)
    for entry in os.listdir("/usr/lib/cups"):
        if entry != "backend":
            os.symlink("/usr/lib/cups/" + entry, root + "/serverbin/" + entry)
    with open(root + "/serverbin/backend/savejob", "w") as f:
        f.write(SAVEJOB)
    os.chmod(root + "/serverbin/backend/savejob", 0o700)
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    with open(root + "/etc/cupsd.conf", "w") as f:
        f.write(CUPSD_CONF % {"port": port})
    with open(root + "/etc/cups-files.conf", "w") as f:
        f.write(CUPS_FILES_CONF % {"root": root})
    os.environ["CUPS_SERVER"] = "127.0.0.1:%d" % port
    cupsd = subprocess.Popen(["/usr/sbin/cupsd", "-f", "-c", root + "/etc/cupsd.conf", "-s",
                              root + "/etc/cups-files.conf"])

    def answers():
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return True
        except OSError:
            if cupsd.poll() is not None:
                raise SystemExit("the private CUPS scheduler exited")
            return False
    wait_for("the private CUPS scheduler", answers, 15)
    subprocess.run(["/usr/sbin/lpadmin", "-p", "Balcao", "-v", "savejob:" + root + "/out", "-D", "Balcao",
                    "-E", "-m", "raw"], check=True)
    return cupsd, root + "/out"


def jobs(folder):
    return [f for f in os.listdir(folder) if f.endswith(".pdf")]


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
        end = time.monotonic() + 60 * TIME_FACTOR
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





class Walk:
    """One desk's day, read screen by screen."""

    def __init__(self, app, base, shots, cups_out):
        self.app, self.base, self.shots, self.cups_out = app, base, shots, cups_out
        self.failures = []

    def shot(self, name):
        # Named after the walk too: the walks show some of the same screens.
        if self.shots:
            walk = os.path.basename(sys.argv[0]).removeprefix("atspi_").removesuffix(".py")
            subprocess.run(["import", "-window", "root", f"{self.shots}a11y-{walk}-{name}.png"])

    def check(self, screen, expected=(), shot=None):
        self.failures += check_screen(self.app, screen, list(expected))
        if shot:
            self.shot(shot)

    def sign_in(self, desk_pid):
        app = self.app
        try:
            wait_for("the sign-in screen", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Continuar"))
        except SystemExit:
            dump(app)
            raise
        self.check("sign-in", [
            ("text", "E-mail"), ("password text", "Senha"), ("link", "Esqueci minha senha"),
            ("link", "Cadastre-se"), ("push button", "Mostrar senha"), ("push button", "Continuar")], "signin")
        # The keyboard's way in: the e-mail field starts focused. With no
        # window manager, the X focus is handed to the desk's window first.
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(desk_pid)],
                                 capture_output=True, text=True).stdout.split()
        self.window = windows[-1] if windows else None
        if windows:
            subprocess.run(["xdotool", "windowfocus", "--sync", windows[-1]])
            time.sleep(1)
        type_text(OWNER[0])
        key("Tab")
        type_text(OWNER[1])
        key("Return")
        try:
            wait_for("the orders board after Enter", lambda: button(app, "Novo pedido"), 30)
        except SystemExit:
            self.shot("signin-failed")
            dump(app)
            raise

    def popup_of(self, display_id, timeout=60):
        """The pop-up of the order numbered `display_id`, once it shows; the
        pop-ups of other orders (the demo's marketplaces bring theirs when
        they like) are closed by Esc meanwhile. Returns its stage buttons."""
        app = self.app
        end = time.monotonic() + timeout * TIME_FACTOR
        while time.monotonic() < end:
            shown = stage_buttons(app)
            if any(("#%s " % display_id) in b.description + " " for b in shown):
                return shown
            if shown:
                self.close_popup(shown[0].description)
            time.sleep(0.3)
        raise SystemExit("timed out waiting for the pop-up of #%s" % display_id)

    def close_popup(self, title):
        key("Escape")
        wait_for("the pop-up of %s closed by Esc" % title, lambda: not stage_buttons(self.app, title), 10)

    def close_stray_popups(self):
        """Another marketplace's order may have popped up meanwhile."""
        for _ in range(5):
            shown = stage_buttons(self.app)
            if not shown:
                return
            self.close_popup(shown[0].description)

    def settle_popups(self, timeout=60):
        """On sign-in every waiting order pops up in turn, and iFood's order
        once its first poll brings it: all closed by Esc before the day's
        flows, so that none comes up in their middle."""
        end = time.monotonic() + timeout * TIME_FACTOR
        fetched, quiet_since = False, None
        while time.monotonic() < end:
            if not fetched:
                fetched = any("/ifood/order/" in r.get("path", "") for r in http(self.base, "GET", "/dev/requests"))
            shown = stage_buttons(self.app)
            if shown:
                self.close_popup(shown[0].description)
                quiet_since = None
            elif fetched:
                quiet_since = quiet_since or time.monotonic()
                if time.monotonic() - quiet_since > 3:
                    return
            time.sleep(0.3)
        raise SystemExit("iFood's order never reached the desk")


    def open_card(self, title):
        """Tab onto the board, the arrows to the order's card, Enter: its
        full card opens."""
        app = self.app
        card = wait_for("the card of " + title, lambda: card_of(app, title), 30)
        cards = [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                 and n.description == "Abrir pedido" and showing(n)]
        for _ in range(60):
            if any(has_focus(c) for c in cards):
                break
            key("Tab")
            time.sleep(0.1)
        else:
            raise SystemExit("Tab never reached a card on the board")
        # From the first column's top, down each column in turn.
        key(*(["Left"] * 4 + ["Up"] * 10))
        for _ in range(4):
            for _ in range(10):
                time.sleep(0.1)
                if has_focus(card):
                    break
                key("Down")
            if has_focus(card):
                break
            key(*(["Right"] + ["Up"] * 10))
        if not has_focus(card):
            raise SystemExit("the arrows never reached the card of " + title)
        key("Return")
        return wait_for("the opened order " + title, lambda: stage_buttons(app, title), 20)



def run(walk_class, day):
    """Starts the bus, the scheduler, the backend and the desk; `day(walk)`
    does the walk's part with a `walk_class` (a Walk) for the signed-in
    desk. Returns the exit status: 1 when a screen failed."""
    desk_bin, server_bin = sys.argv[1], sys.argv[2]
    shots = os.environ.get("QUINTOVA_SCREENSHOTS", "")
    if shots:
        os.makedirs(shots, exist_ok=True)
        shots = os.path.join(shots, os.environ.get("QUINTOVA_SHOT_PREFIX", ""))
    # The X server may still be starting.
    wait_for("the X server", x_answers, 20)
    home = tempfile.mkdtemp(prefix="quintova-a11y-")
    bus = start_bus(home)
    cupsd, cups_out = start_cups(home)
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
    # The desk's single-instance socket lives in the runtime folder: a folder
    # of the walk's own, or another walk's desk on the machine takes the launch.
    os.makedirs(home + "/run", mode=0o700)
    env.update({
        # A state of its own each run: the order journal remembers which order
        # ids popped up already, and every run's backend numbers from 1 again.
        "HOME": home, "XDG_DATA_HOME": home + "/data", "XDG_CONFIG_HOME": home + "/config",
        "XDG_STATE_HOME": home + "/state", "XDG_RUNTIME_DIR": home + "/run",
        "QUINTOVA_APP_ID": "br.com.quintova.a11ytest",
        "QUINTOVA_API_URL": base + "/api/", "QUINTOVA_REALTIME_URL": base,
        "QUINTOVA_REALTIME_KEY": "quintova-dev-anon-key", "QUINTOVA_IFOOD_URL": base + "/ifood/",
        "QUINTOVA_DELIVERYMUCH_URL": base + "/deliverymuch/", "QUINTOVA_ENTREGAS_URL": base + "/entregas/",
        "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
    })
    desk = None
    walk = None
    try:
        desk, app = launch_desk(desk_bin, env)
        walk = walk_class(app, base, shots, cups_out)
        walk.sign_in(desk.pid)
        day(walk)
    except SystemExit:
        if walk is not None:
            walk.shot("failed")
            print("\n".join(walk.failures))
        raise
    finally:
        server.terminate()
        if desk is not None:
            stop(desk)
        server.wait(10)
        cupsd.terminate()
        cupsd.wait(10)
        bus.terminate()

    if walk.failures:
        print("\n".join(walk.failures))
        return 1
    print("every interactive item and dialog is named; every flow ran by keyboard")
    return 0
