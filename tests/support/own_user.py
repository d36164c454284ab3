"""A user of a test's own, for the part of the test that must not run as
root (mozc refuses to) or must share its user with no other process (Orca
runs once a user), and a private folder under /tmp that this user can read:
the checkout may lie in a folder that only root may enter.

Only root can switch users. The user is made up for the test alone: a user
id that no account and no process has, from the range systemd keeps for
users made on the fly, named to the C library through nss_wrapper (dbus
refuses a user it cannot look up). Anyone but root runs the part as
themselves, in the same kind of private folder.
"""

import fcntl
import glob
import os
import pwd
import shutil
import stat
import subprocess
import sys
import tempfile
from pathlib import Path

from xsession import end_processes, processes

# systemd's range for dynamic users.
FIRST_UID, LAST_UID = 61184, 65519
NAME = "zelmoran-test"
CHECKOUT = Path(__file__).resolve().parents[2]


def nss_wrapper():
    found = glob.glob("/usr/lib/*/libnss_wrapper.so")
    return found[0] if found else None


def readable_by_others(path):
    """Whether a user who is neither the owner nor in the group can read the
    file (and run it, if it is a program): every folder above it must let
    others through."""
    path = Path(path).resolve()
    mode = path.stat().st_mode
    if not mode & stat.S_IROTH or (mode & stat.S_IXUSR and not mode & stat.S_IXOTH):
        return False
    return all(folder.stat().st_mode & stat.S_IXOTH for folder in path.parents)


class OwnUser:
    """A context manager: the user, its private folder (`folder`), and the
    command prefix and environment that run a program as that user."""

    def __init__(self):
        self.switch = os.geteuid() == 0
        self.uid = os.getuid()
        self.folder = None
        self._lock = None
        self._staged = 0

    def __enter__(self):
        try:
            if self.switch:
                self.uid = self._claim_uid()
            self.folder = Path(tempfile.mkdtemp(prefix="zelmoran-", dir="/tmp"))
            if self.switch:
                self._name_the_user()
            os.chown(self.folder, self.uid, self.uid)
        except BaseException:
            self.__exit__()
            raise
        return self

    def _claim_uid(self):
        """A user id no account has and no process runs as, held by a lock
        for as long as the test runs, so two tests never share one."""
        locks = Path(tempfile.gettempdir()) / "zelmoran-test-users"
        locks.mkdir(mode=0o755, exist_ok=True)
        # A process ended but not yet reaped counts: its user id is still taken.
        running = {process.uid for process in processes()}
        for uid in range(FIRST_UID + os.getpid() % 1000, LAST_UID + 1):
            if uid in running:
                continue
            try:
                pwd.getpwuid(uid)
                continue
            except KeyError:
                pass
            lock = open(locks / str(uid), "w")
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                lock.close()
                continue
            self._lock = lock
            return uid
        raise RuntimeError(f"no free user id between {FIRST_UID} and {LAST_UID}")

    def _name_the_user(self):
        if nss_wrapper() is None:
            raise RuntimeError("nss_wrapper is not installed (libnss-wrapper): without it the "
                               "test's own user has no name, and dbus refuses it")
        (self.folder / "passwd").write_text(
            f"root:x:0:0:root:/root:/bin/sh\n"
            f"{NAME}:x:{self.uid}:{self.uid}:Zelmoran test:{self.folder / 'home'}:/bin/sh\n")
        (self.folder / "group").write_text(f"root:x:0:\n{NAME}:x:{self.uid}:\n")

    def __exit__(self, *exc):
        self.end_processes()
        if self.folder is not None:
            shutil.rmtree(self.folder, ignore_errors=True)
        if self._lock is not None:
            self._lock.close()

    def command(self, *command):
        if not self.switch:
            return list(command)
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.uid}", "--clear-groups",
                *command]

    def environment(self, env):
        """env, with what the user's programs need to know who they are."""
        env = dict(env)
        if self.switch:
            env.update(LD_PRELOAD=nss_wrapper(), NSS_WRAPPER_PASSWD=str(self.folder / "passwd"),
                       NSS_WRAPPER_GROUP=str(self.folder / "group"))
        return env

    def mkdir(self, name, mode=0o700):
        """A folder of the user's inside the private folder."""
        path = self.folder / name
        path.mkdir(mode=mode, parents=True, exist_ok=True)
        os.chown(path, self.uid, self.uid)
        return path

    def stage(self, path):
        """The path itself where the user can read it, or else a copy in the
        private folder."""
        if not self.switch or readable_by_others(path):
            return str(path)
        # A folder for each file, as two may share a name.
        self._staged += 1
        folder = self.mkdir(f"staged/{self._staged}", mode=0o755)
        copy = folder / Path(path).name
        shutil.copy2(path, copy)
        os.chown(copy, self.uid, self.uid)
        return str(copy)

    def stage_python(self, script):
        """The script and every module it has loaded from the checkout,
        copied into one folder the user can read: (the script's copy, the
        folder for PYTHONPATH)."""
        folder = self.mkdir("python", mode=0o755)
        root = CHECKOUT
        sources = {Path(script).resolve()}
        for module in list(sys.modules.values()):
            source = getattr(module, "__file__", None)
            if source and Path(source).resolve().is_relative_to(root):
                sources.add(Path(source).resolve())
        for source in sources:
            shutil.copy2(source, folder / source.name)
            os.chown(folder / source.name, self.uid, self.uid)
        return str(folder / Path(script).name), str(folder)

    def end_processes(self):
        """Ends whatever the user left running: mozc_server, for one, detaches
        and outlives its session."""
        if not self.switch or self.uid == 0:
            return
        end_processes(lambda: processes_of(self.uid), f"the processes of user {self.uid} to end")


def processes_of(uid):
    return [process.pid for process in processes() if process.uid == uid and process.state != "Z"]


def copy_back(folder, into):
    """Every regular file under folder into the folder `into`, for the
    developer to read once the private folder is gone."""
    for parent, folders, files in os.walk(folder):
        # Sockets only, and gone with the session.
        folders[:] = [name for name in folders if name != "runtime"]
        target = Path(into) / Path(parent).relative_to(folder)
        target.mkdir(parents=True, exist_ok=True)
        for name in files:
            source = Path(parent) / name
            if source.is_file() and not source.is_symlink():
                shutil.copy2(source, target / name)


def run_inside(user, script, argv, scratch, env, wrapper=("dbus-run-session", "--")):
    """Runs the script again as the user, inside the wrapper, with its command
    line argv and --inside-session: --scratch names a folder in the private
    folder, each file argument the user cannot read is staged, as is the
    control table that env names, and what the run left in its scratch
    folder is copied to `scratch` afterwards. Gives the run's exit status."""
    copy, pythonpath = user.stage_python(script)
    inner_scratch = user.mkdir("scratch")
    args = list(argv)
    for i, arg in enumerate(args):
        if i and args[i - 1] == "--scratch":
            args[i] = str(inner_scratch)
        elif arg.startswith("/") and os.path.isfile(arg):
            args[i] = user.stage(arg)
    env = user.environment(dict(env, PYTHONPATH=pythonpath, PYTHONDONTWRITEBYTECODE="1"))
    for given in ("ZELMORAN_CONTROL_TABLE", "ZELMORAN_MESSAGES"):
        if env.get(given):
            env[given] = user.stage(env[given])
    try:
        return subprocess.run(user.command(*wrapper, sys.executable, copy, *args,
                                           "--inside-session"), env=env).returncode
    finally:
        user.end_processes()
        copy_back(inner_scratch, scratch)
