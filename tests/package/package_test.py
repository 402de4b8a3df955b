#!/usr/bin/env python3
"""Builds the Debian package and checks it as a user's system would meet it.

    package_test.py build BUILD_DIR WORK_DIR
        runs cpack for BUILD_DIR, leaving WORK_DIR/vemora_<version>_<arch>.deb
    package_test.py check WORK_DIR [TestGroup ...]
        checks that package: its files and control data, the programs run
        from a scratch root it was unpacked into, the desktop files, the
        manual pages, and lintian
"""

import glob
import gzip
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

VERSION = "3.2"
APP_ID = "com.example.Vemora"
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
EXPECTED_FILES = sorted(
    [
        "/usr/bin/vemora",
        "/usr/bin/vemora-gen",
        f"/usr/share/applications/{APP_ID}.desktop",
        f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
        "/usr/share/bash-completion/completions/vemora-gen",
        "/usr/share/doc/vemora/copyright",
        "/usr/share/doc/vemora/changelog.gz",
        "/usr/share/man/man1/vemora.1.gz",
        "/usr/share/man/man1/vemora-gen.1.gz",
    ]
    + [f"/usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES]
)
EXECUTABLES = {"/usr/bin/vemora", "/usr/bin/vemora-gen"}

WORK = None  # set from the command line


def run(*argv, **kwargs):
    kwargs.setdefault("timeout", 300)
    return subprocess.run([str(a) for a in argv], capture_output=True, text=True, **kwargs)


def package_path():
    found = glob.glob(os.path.join(WORK, f"vemora_{VERSION}_*.deb"))
    if len(found) != 1:
        raise AssertionError(f"expected one vemora_{VERSION}_<arch>.deb in {WORK}, found {found}")
    return found[0]


def build(build_dir, work):
    """The fixture: the package exactly as `make package` makes it."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    done = run("cpack", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-B", work)
    sys.stdout.write(done.stdout + done.stderr)
    if done.returncode != 0:
        return done.returncode
    arch = run("dpkg", "--print-architecture").stdout.strip()
    expected = os.path.join(work, f"vemora_{VERSION}_{arch}.deb")
    if not os.path.isfile(expected):
        print(f"cpack did not write {expected}")
        return 1
    return 0


class Contents(unittest.TestCase):
    """What dpkg would unpack, and what it is told about the package."""

    @classmethod
    def setUpClass(cls):
        listing = run("dpkg-deb", "--contents", package_path())
        assert listing.returncode == 0, listing.stderr
        cls.entries = {}
        for line in listing.stdout.splitlines():
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            cls.entries[path.removeprefix(".").rstrip("/") or "/"] = (mode, owner)

    def field(self, name):
        shown = run("dpkg-deb", "--field", package_path(), name)
        self.assertEqual(shown.returncode, 0, shown.stderr)
        return shown.stdout.strip()

    def test_exactly_the_expected_files(self):
        files = sorted(p for p, (mode, _) in self.entries.items() if not mode.startswith("d"))
        self.assertEqual(files, EXPECTED_FILES)

    def test_owned_by_root_with_standard_modes(self):
        for path, (mode, owner) in self.entries.items():
            with self.subTest(path=path):
                self.assertEqual(owner, "root/root")
                if mode.startswith("d"):
                    self.assertEqual(mode, "drwxr-xr-x")
                elif path in EXECUTABLES:
                    self.assertEqual(mode, "-rwxr-xr-x")
                else:
                    self.assertEqual(mode, "-rw-r--r--")

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "vemora")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Section"), "utils")
        self.assertEqual(self.field("Priority"), "optional")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^@<>\s]+@[^@<>\s]+>$")
        description = self.field("Description").splitlines()
        self.assertGreater(len(description), 2, "a synopsis and a long description")
        self.assertNotIn(";", "\n".join(description), "list syntax leaked into the text")

    def test_depends_on_the_libraries_really_linked(self):
        depends = [d.strip().split()[0] for d in self.field("Depends").split(",")]
        # dpkg-shlibdeps names these from the programs' own ELF headers.
        for library in ["libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                        "libqscintilla2-qt6-15"]:
            self.assertIn(library, depends)
        # Loaded at run time, not linked: named by hand.
        self.assertIn("qt6-translations-l10n", depends)

    def test_control_archive_has_md5sums_of_every_file(self):
        with tempfile.TemporaryDirectory() as control:
            self.assertEqual(run("dpkg-deb", "--control", package_path(), control).returncode, 0)
            with open(os.path.join(control, "md5sums")) as f:
                listed = sorted("/" + line.split(None, 1)[1].strip() for line in f)
            for name in os.listdir(control):
                self.assertEqual(os.stat(os.path.join(control, name)).st_mode & 0o777, 0o644)
        self.assertEqual(listed, EXPECTED_FILES)


class Unpacked(unittest.TestCase):
    """The package unpacked into a scratch root, its programs run from there."""

    @classmethod
    def setUpClass(cls):
        cls._root = tempfile.TemporaryDirectory(prefix="root-", dir=WORK)
        cls.root = cls._root.name
        unpacked = run("dpkg-deb", "--extract", package_path(), cls.root)
        assert unpacked.returncode == 0, unpacked.stderr

    @classmethod
    def tearDownClass(cls):
        cls._root.cleanup()

    def path(self, installed):
        return os.path.join(self.root, installed.lstrip("/"))

    def desktop_environment(self, **variables):
        """The environment a desktop session gives a program, with its own
        runtime folder, so Qt has nothing to warn about."""
        runtime = os.path.join(self.root, "run")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        return dict(os.environ, XDG_RUNTIME_DIR=runtime, **variables)

    def test_gen_version(self):
        shown = run(self.path("/usr/bin/vemora-gen"), "--version")
        self.assertEqual((shown.returncode, shown.stdout, shown.stderr), (0, "vemora-gen (Vemora) 3.2\n", ""))

    def test_gen_writes_commands(self):
        out = os.path.join(self.root, "ping.txt")
        done = run(self.path("/usr/bin/vemora-gen"), "-n", "3", "--base1", "254", "--step1", "-1",
                   "--eol", "crlf", "-o", out, "ping 192.168.1.%d")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))
        with open(out, "rb") as f:
            self.assertEqual(f.read(),
                             b"ping 192.168.1.254\r\nping 192.168.1.253\r\nping 192.168.1.252\r\n")

    def test_programs_are_stripped_and_carry_no_search_path(self):
        for program in sorted(EXECUTABLES):
            with self.subTest(program=program):
                self.assertIn(", stripped", run("file", "-b", self.path(program)).stdout)
                dynamic = run("readelf", "--dynamic", self.path(program)).stdout
                self.assertNotRegex(dynamic, r"\((RPATH|RUNPATH)\)")

    def test_window_comes_up_offscreen(self):
        # The program has no way to be told to quit, so it is watched until
        # its event loop waits for input, then ended like any idle process.
        environment = self.desktop_environment(QT_QPA_PLATFORM="offscreen")
        program = subprocess.Popen([self.path("/usr/bin/vemora")], env=environment,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            maps = self.wait_until_idle(program.pid)
            self.assertIsNone(program.poll(), "the window closed by itself")
        finally:
            program.terminate()
            stdout, stderr = program.communicate(timeout=30)
        self.assertEqual(program.returncode, -signal.SIGTERM)
        self.assertEqual((stdout, stderr), ("", ""))
        self.assertTrue(any(m.endswith("/libqoffscreen.so") for m in maps))
        # Everything it loaded is the system's, apart from itself.
        build_tree = os.path.dirname(os.path.dirname(os.path.abspath(WORK)))
        for mapped in maps:
            if not mapped.startswith(self.root):
                self.assertFalse(mapped.startswith(build_tree), mapped)

    def wait_until_idle(self, pid):
        """Waits until `pid` sleeps with its CPU time unchanged for half a
        second after loading its platform plugin; returns its mapped files."""
        deadline = time.monotonic() + 60
        last = None
        steady_since = None
        while time.monotonic() < deadline:
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                with open(f"/proc/{pid}/maps") as f:
                    maps = {line.split(None, 5)[5].strip() for line in f
                            if len(line.split(None, 5)) == 6}
            except FileNotFoundError:
                self.fail("the program ended while starting")
            state, cpu = fields[0], int(fields[11]) + int(fields[12])
            loaded = any(m.endswith("/libqoffscreen.so") for m in maps)
            if loaded and state == "S" and cpu == last:
                steady_since = steady_since or time.monotonic()
                if time.monotonic() - steady_since >= 0.5:
                    return maps
            else:
                steady_since = None
            last = cpu
            time.sleep(0.05)
        self.fail("the program did not settle within a minute")

    def test_window_comes_up_on_x_and_its_exit_button_ends_it(self):
        for tool in ["Xvfb", "xdotool"]:
            if shutil.which(tool) is None:
                self.skipTest(f"{tool} is not installed")
        read_end, write_end = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                                   "-screen", "0", "1024x768x24"], pass_fds=[write_end],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            ready, _, _ = select.select([read_end], [], [], 30)
            self.assertTrue(ready, "Xvfb did not start")
            display = ":" + os.read(read_end, 32).decode().strip()
            environment = self.desktop_environment(DISPLAY=display, QT_QPA_PLATFORM="xcb")
            environment.pop("XAUTHORITY", None)
            program = subprocess.Popen([self.path("/usr/bin/vemora")], env=environment,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            try:
                window = self.wait_for_window(environment, "Vemora V3.2")
                # "退出" is centred at 732, 526 in the window's client area.
                clicked = run("xdotool", "mousemove", "--window", window, "732", "526",
                              "click", "1", env=environment)
                self.assertEqual(clicked.returncode, 0, clicked.stderr)
                stdout, stderr = program.communicate(timeout=30)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.communicate()
            self.assertEqual((program.returncode, stdout, stderr), (0, "", ""))
        finally:
            os.close(read_end)
            server.terminate()
            server.wait(timeout=30)

    def wait_for_window(self, environment, title):
        for _ in range(600):
            found = run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$",
                        env=environment)
            if found.stdout.split():
                time.sleep(0.5)  # let the first paint finish before clicking
                return found.stdout.split()[0]
            time.sleep(0.1)
        self.fail(f'no window titled "{title}" appeared')

    def test_bash_completion_offers_the_options_of_the_installed_program(self):
        library = "/usr/share/bash-completion/bash_completion"
        if not os.path.isfile(library):
            self.skipTest("bash-completion is not installed")
        script = f"""
            source {library}
            source {self.path('/usr/share/bash-completion/completions/vemora-gen')}
            complete_line() {{
                COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
                COMP_LINE="$*"; COMP_POINT=${{#COMP_LINE}}; COMPREPLY=()
                _vemora_gen vemora-gen "${{COMP_WORDS[-1]}}" "${{COMP_WORDS[-2]}}"
                echo "${{COMPREPLY[*]}}"
            }}
            complete_line vemora-gen --ba
            complete_line vemora-gen --eol ''
            complete_line vemora-gen --count ''
            complete_line vemora-gen --he
        """
        environment = dict(os.environ, PATH=self.path("/usr/bin") + ":" + os.environ["PATH"])
        done = run("bash", "-c", script, env=environment)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines(),
                         ["--base1 --base2 --base3 --base4 --base5", "crlf lf", "", "--help"])

    def test_desktop_entry_is_valid_and_names_what_is_installed(self):
        entry = self.path(f"/usr/share/applications/{APP_ID}.desktop")
        checked = run("desktop-file-validate", entry)
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
        with open(entry, encoding="utf-8") as f:
            keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(keys["Exec"], "vemora")
        self.assertEqual(keys["Icon"], APP_ID)
        self.assertIn("Utility", keys["Categories"].split(";"))
        for key in ["Name", "Comment"]:
            self.assertTrue(keys[key].isascii())
            self.assertRegex(keys[f"{key}[zh_CN]"], r"[\u4e00-\u9fff]")

    def test_metainfo_is_valid(self):
        checked = run("appstreamcli", "validate", "--no-net",
                      self.path(f"/usr/share/metainfo/{APP_ID}.metainfo.xml"))
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_icons_are_the_size_their_folder_names(self):
        for n in ICON_SIZES:
            with self.subTest(size=n):
                with open(self.path(f"/usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png"),
                          "rb") as f:
                    head = f.read(24)
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", head[16:24]), (n, n))

    def test_manual_pages_render_without_warnings(self):
        for page, title in [("vemora", "VEMORA"), ("vemora-gen", "VEMORA-GEN")]:
            for locale in ["C.UTF-8", "C"]:
                with self.subTest(page=page, locale=locale):
                    environment = dict(os.environ, LC_ALL=locale, MANWIDTH="80")
                    shown = run("man", "--warnings", "-l",
                                self.path(f"/usr/share/man/man1/{page}.1.gz"), env=environment)
                    self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                    self.assertRegex(shown.stdout, rf"^{title}\(1\)")
                    self.assertIn("SEE ALSO", shown.stdout)

    def test_every_file_names_the_same_release(self):
        # The hand-kept files name the release themselves; a new version
        # must reach all of them.
        with open(self.path(f"/usr/share/metainfo/{APP_ID}.metainfo.xml"), encoding="utf-8") as f:
            self.assertIn(f'<release version="{VERSION}"', f.read())
        with gzip.open(self.path("/usr/share/doc/vemora/changelog.gz"), "rt") as f:
            self.assertTrue(f.readline().startswith(f"vemora ({VERSION})"))
        for page in ["vemora", "vemora-gen"]:
            with gzip.open(self.path(f"/usr/share/man/man1/{page}.1.gz"), "rt") as f:
                self.assertRegex(f.read(), rf'(?m)^\.TH .*"Vemora {re.escape(VERSION)}"')

    def test_gen_page_lists_every_option_of_the_help(self):
        page = run("man", "-l", self.path("/usr/share/man/man1/vemora-gen.1.gz"),
                   env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200")).stdout
        help_text = run(self.path("/usr/bin/vemora-gen"), "--help").stdout
        for option in sorted(set(re.findall(r"^ +(?:-\w, )?(--[\w-]+)", help_text, re.M))):
            self.assertIn(option, page)
        for section in ["EXIT STATUS", "EXAMPLES"]:
            self.assertIn(section, page)


class Lintian(unittest.TestCase):
    def test_no_errors_or_warnings(self):
        checked = run("lintian", "--fail-on", "error,warning", "--display-info", package_path())
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "build":
        sys.exit(build(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])))
    if len(sys.argv) >= 3 and sys.argv[1] == "check":
        WORK = os.path.abspath(sys.argv[2])
        unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
    print(__doc__, file=sys.stderr)
    sys.exit(2)
