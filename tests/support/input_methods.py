"""The two Japanese input methods of Debian's desktops, each with mozc, started
for one test in its own session bus and its own HOME: ibus with ibus-mozc,
and fcitx5 with fcitx5-mozc.

Each also has dbus-monitor write down the compositions it sends the program,
so that a test sees which candidate mozc shows by its text.

mozc_server detaches from the input method that starts it and outlives the
session, so everything left running with this test's HOME is ended by its
process id once the test is over.
"""

import glob
import os
import re
from pathlib import Path

from xsession import (call, end_processes, environment_of, name_has_owner, processes, start_daemon,
                      stop, wait_until)

class InputMethod:
    """One input method daemon; a context manager."""

    # What the program is told to talk to: the Qt plugin and the X modifier.
    qt_module = None
    tools = ()
    # The keys that switch to hiragana and to direct mode. Zenkaku_Hankaku,
    # the usual toggle, is not in Xvfb's keymap: xdotool binds it to a spare
    # keycode for the moment of the key press, and a program busy elsewhere
    # reads the keymap back only after it is unbound, so the press is lost.
    hiragana_key = None
    direct_key = None
    # The Qt plugin that talks to the input method, and the package it comes in.
    qt_plugin = None
    qt_plugin_package = None

    # The signals that carry mozc's composition to the program: their
    # interface and members, for dbus-monitor.
    preedit_signals = None

    def __init__(self, scratch):
        self.scratch = Path(scratch)
        self.process = None
        self.monitor = None

    def app_environment(self):
        return {"QT_IM_MODULE": self.qt_module, "XMODIFIERS": f"@im={self.qt_module}"}

    def __enter__(self):
        try:
            self._start()
            self._listen()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        stop(self.monitor)
        stop(self.process)

    def _listen(self):
        """dbus-monitor, writing down every composition the input method
        sends the program: what mozc shows, the chosen candidate included."""
        interface, *members = self.preedit_signals
        log = self.scratch / "preedits.log"
        self.monitor = start_daemon(
            "dbus-monitor", ["dbus-monitor", *self.preedit_bus(),
                             *(f"type='signal',interface='{interface}',member='{member}'"
                               for member in members)],
            lambda: log.stat().st_size > 0, log)

    def preedit_bus(self):
        """dbus-monitor's arguments for the bus the program hears the
        input method on."""
        return ["--session"]

    def preedits(self):
        """The text of every composition sent to the program so far, in
        order; an empty one once it is committed or gone."""
        interface, *members = self.preedit_signals
        heads = tuple(f"interface={interface}; member={member}" for member in members)
        text = (self.scratch / "preedits.log").read_text(errors="replace")
        # dbus-monitor starts each message at the start of a line, and
        # indents its arguments.
        return [self.preedit_text(re.findall(r'^\s*string "(.*)"$', message, re.M))
                for message in re.split(r"\n(?=\S)", text)
                if message.split("\n", 1)[0].endswith(heads)]

    @staticmethod
    def preedit_text(strings):
        """The composition's text from the strings in the signal."""
        raise NotImplementedError

    @classmethod
    def missing_packages(cls):
        """The package of the Qt plugin, where the plugin is not installed."""
        if cls.qt_plugin is None or glob.glob(f"/usr/lib/*/qt6/plugins/platforminputcontexts/"
                                              f"{cls.qt_plugin}"):
            return []
        return [cls.qt_plugin_package]

    def mode(self):
        """"hiragana" or "direct" as the input method reports it for the
        focused box, or None where it does not say."""
        return None

    def mode_window_shown(self, x):
        """Whether the input method shows a window of its own on the display
        now, as fcitx5 does for a moment when its mode changes."""
        return False


class Ibus(InputMethod):
    name = "ibus"
    qt_module = "ibus"
    tools = ("ibus-daemon", "ibus", "/usr/lib/ibus-mozc/ibus-engine-mozc")
    # The kana key turns mozc on in hiragana mode, and keeps it there. mozc
    # starts in direct mode, and its mode is one for every program; no key in
    # Xvfb's keymap turns it off again.
    hiragana_key = "Hiragana_Katakana"
    # ibus sends the composition with its mode to a program that listens
    # for that form, as Debian 13's Qt 6.8 does, and without it to Debian
    # 12's Qt 6.4.
    preedit_signals = ("org.freedesktop.IBus.InputContext", "UpdatePreeditText",
                       "UpdatePreeditTextWithMode")

    def _start(self):
        # No panel, emoji picker or dconf: the test needs the engine alone.
        sockets = Path(os.environ["XDG_CONFIG_HOME"]) / "ibus" / "bus"
        self.process = start_daemon(
            "the ibus socket",
            ["ibus-daemon", "--panel=disable", "--emoji-extension=disable", "--replace"],
            lambda: any(sockets.glob("*")), self.scratch / "ibus-daemon.log")
        # ibus 1.5.27 exits with 1 here even when the engine is set, so the
        # engine is asked for until it is the one in use.
        wait_until("ibus to use mozc-jp", self._use_mozc)

    def _use_mozc(self):
        call(["ibus", "engine", "mozc-jp"], check=False)
        return call(["ibus", "engine"], check=False).stdout.strip() == "mozc-jp"

    def preedit_bus(self):
        # ibus carries it on a bus of its own, where dbus-monitor falls back
        # to eavesdropping.
        address = call(["ibus", "address"]).stdout.strip()
        return ["--address", address]

    @staticmethod
    def preedit_text(strings):
        # An IBusText: its type name, then its text, then its attributes'.
        return strings[1] if strings[:1] == ["IBusText"] else ""


FCITX5_PROFILE = """\
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
"""


class Fcitx5(InputMethod):
    name = "fcitx5"
    qt_module = "fcitx"
    tools = ("fcitx5", "fcitx5-remote")
    # fcitx5's own switch between the keyboard and mozc, which starts in
    # hiragana mode; each new window starts with the keyboard.
    hiragana_key = direct_key = "ctrl+space"
    qt_plugin = "libfcitx5platforminputcontextplugin.so"
    qt_plugin_package = "fcitx5-frontend-qt6"
    # What fcitx5-remote -n names for each mode.
    modes = {"mozc": "hiragana", "keyboard-us": "direct"}
    preedit_signals = ("org.fcitx.Fcitx.InputContext1", "UpdateFormattedPreedit")

    def _start(self):
        config = Path(os.environ["XDG_CONFIG_HOME"]) / "fcitx5"
        config.mkdir(parents=True, exist_ok=True)
        (config / "profile").write_text(FCITX5_PROFILE)
        # fcitx5-remote would have the bus start a second fcitx5 if asked
        # before the first owns its name, so it is asked only after.
        self.process = start_daemon("fcitx5 on the session bus", ["fcitx5", "-D"],
                                    lambda: name_has_owner("org.fcitx.Fcitx5"),
                                    self.scratch / "fcitx5.log")
        wait_until("fcitx5-remote to answer",
                   lambda: call(["fcitx5-remote"], check=False).returncode == 0)

    def mode(self):
        current = call(["fcitx5-remote", "-n"], check=False).stdout.strip()
        return self.modes.get(current, current or "no")

    @staticmethod
    def preedit_text(strings):
        # The composition in segments, each its text and its format.
        return "".join(strings)

    def mode_window_shown(self, x):
        found = call(["xdotool", "search", "--onlyvisible", "--class", "fcitx"],
                     env=x.environment(), check=False)
        return bool(found.stdout.split())


INPUT_METHODS = {method.name: method for method in (Ibus, Fcitx5)}


def processes_with_home(home):
    """Process ids of everything running with HOME=home in its environment,
    this process and its parents aside."""
    wanted = b"HOME=" + os.fsencode(home)
    spared = {os.getpid(), os.getppid()}
    return [process.pid for process in processes()
            if process.pid not in spared and process.state != "Z"
            and wanted in (environment_of(process.pid) or [])]


def end_processes_with_home(home):
    """Ends mozc_server and anything else this test's HOME left behind, by
    process id; returns the names of what was still running."""
    left = processes_with_home(home)
    names = [process.name for process in processes() if process.pid in left]
    end_processes(lambda: processes_with_home(home), "what the test's HOME left running to end")
    return names
