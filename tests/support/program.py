"""The program under test on an X display, for one test: started with its
output in a log, its window found by the title the control table gives it,
its pixels read through Picture, its controls clicked and typed into where
the control table puts them, and stopped. The Linux tests run the built
program on their Xvfb; the wine tests run the installed one through
winesession.WineProgram."""

import subprocess
from pathlib import Path

import control_table
from picture import Picture
from xsession import stop, wait_until


class Program:
    """A context manager. `display` is an Xvfb or a display like it, `env`
    the program's whole environment; its output, on both streams, goes into
    the file `log`. At `scale` the controls stand where the control table
    puts them, scaled; `timeout` bounds each wait for the program, stretched
    as every wait is."""

    def __init__(self, display, command, log, env=None, scale=1, cwd=None, timeout=30.0):
        self.display = display
        self.command = list(command)
        self.name = Path(self.command[0]).name
        self.log = Path(log)
        self.env = env
        self.scale = scale
        self.cwd = cwd
        self.timeout = timeout
        self.table = control_table.given()
        self.process = None
        self._window = None

    def __enter__(self):
        self.start()
        return self

    def start(self):
        with open(self.log, "wb") as output:
            self.process = subprocess.Popen(self.command, env=self.env, cwd=self.cwd,
                                            stdout=output, stderr=subprocess.STDOUT)

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        stop(self.process)

    def check_running(self):
        """Raises, with the end of its log, once the program has ended."""
        if self.process.poll() is None:
            return
        said = self.log.read_text(errors="replace").strip().splitlines()[-5:]
        raise RuntimeError(f"{self.name} exited with {self.process.returncode} while the test "
                           f"waited on it; it said: {' / '.join(said) or 'nothing'}")

    @property
    def window(self):
        """The program's window, once it is mapped: the one bearing its title."""
        if self._window is None:
            self._window = wait_until(f"the window titled {self.table.title!r}", self._mapped,
                                      self.timeout)
        return self._window

    def wait_shown(self):
        """Until the window is mapped."""
        return self.window

    def _mapped(self):
        self.check_running()
        return next(iter(self.display.visible_windows(self.table.title)), None)

    def picture(self):
        return Picture(self.display, self.window)

    def screenshot(self, path):
        self.display.screenshot(self.window, path)
        print(f"saved {path}")

    def rect(self, name):
        return self.table.device_rect(name, self.scale)

    def inside(self, name):
        """The box without its frame, where only the text is drawn."""
        left, top, width, height = self.rect(name)
        inset = round(4 * self.scale)
        return left + inset, top + inset, width - 2 * inset, height - 2 * inset

    def pixels(self, name):
        """What the box shows inside its frame, as raw pixels to compare."""
        return self.picture().region(self.inside(name))

    def click(self, name):
        left, top, width, height = self.rect(name)
        self.display.click(self.window, left + width // 2, top + height // 2)

    def type_into(self, name, text):
        self.click(name)
        self.display.type(text)

    def ended_by(self, what):
        """The failures, if any, of `what`, which ends the program: it ends,
        with exit code 0."""
        try:
            wait_until(f"{what} to end the program", lambda: self.process.poll() is not None,
                       self.timeout)
        except TimeoutError:
            return [f"{what} did not end the program"]
        if self.process.returncode != 0:
            return [f"{what} ended the program with exit code {self.process.returncode}"]
        return []
