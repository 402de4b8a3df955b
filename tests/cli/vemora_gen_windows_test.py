#!/usr/bin/env python3
"""Runs the Windows vemora-gen.exe and checks what a Windows script would see.

    vemora_gen_windows_test.py [--run-with RUNNER] PATH/TO/vemora-gen.exe [TestGroup ...]

RUNNER (scripts/wine-run on Linux) starts the program on a simplified-Chinese
system, ANSI code page 936: what the program writes is checked against the
bytes `iconv -t CP936` gives for the same text. Run natively on Windows, the
code page cases need a system whose ANSI code page is 936.
"""

import codecs
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

import workspace

RUNNER = []  # the emulator's command, if any
GEN = None

COMMAND_COUNT = "命令数量要>0！"


def run(*args, stdin=None):
    """vemora-gen.exe with `args` (text, passed as the command line's text)."""
    argv = RUNNER + [GEN] + [str(a) for a in args]
    return subprocess.run(argv, input=stdin, capture_output=True, timeout=120)


def system_code_page():
    if RUNNER:
        return 936  # scripts/wine-run's system
    if os.name == "nt":
        import ctypes
        return ctypes.windll.kernel32.GetACP()
    return None


def iconv(data, source, target):
    if shutil.which("iconv"):
        return subprocess.run(["iconv", "-f", source, "-t", target], input=data,
                              capture_output=True, check=True).stdout
    return codecs.decode(data, source).encode(target)  # Windows has no iconv


def cp936(text):
    """`text` in code page 936, as iconv makes it."""
    return iconv(text.encode(), "UTF-8", "CP936")


def from_cp936(data):
    return iconv(data, "CP936", "UTF-8").decode()


def needs_code_page_936(test):
    """Skips `test` (checked when it runs) unless the system's code page is 936."""
    def checked(self, *args, **kwargs):
        if system_code_page() != 936:
            self.skipTest("the system's ANSI code page is not 936")
        return test(self, *args, **kwargs)
    checked.__name__ = test.__name__
    return checked


class Workspace(workspace.Workspace):
    def tearDown(self):
        # Windows deletes no read-only file, so a test's are made writable.
        os.chmod(self.dir, 0o755)
        for name in os.listdir(self.dir):
            if not os.path.islink(os.path.join(self.dir, name)):
                os.chmod(os.path.join(self.dir, name), 0o644)
        super().tearDown()


class Output(unittest.TestCase):
    def test_line_ends(self):
        cases = [
            ("CR LF by default, as the help says", [], b"ping 10.0.0.1\r\nping 10.0.0.2\r\n"),
            ("--eol lf", ["--eol", "lf"], b"ping 10.0.0.1\nping 10.0.0.2\n"),
            ("--eol crlf", ["--eol", "crlf"], b"ping 10.0.0.1\r\nping 10.0.0.2\r\n"),
        ]
        for name, options, expected in cases:
            with self.subTest(name):
                result = run("-n", "2", "--base1", "1", *options, "ping 10.0.0.%d")
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, expected, b""))

    def test_help_names_crlf_as_the_default(self):
        # The C runtime's text mode ends the help's own lines with CR LF too.
        result = run("--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn(b"the platform's, crlf here)\r\n", result.stdout)

    def test_template_from_standard_input(self):
        result = run("-n", "2", "-f", "-", stdin=b"b%d\xd6\xd0")
        self.assertEqual((result.returncode, result.stdout), (0, b"b0\xd6\xd0\r\nb1\xd6\xd0\r\n"))

    def test_reader_that_goes_away_ends_it_quietly(self):
        process = subprocess.Popen(RUNNER + [GEN, "-n", "2000000000", "x%d"],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.assertEqual(process.stdout.read(4), b"x0\r\n")
        process.stdout.close()
        _, error = process.communicate(timeout=60)
        self.assertEqual((process.returncode, error), (1, b""))

    def test_template_file_bytes_kept_line_ends_as_asked(self):
        # The code page's bytes pass unchanged; the line breaks inside take
        # the chosen line end, and the file's final one is dropped.
        cases = [
            (b"a%d\r\n\xd6\xd0", "lf", b"a0\n\xd6\xd0\na1\n\xd6\xd0\n"),
            (b"echo %d\necho \xd6\xd0\n", "crlf",
             b"echo 0\r\necho \xd6\xd0\r\necho 1\r\necho \xd6\xd0\r\n"),
        ]
        for template, eol, expected in cases:
            with self.subTest(eol=eol), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "t.txt")
                with open(path, "wb") as f:
                    f.write(template)
                result = run("-n", "2", "--eol", eol, "-f", path)
                self.assertEqual((result.returncode, result.stdout), (0, expected))


class CodePage(unittest.TestCase):
    def setUp(self):
        if system_code_page() != 936:
            self.skipTest("the system's ANSI code page is not 936")

    def test_chinese_template_is_written_in_code_page_936(self):
        result = run("-n", "3", "--base1", "1", "--step2", "10", "echo 第%d号 用户%d > 名单.txt")
        expected = cp936("".join(f"echo 第{j + 1}号 用户{10 * j} > 名单.txt\r\n"
                                 for j in range(3)))
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, expected, b""))

    def test_character_the_code_page_lacks_is_an_error(self):
        cases = [("emoji", "echo 😀%d", "U+1F600"), ("Hangul", "echo 한%d", "U+D55C")]
        for name, template, number in cases:
            with self.subTest(name):
                result = run("-n", "2", template)
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                message = from_cp936(result.stderr)
                self.assertIn(number, message)
                self.assertIn("code page 936", message)

    def test_messages_are_in_the_code_page_too(self):
        result = run("-n", "0", "x%d")
        self.assertEqual((result.returncode, result.stdout), (2, b""))
        self.assertEqual(result.stderr, cp936(COMMAND_COUNT + "\r\n"))

    def test_unexpected_argument_is_shown_as_typed(self):
        result = run("命令%d", "多余")
        self.assertEqual(result.returncode, 2)
        self.assertIn("unexpected argument '多余'", from_cp936(result.stderr))


class OutputFile(Workspace):
    def test_replaces_a_file_whole(self):
        self.write_file("out.txt", b"old text that is longer than the new\r\n")
        result = run("-n", "2", "-o", self.path("out.txt"), "y%d")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        self.assertEqual(self.read_file("out.txt"), b"y0\r\ny1\r\n")
        self.assert_only("out.txt")

    @needs_code_page_936
    def test_creates_a_file_with_a_chinese_name(self):
        result = run("-n", "1", "-o", self.path("结果.bat"), "echo 中%d")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read_file("结果.bat"), cp936("echo 中0\r\n"))
        self.assert_only("结果.bat")

    def test_relative_name_in_the_current_folder(self):
        self.write_file("out.txt", b"old")
        result = subprocess.run(RUNNER + [GEN, "-n", "1", "-o", "out.txt", "z%d"],
                                capture_output=True, timeout=120, cwd=self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read_file("out.txt"), b"z0\r\n")
        self.assert_only("out.txt")

    @needs_code_page_936
    def test_failures_keep_the_old_file_and_name_the_systems_reason(self):
        os.mkdir(self.path("folder"))
        self.write_file("readonly.txt", b"keep")
        os.chmod(self.path("readonly.txt"), stat.S_IRUSR)
        cases = [
            # (name, -o target, files after, the system's reason in zh_CN Wine)
            ("missing folder", self.path("none") + "/out.txt", None),
            ("a folder", self.path("folder"), None),
            ("a read-only file", self.path("readonly.txt"), b"keep"),
        ]
        for name, target, kept in cases:
            with self.subTest(name):
                result = run("-n", "2", "-o", target, "y%d")
                self.assertEqual((result.returncode, result.stdout), (1, b""))
                message = from_cp936(result.stderr)
                self.assertTrue(message.startswith(f"vemora-gen: {target}: "), message)
                # The reason is the system's own text, not a number.
                self.assertGreater(len(message.strip()), len(f"vemora-gen: {target}: "))
                if kept is not None:
                    self.assertEqual(self.read_file("readonly.txt"), kept)
                self.assert_only("folder", "readonly.txt")

    def test_refused_request_leaves_the_file_alone(self):
        self.write_file("out.txt", b"old")
        result = run("-n", "0", "-o", self.path("out.txt"), "y%d")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(self.read_file("out.txt"), b"old")
        self.assert_only("out.txt")

    def test_full_disk_keeps_the_old_file_and_leaves_nothing(self):
        # ERROR_DISK_FULL is no reason to write in place: the old file stays.
        for options, fill, size in [("size=64k", False, 1 << 20), ("size=64k", True, 1),
                                    ("size=64k,nr_inodes=3", True, 1 << 20)]:
            with self.subTest(options=options, fill=fill, size=size):
                folder = self.small_disk(options)
                old = os.path.join(folder, "out.txt")
                with open(old, "wb") as f:
                    f.write(b"precious\r\n" * 100)
                if fill:
                    self.fill_disk(folder)
                result = run("-n", size, "-o", old, "line %d")
                self.assertEqual(result.returncode, 1, result.stderr)
                with open(old, "rb") as f:
                    self.assertEqual(f.read(), b"precious\r\n" * 100)
                self.assertEqual(sorted(os.listdir(folder)),
                                 ["filler", "out.txt"] if fill else ["out.txt"])

    def test_link_loop_is_refused_and_kept(self):
        if os.name == "nt":
            self.skipTest("the loop is made with the Linux host's links")
        os.symlink("loopb", self.path("loopa"))
        os.symlink("loopa", self.path("loopb"))
        result = run("-n", "1", "-o", self.path("loopa"), "%d")
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(os.readlink(self.path("loopa")), "loopb")
        self.assert_only("loopa", "loopb")

    def test_link_is_kept_and_its_file_replaced(self):
        if os.name == "nt":
            self.skipTest("the link is made with the Linux host's links")
        self.write_file("real.txt", b"old\r\n")
        os.symlink("real.txt", self.path("link.txt"))
        result = run("-n", "1", "-o", self.path("link.txt"), "new%d")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.islink(self.path("link.txt")))
        self.assertEqual(self.read_file("real.txt"), b"new0\r\n")
        self.assert_only("link.txt", "real.txt")

    def test_nul_device_is_written_directly(self):
        result = run("-n", "3", "-o", "NUL", "y%d")
        self.assertEqual((result.returncode, result.stderr), (0, b""))


class TemplateFileLimit(Workspace):
    def test_more_than_16_mib_is_refused(self):
        path = self.write_file("big.txt", b"x%d " * ((16 << 20) // 4 + 1))
        result = run("-n", "1", "-f", path)
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertIn("template file too large (more than 16 MiB)", from_cp936(result.stderr))

    def test_16_mib_is_taken(self):
        path = self.write_file("big.txt", b"x" * ((16 << 20) - 2) + b"%d")
        result = run("-n", "1", "--eol", "lf", "-f", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(result.stdout), (16 << 20) - 2 + 2)


class Interrupt(Workspace):
    def test_ctrl_c_removes_the_temporary_file(self):
        if not RUNNER:
            self.skipTest("Ctrl+C is sent as Wine's SIGINT")
        self.write_file("out.txt", b"old")
        # Far more than is ever written: Ctrl+C comes as soon as the
        # temporary file is there.
        process = subprocess.Popen(RUNNER + [GEN, "-n", "2000000000", "-o", self.path("out.txt"),
                                             "%d"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 60
            while os.listdir(self.dir) == ["out.txt"]:
                self.assertIsNone(process.poll(), "ended before it was interrupted")
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.005)
            process.send_signal(signal.SIGINT)
            process.wait(timeout=60)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.assertEqual(self.read_file("out.txt"), b"old")
        self.assert_only("out.txt")
        # As Windows ends a program on Ctrl+C (STATUS_CONTROL_C_EXIT), whose
        # low byte is what Wine passes on.
        self.assertEqual(process.returncode, 0xC000013A & 0xFF)


class ExitStatus(unittest.TestCase):
    def test_statuses(self):
        cases = [
            ("done", ["-n", "1", "x%d"], 0),
            ("refused request", ["-n", "1", "no placeholder"], 2),
            ("value overflow", ["--base1", "2147483648", "x%d"], 2),
            ("usage error", ["--bogus", "x%d"], 2),
            ("unreadable template file", ["-f", "Z:\\no\\such\\file.txt"], 1),
        ]
        for name, args, status in cases:
            with self.subTest(name):
                self.assertEqual(run(*args).returncode, status)


if __name__ == "__main__":
    args = sys.argv[1:]
    if args[:1] == ["--run-with"]:
        RUNNER = [args[1]] if args[1] else []
        args = args[2:]
    if not args:
        sys.exit(__doc__)
    GEN = os.path.abspath(args[0])
    unittest.main(argv=[sys.argv[0]] + args[1:], verbosity=2)
