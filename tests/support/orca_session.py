"""A desktop a blind saver would have, for one test: the speech server with
a module that writes down every utterance instead of playing it, and
Debian's Orca with its settings preloaded, beside the window manager of
xsession.py.

Everything lives in the test's scratch folder, with a fresh HOME: Orca keeps
what it learns in HOME, and would remember it into the next run.
"""

import json
import os
import shutil
import signal
from pathlib import Path

from xsession import processes, start_daemon, stop

# Orca's settings: the desktop layout, whose flat review is on the keypad;
# no echo of typed keys, characters or words, so that what is heard is what
# the window says; no braille and no sounds, which need devices. Mouse review
# is on, as savers with some sight have it: Orca speaks what the pointer
# moves onto, and nothing more while the pointer stays still.
ORCA_SETTINGS = {
    "keyboardLayout": 1,
    "enableMouseReview": True,
    "enableKeyEcho": False,
    "enableEchoByCharacter": False,
    "enableEchoByWord": False,
    "enableEchoBySentence": False,
    "enableBraille": False,
    "enableSound": False,
    "enableTutorialMessages": False,
    "enableSpeech": True,
    "speechServerFactory": "orca.speechdispatcherfactory",
    "speechServerInfo": None,
}

# The speech server's module: each utterance goes onto one line of the
# record, then through espeak-ng's Japanese voice into nothing. The
# delimiters are a character no window says, or the module would cut every
# figure at its decimal point; the "utf-8" of the language keeps Japanese
# from being recoded to ISO-8859-1; without a voice the module does not load.
MODULE_CONF = r"""GenericExecuteSynth "printf '%s\\n' \"$(printf %s \'$DATA\' | tr '\\n' ' ')\" >> {record}; printf %s \'$DATA\' | espeak-ng -v $VOICE --stdin --stdout > /dev/null"
GenericCmdDependency "espeak-ng"
GenericDelimiters "{delimiter}"
GenericPunctNone ""
GenericPunctSome ""
GenericPunctMost ""
GenericPunctAll ""
GenericLanguage "ja" "ja" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "ja" "MALE1" "ja"
AddVoice "en" "MALE1" "en"
DefaultVoice "ja"
"""

# The server opens a sound device at start; ALSA's null device takes it.
SPEECHD_CONF = """LogLevel 3
DefaultModule recorder
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultLanguage "ja"
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""


class SpeechRecorder:
    """speech-dispatcher with one generic module that records what it is
    given to say, started before Orca so that Orca finds it at its socket."""

    def __init__(self, scratch, runtime):
        self.scratch = Path(scratch)
        self.folder = self.scratch / "speech-dispatcher"
        self.record = self.scratch / "spoken.txt"
        # A socket's path holds at most 107 bytes.
        self.socket = Path(runtime) / "speechd.sock"
        self.process = None

    def __enter__(self):
        (self.folder / "modules").mkdir(parents=True, exist_ok=True)
        (self.folder / "logs").mkdir(exist_ok=True)
        (self.folder / "speechd.conf").write_text(SPEECHD_CONF)
        (self.folder / "modules" / "recorder.conf").write_text(
            MODULE_CONF.replace("{record}", str(self.record)).replace("{delimiter}", "\x1f"))
        self.record.write_text("")
        self.process = start_daemon(
            "speech-dispatcher's socket",
            ["speech-dispatcher", "--run-single", "--timeout", "0",
             "--config-dir", str(self.folder), "--module-dir", "/usr/lib/speech-dispatcher-modules",
             "--socket-path", str(self.socket), "--pid-file", str(self.folder / "pid"),
             "--log-dir", str(self.folder / "logs")],
            self.socket.exists, self.folder / "output.log")
        return self

    def __exit__(self, *exc):
        stop(self.process)

    def environment(self):
        return {"SPEECHD_ADDRESS": f"unix_socket:{self.socket}"}

    def utterances(self):
        return self.record.read_text(errors="replace").splitlines()


def other_orcas():
    """Orca refuses to start while another of the same user runs."""
    return [process.pid for process in processes()
            if process.uid == os.getuid() and process.name == "orca" and process.state != "Z"]


class Orca:
    """Debian's Orca with its settings preloaded in a fresh HOME, speaking
    through the recorder. It writes its debug file when it exits."""

    def __init__(self, env, home, speech, scratch):
        self.env = env
        self.home = Path(home)
        self.speech = speech
        self.debug_file = Path(scratch) / "orca-debug.txt"
        self.log = Path(scratch) / "orca.log"
        self.process = None

    def __enter__(self):
        settings = self.home / ".local/share/orca/user-settings.conf"
        settings.parent.mkdir(parents=True, exist_ok=True)
        settings.write_text(json.dumps({
            "general": ORCA_SETTINGS,
            "profiles": {"default": {"profile": ["Default", "default"],
                                     "pronunciations": {}, "keybindings": {}}},
            "pronunciations": {}, "keybindings": {}}, indent=4))
        # Python's fault handler writes every thread's stack on SIGABRT. Orca
        # says that it is on once it listens.
        self.process = start_daemon(
            "Orca to say it is on", ["orca", "--debug-file", str(self.debug_file)],
            self.speech.utterances, self.log, env={**self.env, "PYTHONFAULTHANDLER": "1"})
        return self

    def stop(self, then):
        """Orca handles TERM only when its main loop next runs: the signal
        goes first, then() gives it something to wake up for. An Orca that
        does not end is made to write where it is stuck into its log."""
        stop(self.process, timeout=10, harder=(signal.SIGABRT, signal.SIGKILL), then=then,
             told=lambda ending: print(f"Orca did not end; sent it {ending.name}, see {self.log}"))

    def __exit__(self, *exc):
        self.stop(None)


def fresh_home(scratch):
    home = scratch / "home"
    shutil.rmtree(home, ignore_errors=True)
    for folder in (".config", ".cache", ".local/share"):
        (home / folder).mkdir(parents=True)
    return home
