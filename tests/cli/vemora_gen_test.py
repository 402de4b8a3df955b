#!/usr/bin/env python3
"""Runs the built vemora-gen and checks what a script would see.

    vemora_gen_test.py PATH/TO/vemora-gen [TestGroup ...]
"""

import os
import pty
import random
import resource
import select
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

from workspace import Workspace

GEN = None  # set from the command line

NO_PLACEHOLDER = "请输入带有\"%d\"格式参数的命令模板！"
REPEAT_COUNT = "参数重复次数要>0！"
CYCLE_COUNT = "参数循环次数要>0！"
COMMAND_COUNT = "命令数量要>0！"
# Where the window shows the platform's conversion error, vemora-gen names
# the option and the value as they were typed.
RANGE = "vemora-gen: {}: '{}' is outside the 32-bit range -2147483648 to 2147483647"
COUNT_RANGE = "vemora-gen: {}: '{}' is more commands than one run makes (at most 2147483647)"

NATIVE_EOL = b"\r\n" if os.name == "nt" else b"\n"


def run(*args, stdin=None, **kwargs):
    """vemora-gen with `args`; stdout and stderr as bytes."""
    argv = [GEN] + [a if isinstance(a, bytes) else str(a) for a in args]
    return subprocess.run(argv, input=stdin, capture_output=True, timeout=120, **kwargs)


def lines(*texts, eol=b"\n"):
    return b"".join(t.encode() + eol for t in texts)


class MainPaths(unittest.TestCase):
    CASES = [
        # name, arguments, expected standard output
        ("default count is 100", ["%d"], lines(*map(str, range(100)))),
        ("ping with a base", ["-n", "3", "--base1", "1", "ping 192.168.1.%d"],
         lines("ping 192.168.1.1", "ping 192.168.1.2", "ping 192.168.1.3")),
        ("two parameters",
         ["-n", "3", "--base1", "1", "--base2", "100", "--step2", "10", "copy a%d.txt b%d.txt"],
         lines("copy a1.txt b100.txt", "copy a2.txt b110.txt", "copy a3.txt b120.txt")),
        ("repeat mode", ["-n", "7", "--repeat1", "3", "--step1", "2", "%d"],
         lines("0", "0", "0", "2", "2", "2", "4")),
        ("cycle mode", ["-n", "6", "--cycle1", "4", "--base1", "100", "--step1", "10", "%d"],
         lines("100", "110", "120", "130", "100", "110")),
        ("modes mixed per parameter",
         ["-n", "4", "--repeat1", "2", "--cycle2", "2", "--base3", "7", "--step3", "0", "%d.%d.%d"],
         lines("0.0.7", "0.1.7", "1.0.7", "1.1.7")),
        ("five placeholders each take their own parameter, the sixth stays",
         ["-n", "2", "--base1", "1", "--base2", "20", "--base3", "300", "--base4", "4000",
          "--base5", "50000", "--step5", "-1", "%d,%d,%d,%d,%d,%d"],
         lines("1,20,300,4000,50000,%d", "2,21,301,4001,49999,%d")),
        ("negative base and step", ["-n", "3", "--base1", "-5", "--step1", "-3", "v=%d"],
         lines("v=-5", "v=-8", "v=-11")),
        ("plus sign accepted", ["-n", "+2", "--base1", "+5", "%d"], lines("5", "6")),
        ("32-bit wrap-around", ["-n", "3", "--base1", "2147483647", "%d"],
         lines("2147483647", "-2147483648", "-2147483647")),
        ("narrowing limits fit", ["-n", "2", "--base1", "-2147483648", "--step1", "-1", "%d"],
         lines("-2147483648", "2147483647")),
        ("values as attached option text", ["--count=2", "--base1=5", "-n3", "%d"],
         lines("5", "6", "7")),
        ("the last of a repeated option wins", ["-n", "5", "-n", "1", "%d"], lines("0")),
        ("template after --", ["-n", "2", "--", "-x%d"], lines("-x0", "-x1")),
        ("multi-line template", ["-n", "2", "a%d\nb%d"], lines("a0\nb0", "a1\nb1")),
        ("multi-line template, crlf", ["-n", "2", "--eol", "crlf", "a%d\nb%d"],
         b"a0\r\nb0\r\na1\r\nb1\r\n"),
        ("UTF-8 text around placeholders", ["-n", "2", "a%d中%db"], lines("a0中0b", "a1中1b")),
        ("no escape for %%d", ["-n", "2", "%%d"], lines("%0", "%1")),
        ("eol crlf", ["-n", "2", "--eol", "crlf", "x%d"], b"x0\r\nx1\r\n"),
        ("eol lf", ["-n", "2", "--eol", "lf", "x%d"], b"x0\nx1\n"),
        ("eol by default the platform's", ["-n", "2", "x%d"], b"x0" + NATIVE_EOL + b"x1" + NATIVE_EOL),
        ("template ending in a line break", ["-n", "2", "--eol", "crlf", "x%d\r\n"],
         b"x0\r\n\r\nx1\r\n\r\n"),
    ]

    def test_cases(self):
        for name, args, expected in self.CASES:
            with self.subTest(name):
                result = run(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, expected)
                self.assertEqual(result.stderr, b"")

    def test_template_bytes_as_given(self):
        # GBK text, not valid UTF-8: the bytes must pass through untouched.
        gbk = "删除用户%d号".encode("gbk")
        result = run("-n", "2", gbk)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, gbk.replace(b"%d", b"0") + b"\n" + gbk.replace(b"%d", b"1") + b"\n")


class TemplateFile(Workspace):
    def test_standard_input(self):
        result = run("-n", "2", "-f", "-", stdin=b"host%d")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b"host0\nhost1\n")

    # Every line written ends as --eol asks, the line breaks inside a
    # multi-line template included; the file's one final line end, as
    # editors write it, is not part of the template ($(cat file) drops it).
    LINE_END_CASES = [
        ("two lines ending in LF, crlf", b"echo %d\necho done\n", "crlf",
         b"echo 0\r\necho done\r\necho 1\r\necho done\r\n"),
        ("two lines ending in CR LF, lf", b"copy a%d.txt\r\nb%d\r\n", "lf",
         b"copy a0.txt\nb0\ncopy a1.txt\nb1\n"),
        ("two lines ending in CR LF, crlf", b"copy a%d.txt\r\nb%d\r\n", "crlf",
         b"copy a0.txt\r\nb0\r\ncopy a1.txt\r\nb1\r\n"),
        ("no final line end", b"a%d\nb", "crlf", b"a0\r\nb\r\na1\r\nb\r\n"),
        ("only one final line end dropped", b"x%d\n\n", "crlf", b"x0\r\n\r\nx1\r\n\r\n"),
        ("lone CR kept", b"a\rb%d\n", "crlf", b"a\rb0\r\na\rb1\r\n"),
    ]

    def test_line_ends_as_asked(self):
        for name, template, eol, expected in self.LINE_END_CASES:
            path = self.write_file("template.txt", template)
            for option in ("-f", "--template-file"):
                with self.subTest(name, option=option):
                    result = run("-n", "2", "--eol", eol, option, path)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(result.stdout, expected)

    def test_line_ends_as_asked_into_a_file(self):
        # The .bat file a Windows user runs: CR LF throughout.
        path = self.write_file("template.txt", b"echo %d\necho done\n")
        target = self.path("run.bat")
        result = run("-n", "2", "--eol", "crlf", "-f", path, "-o", target)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read_file(target), b"echo 0\r\necho done\r\necho 1\r\necho done\r\n")

    def test_non_utf8_bytes_preserved(self):
        template = "删除用户%d号".encode("gbk") + b"\xff\x00%d"
        path = self.write_file("gbk.txt", template)
        result = run("-n", "1", "--base2", "9", "-f", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "删除用户0号".encode("gbk") + b"\xff\x009\n")

    def test_unreadable_file(self):
        cases = [
            ("missing", self.path("missing.txt"), "No such file or directory"),
            ("a folder", self.dir, "Is a directory"),
        ]
        for name, path, reason in cases:
            with self.subTest(name):
                result = run("-f", path)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertIn(path, result.stderr.decode())
                self.assertIn(reason, result.stderr.decode())


class Memory(Workspace):
    def test_endless_template_file_is_refused(self):
        target = self.path("out.txt")
        result = run("-f", "/dev/zero", "-o", target)
        self.assertEqual(result.returncode, 1)
        self.assertIn("/dev/zero: template file too large", result.stderr.decode())
        self.assert_only()

    def test_template_file_over_the_cap_is_refused(self):
        template = self.write_file("big.txt", b"x" * (16 << 20) + b"%d")
        result = run("-f", template, "-o", self.path("out.txt"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("template file too large (more than 16 MiB)", result.stderr.decode())
        self.assert_only("big.txt")

    def test_out_of_memory_ends_with_a_message_and_no_file(self):
        # A template just under the cap is read, but its commands do not fit
        # in the little address space left.
        template = self.write_file("big.txt", b"x" * ((16 << 20) - 2) + b"%d")
        target = self.path("out.txt")
        limit = 48 << 20
        result = run("-n", "3", "-f", template, "-o", target,
                     preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
        if b"AddressSanitizer" in result.stderr:
            self.skipTest("a sanitized build needs more address space than any small limit")
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(result.stderr, b"vemora-gen: out of memory\n")
        self.assert_only("big.txt")


class Refusals(Workspace):
    CASES = [
        ("empty template", [""], NO_PLACEHOLDER),
        ("upper-case D is no placeholder", ["%D"], NO_PLACEHOLDER),
        ("no placeholder wins over count 0", ["-n", "0", "abc"], NO_PLACEHOLDER),
        ("repeat count 0", ["--repeat3", "0", "%d"], REPEAT_COUNT),
        ("repeat count negative", ["--repeat1", "-3", "%d"], REPEAT_COUNT),
        ("repeat checked before cycle", ["--repeat4", "0", "--cycle1", "0", "%d"], REPEAT_COUNT),
        ("cycle count 0", ["--cycle5", "0", "%d"], CYCLE_COUNT),
        ("count 0", ["-n", "0", "%d"], COMMAND_COUNT),
        ("count negative", ["-n", "-1", "%d"], COMMAND_COUNT),
        # The checks see the 64-bit values, before any narrowing.
        ("checks come before narrowing", ["-n", "0", "--base1", "3000000000", "%d"], COMMAND_COUNT),
        ("a huge negative count is refused, not overflowed", ["-n", "-3000000000", "%d"], COMMAND_COUNT),
        # A value beyond 32 bits is named by its option, as typed.
        ("base overflow", ["--base1", "3000000000", "%d"], RANGE.format("--base1", "3000000000")),
        ("step overflow", ["--step5", "-2147483649", "%d"], RANGE.format("--step5", "-2147483649")),
        ("repeat count overflow", ["--repeat2", "3000000000", "%d"],
         RANGE.format("--repeat2", "3000000000")),
        ("cycle count overflow", ["--cycle4", "9223372036854775807", "%d"],
         RANGE.format("--cycle4", "9223372036854775807")),
        ("a value attached with =", ["--base3=+2147483648", "%d"],
         RANGE.format("--base3", "+2147483648")),
        ("the last of one option given twice", ["--step2", "9", "--step2", "3000000000", "%d"],
         RANGE.format("--step2", "3000000000")),
        # The engine narrows bases, steps, repeat counts, cycle counts, then
        # the count: the first of these out of range is the one named.
        ("a step before a later base", ["--step1", "3000000000", "--base5", "3000000000", "%d"],
         RANGE.format("--base5", "3000000000")),
        ("a value before the count", ["-n", "3000000000", "--cycle1", "3000000000", "%d"],
         RANGE.format("--cycle1", "3000000000")),
        ("count overflow", ["-n", "3000000000", "%d"], COUNT_RANGE.format("-n", "3000000000")),
        ("count far beyond 32 bits", ["-n", "99999999999999", "%d"],
         COUNT_RANGE.format("-n", "99999999999999")),
        ("count one past 32 bits, long option", ["--count", "2147483648", "%d"],
         COUNT_RANGE.format("--count", "2147483648")),
        ("count attached to -n", ["-n2147483648", "%d"], COUNT_RANGE.format("-n", "2147483648")),
    ]

    def test_message_exit_2_nothing_written(self):
        for name, args, message in self.CASES:
            with self.subTest(name):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(result.stderr.decode(), message + "\n")

    def test_output_file_untouched(self):
        old = self.write_file("old.txt", b"earlier run\n", 0o640)
        before = os.stat(old)
        for name, args, message in self.CASES:
            with self.subTest(name):
                result = run("-o", old, *args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.decode(), message + "\n")
                result = run("-o", self.path("new.txt"), *args)
                self.assertEqual(result.returncode, 2)
        after = os.stat(old)
        self.assertEqual(self.read_file(old), b"earlier run\n")
        self.assertEqual((after.st_ino, after.st_mtime_ns, after.st_mode),
                         (before.st_ino, before.st_mtime_ns, before.st_mode))
        self.assert_only("old.txt")


class UsageErrors(Workspace):
    CASES = [
        # name, arguments, text the first line must hold
        ("unknown long option", ["--bogus", "%d"], "--bogus"),
        ("unknown short option", ["-x", "%d"], "-x"),
        ("parameter 6 does not exist", ["--base6", "1", "%d"], "--base6"),
        ("missing value", ["%d", "--count"], "--count"),
        ("missing value of a short option", ["%d", "-n"], "-n"),
        ("not an integer", ["-n", "1x", "%d"], "-n"),
        ("empty number", ["--base2=", "%d"], "--base2"),
        ("hexadecimal", ["--step1", "0x10", "%d"], "--step1"),
        ("exponent", ["--count", "3e9", "%d"], "--count"),
        ("leading space", ["--base1", " 5", "%d"], "--base1"),
        ("two signs", ["--base1", "+-5", "%d"], "--base1"),
        ("fraction", ["--cycle1", "2.5", "%d"], "--cycle1"),
        ("beyond 64 bits", ["--base3", "9223372036854775808", "%d"], "--base3"),
        ("beyond 64 bits, negative", ["--step4", "-9223372036854775809", "%d"], "--step4"),
        ("beyond 64 bits, count", ["-n", "99999999999999999999999", "%d"], "-n"),
        ("bad line end", ["--eol", "cr", "%d"], "--eol"),
        ("both template sources", ["-f", "-", "%d"], "TEMPLATE"),
        ("neither template source", ["-n", "3"], "TEMPLATE"),
        ("two templates", ["%d", "%d"], "%d"),
        ("repeat and cycle for one parameter", ["--repeat3", "2", "--cycle3", "2", "%d"],
         "parameter 3"),
        ("cycle and repeat for one parameter", ["--cycle5", "2", "--repeat5", "2", "%d"],
         "parameter 5"),
        ("a flag with a value", ["--version=2"], "--version"),
        ("negative width", ["--width1", "-1", "%d"], "--width1"),
        ("width beyond 32", ["--width1", "33", "%d"], "--width1"),
        ("width not a number", ["--width2", "3x", "%d"], "--width2"),
        ("unknown format", ["--format1", "q", "%d"], "--format1"),
        ("format spelled out", ["--format3", "hex", "%d"], "--format3"),
        ("empty format", ["--format1=", "%d"], "--format1"),
        ("width of parameter 6", ["--width6", "2", "%d"], "--width6"),
        ("format of parameter 0", ["--format0", "x", "%d"], "--format0"),
    ]

    def test_one_line_naming_the_option_and_a_hint(self):
        for name, args, named in self.CASES:
            with self.subTest(name):
                result = run(*args, stdin=b"%d")
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                first, hint = result.stderr.decode().splitlines()
                self.assertIn(named, first)
                self.assertIn("--help", hint)

    def test_range_errors_say_so(self):
        result = run("--base3", "9223372036854775808", "%d")
        self.assertIn("64-bit", result.stderr.decode())
        # The largest 64-bit value is a number; only narrowing refuses it.
        result = run("--base3", "9223372036854775807", "%d")
        self.assertEqual(result.stderr.decode(),
                         RANGE.format("--base3", "9223372036854775807") + "\n")

    def test_both_modes_names_both_options(self):
        first = run("--repeat2", "1", "--cycle2", "1", "%d").stderr.decode().splitlines()[0]
        self.assertIn("--repeat2", first)
        self.assertIn("--cycle2", first)

    def test_output_file_not_created_or_touched(self):
        old = self.write_file("old.txt", b"keep\n")
        before = os.stat(old)
        for name, args, _ in self.CASES:
            with self.subTest(name):
                self.assertEqual(run("-o", old, *args, stdin=b"%d").returncode, 2)
                self.assertEqual(run("-o", self.path("new.txt"), *args, stdin=b"%d").returncode, 2)
        self.assertEqual(os.stat(old).st_mtime_ns, before.st_mtime_ns)
        self.assert_only("old.txt")


class OutputFile(Workspace):
    def test_new_file_takes_umask(self):
        target = self.path("out.txt")
        result = run("-n", "3", "-o", target, "x%d", preexec_fn=lambda: os.umask(0o027))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(self.read_file(target), b"x0\nx1\nx2\n")
        self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o640)
        self.assert_only("out.txt")

    def test_replaces_existing_file_whole_keeping_its_mode(self):
        target = self.write_file("out.txt", b"old line\n" * 100000, 0o600)
        old_inode = os.stat(target).st_ino
        result = run("-n", "2", "--output", target, "--eol", "crlf", "y%d")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read_file(target), b"y0\r\ny1\r\n")
        info = os.stat(target)
        self.assertEqual(stat.S_IMODE(info.st_mode), 0o600)
        # A new inode: the file was renamed into place, not rewritten.
        self.assertNotEqual(info.st_ino, old_inode)
        self.assert_only("out.txt")

    def test_relative_path_in_current_folder(self):
        result = run("-n", "1", "-o", "rel.txt", "%d", cwd=self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read_file(self.path("rel.txt")), b"0\n")
        self.assert_only("rel.txt")

    def test_symlink_kept_and_its_target_replaced(self):
        real = self.write_file("real.txt", b"old\n")
        link = self.path("link.txt")
        os.symlink("real.txt", link)
        result = run("-n", "1", "-o", link, "new%d")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.islink(link))
        self.assertEqual(self.read_file(real), b"new0\n")
        self.assert_only("real.txt", "link.txt")

    def test_device_written_directly_not_replaced(self):
        # Renaming a temporary file over /dev/null would replace the device.
        result = run("-n", "1000", "-o", "/dev/null", "%d")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(stat.S_ISCHR(os.stat("/dev/null").st_mode))

    def test_failed_write_leaves_old_file_and_no_temporary(self):
        old = self.write_file("out.txt", b"precious\n")

        def small_file_limit():
            # Writes beyond 4 KiB then fail with EFBIG instead of killing us.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))

        result = run("-n", "100000", "-o", old, "line %d", preexec_fn=small_file_limit)
        self.assertEqual(result.returncode, 1)
        self.assertIn(old, result.stderr.decode())
        self.assertIn(os.strerror(27), result.stderr.decode())  # EFBIG
        self.assertEqual(self.read_file(old), b"precious\n")
        self.assert_only("out.txt")

    def start_long_run(self, target, **kwargs):
        """A run that goes on until stopped, once its temporary file exists."""
        process = subprocess.Popen([GEN, "-n", "2147483647", "-o", target, "%d"],
                                   stderr=subprocess.PIPE, **kwargs)
        deadline = time.monotonic() + 60
        while len(os.listdir(self.dir)) < 2 and time.monotonic() < deadline:
            time.sleep(0.01)
        return process

    def test_interrupted_run_leaves_old_file_and_no_temporary(self):
        # Every signal that ends the process and can be caught; the ones that
        # dump core are given no room for a core file in the folder.
        signals = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1,
                   signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF,
                   signal.SIGPIPE, signal.SIGXCPU, signal.SIGABRT, signal.SIGSYS, signal.SIGRTMIN,
                   signal.SIGRTMAX]
        for number in signals:
            with self.subTest(signal.Signals(number).name):
                for name in os.listdir(self.dir):
                    os.unlink(self.path(name))
                old = self.write_file("out.txt", b"precious\n")
                process = self.start_long_run(
                    old, preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)))
                process.send_signal(number)
                process.wait(timeout=60)
                process.stderr.close()
                self.assertEqual(process.returncode, -number)
                self.assertEqual(self.read_file(old), b"precious\n")
                self.assert_only("out.txt")

    def test_file_size_limit_signal_leaves_no_temporary(self):
        # Past the limit the system sends SIGXFSZ, which ends the process.
        old = self.write_file("out.txt", b"precious\n")

        def small_file_limit():
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))

        result = run("-n", "1000000", "-o", old, "line %d", preexec_fn=small_file_limit)
        self.assertEqual(result.returncode, -signal.SIGXFSZ)
        self.assertEqual(self.read_file(old), b"precious\n")
        self.assert_only("out.txt")

    def test_ignored_signal_stays_ignored(self):
        old = self.write_file("out.txt", b"precious\n")
        process = self.start_long_run(
            old, preexec_fn=lambda: signal.signal(signal.SIGUSR1, signal.SIG_IGN))
        process.send_signal(signal.SIGUSR1)
        time.sleep(0.2)
        self.assertIsNone(process.poll())
        process.terminate()
        process.wait(timeout=60)
        process.stderr.close()
        self.assertEqual(self.read_file(old), b"precious\n")
        self.assert_only("out.txt")

    def test_names_as_long_as_the_system_allows(self):
        # The temporary file beside such a name must still fit.
        for length in (248, 249, 255):
            for existing in (False, True):
                with self.subTest(length=length, existing=existing):
                    name = "n" * (length - 4) + ".txt"
                    target = self.path(name)
                    if existing:
                        self.write_file(name, b"old\n")
                    result = run("-n", "2", "-o", target, "%d")
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(self.read_file(target), b"0\n1\n")
                    self.assert_only(name)
                    os.unlink(target)

    def test_dangling_symlink_creates_its_target(self):
        link = self.path("link.txt")
        os.symlink("made.txt", link)
        result = run("-n", "2", "-o", link, "%d")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.islink(link))
        self.assertEqual(os.readlink(link), "made.txt")
        self.assertEqual(self.read_file(self.path("made.txt")), b"0\n1\n")
        self.assert_only("link.txt", "made.txt")

    def test_symlink_chain_into_another_folder(self):
        os.mkdir(self.path("real"))
        os.symlink("real/end.txt", self.path("middle.txt"))
        os.symlink("middle.txt", self.path("start.txt"))
        result = run("-n", "1", "-o", self.path("start.txt"), "%d")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read_file(self.path("real/end.txt")), b"0\n")
        self.assertTrue(os.path.islink(self.path("middle.txt")))
        self.assertEqual(os.listdir(self.path("real")), ["end.txt"])

    def unprivileged(self):
        """Arguments for run() that take away root's power to write anywhere;
        none when the tests already run unprivileged."""
        if os.geteuid() != 0:
            return {}
        extra = {"user": "nobody", "group": "nogroup", "extra_groups": []}
        try:
            probe = run("--version", **extra)
        except (KeyError, OSError, subprocess.SubprocessError) as error:
            self.skipTest(f"running as root and cannot drop to nobody: {error}")
        if probe.returncode != 0:
            self.skipTest("running as root and nobody cannot run vemora-gen here")
        return extra

    def locked_folder_holding(self, data, mode=None):
        """out.txt holding `data` (given `mode` if any) in a folder no one may
        write into; the file's path. The caller unlocks the folder."""
        folder = os.path.join(self.dir, "locked")
        os.mkdir(folder)
        old = os.path.join(folder, "out.txt")
        with open(old, "wb") as f:
            f.write(data)
        if mode is not None:
            os.chmod(old, mode)
        os.chmod(self.dir, 0o755)
        os.chmod(folder, 0o555)
        return old

    def test_folder_that_cannot_be_written(self):
        old = self.locked_folder_holding(b"precious\n")
        folder = os.path.dirname(old)
        result = run("-n", "3", "-o", old, "%d", **self.unprivileged())
        os.chmod(folder, 0o755)
        self.assertEqual(result.returncode, 1)
        self.assertIn(old, result.stderr.decode())
        self.assertIn("Permission denied", result.stderr.decode())
        self.assertEqual(self.read_file(old), b"precious\n")
        self.assertEqual(os.listdir(folder), ["out.txt"])

    def test_writable_file_in_a_folder_that_cannot_be_written(self):
        # No temporary file can be made beside it, so it is written in place,
        # as "> file" would.
        old = self.locked_folder_holding(b"an old and longer text\n", 0o666)
        folder = os.path.dirname(old)
        inode = os.stat(old).st_ino
        result = run("-n", "3", "-o", old, "%d", **self.unprivileged())
        os.chmod(folder, 0o755)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read_file(old), b"0\n1\n2\n")
        self.assertEqual(os.stat(old).st_ino, inode)
        self.assertEqual(os.listdir(folder), ["out.txt"])

    def test_read_only_file_in_a_writable_folder(self):
        os.chmod(self.dir, 0o777)
        old = self.write_file("out.txt", b"precious\n", 0o444)
        result = run("-n", "3", "-o", old, "%d", **self.unprivileged())
        self.assertEqual(result.returncode, 1)
        self.assertIn(old, result.stderr.decode())
        self.assertIn("Permission denied", result.stderr.decode())
        self.assertEqual(self.read_file(old), b"precious\n")
        self.assert_only("out.txt")

    def test_no_inode_and_no_space_keeps_old_file(self):
        # Writing in place would only destroy the old file.
        folder = self.small_disk("size=64k,nr_inodes=3")
        old = os.path.join(folder, "out.txt")
        with open(old, "wb") as f:
            f.write(b"precious\n" * 100)
        self.fill_disk(folder)
        result = run("-n", "1000000", "-o", old, "line %d")
        self.assertEqual(result.returncode, 1)
        self.assertIn(old, result.stderr.decode())
        self.assertIn(os.strerror(28), result.stderr.decode())  # ENOSPC
        with open(old, "rb") as f:
            self.assertEqual(f.read(), b"precious\n" * 100)
        self.assertEqual(sorted(os.listdir(folder)), ["filler", "out.txt"])

    def test_link_loop_refused_and_kept(self):
        os.symlink("loopb", self.path("loopa"))
        os.symlink("loopa", self.path("loopb"))
        result = run("-n", "1", "-o", self.path("loopa"), "%d")
        self.assertEqual(result.returncode, 1)
        self.assertIn(os.strerror(40), result.stderr.decode())  # ELOOP
        self.assertEqual(os.readlink(self.path("loopa")), "loopb")
        self.assert_only("loopa", "loopb")

    def test_root_keeps_owner_group_and_mode_of_another_users_file(self):
        if os.geteuid() != 0:
            self.skipTest("only root may save over another user's file keeping it theirs")
        for mode in (0o640, 0o4750, 0o2640):
            with self.subTest(mode=oct(mode)):
                target = self.write_file("theirs.txt", b"old\n")
                os.chown(target, 4321, 4322)
                os.chmod(target, mode)
                result = run("-n", "1", "-o", target, "%d")
                self.assertEqual(result.returncode, 0, result.stderr)
                info = os.stat(target)
                self.assertEqual((info.st_uid, info.st_gid, stat.S_IMODE(info.st_mode)),
                                 (4321, 4322, mode))
                self.assertEqual(self.read_file(target), b"0\n")

    def test_fifo_written_once_a_reader_comes(self):
        # As "> fifo" in a shell: the run waits for its reader.
        fifo = self.path("fifo")
        os.mkfifo(fifo)
        process = subprocess.Popen([GEN, "-n", "3", "-o", fifo, "%d"], stderr=subprocess.PIPE)
        with open(fifo, "rb") as reader:
            got = reader.read()
        process.wait(timeout=60)
        process.stderr.close()
        self.assertEqual(process.returncode, 0)
        self.assertEqual(got, b"0\n1\n2\n")

    def test_paths_that_cannot_hold_the_file(self):
        self.write_file("plain", b"a file, not a folder\n")
        os.mkdir(self.path("folder"))
        cases = [
            ("missing folder", self.path("missing/out.txt"), "No such file or directory"),
            ("a file as folder", self.path("plain/out.txt"), "Not a directory"),
            ("a folder as target", self.path("folder"), "Is a directory"),
        ]
        for name, target, reason in cases:
            with self.subTest(name):
                result = run("-n", "3", "-o", target, "%d")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertIn(target, result.stderr.decode())
                self.assertIn(reason, result.stderr.decode())
        self.assert_only("plain", "folder")
        self.assertEqual(os.listdir(self.path("folder")), [])


class Streaming(unittest.TestCase):
    HUGE = "2147483647"

    def read_three_lines_and_close(self, **kwargs):
        process = subprocess.Popen([GEN, "-n", self.HUGE, "--base1", "1", "line %d"],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)
        head = [process.stdout.readline() for _ in range(3)]
        process.stdout.close()
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            self.fail("vemora-gen kept running after its reader went away")
        stderr = process.stderr.read()
        process.stderr.close()
        return head, process.returncode, stderr

    def test_closed_pipe_ends_quietly(self):
        head, returncode, stderr = self.read_three_lines_and_close()
        self.assertEqual(head, [b"line 1\n", b"line 2\n", b"line 3\n"])
        self.assertIn(returncode, (-signal.SIGPIPE, 128 + signal.SIGPIPE))
        self.assertEqual(stderr, b"")

    def test_closed_pipe_with_sigpipe_ignored(self):
        # Some callers ignore SIGPIPE; the write then fails with EPIPE.
        head, returncode, stderr = self.read_three_lines_and_close(
            preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
        self.assertEqual(head, [b"line 1\n", b"line 2\n", b"line 3\n"])
        self.assertEqual(returncode, 128 + signal.SIGPIPE)
        self.assertEqual(stderr, b"")

    def test_into_head_in_a_shell(self):
        result = subprocess.run(["bash", "-c", '"$0" -n "$1" "ping 192.168.1.%d" | head -3',
                                 GEN, self.HUGE], capture_output=True, timeout=60)
        self.assertEqual(result.stdout, lines("ping 192.168.1.0", "ping 192.168.1.1",
                                              "ping 192.168.1.2"))
        self.assertEqual(result.stderr, b"")

    def test_full_device(self):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([GEN, "-n", "10", "%d"], stdout=full, stderr=subprocess.PIPE,
                                    timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("standard output", result.stderr.decode())
        self.assertIn("No space left on device", result.stderr.decode())

    def test_output_larger_than_the_buffer_arrives_whole(self):
        result = run("-n", "300000", "--base1", "1", "%d")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, lines(*map(str, range(1, 300001))))

    def test_command_larger_than_the_buffer(self):
        big = "x" * (3 << 20) + "%d"
        # Too long for one argument: through standard input.
        result = run("-n", "2", "-f", "-", stdin=big.encode())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, (big.replace("%d", "0") + "\n" + big.replace("%d", "1") + "\n").encode())


class Progress(unittest.TestCase):
    def run_with_terminal_stderr(self, args, seconds):
        """Runs with standard error on a pseudo-terminal; returns what the
        terminal received within `seconds`, then stops the run."""
        leader, follower = pty.openpty()
        process = subprocess.Popen([GEN] + args, stdout=subprocess.DEVNULL, stderr=follower)
        os.close(follower)
        received = b""
        deadline = time.monotonic() + seconds
        try:
            while time.monotonic() < deadline:
                ready, _, _ = select.select([leader], [], [], 0.1)
                if ready:
                    try:
                        chunk = os.read(leader, 4096)
                    except OSError:  # the terminal closed: the run ended
                        break
                    if not chunk:
                        break
                    received += chunk
                    if b"commands" in received:
                        break
                elif process.poll() is not None:
                    break
        finally:
            if process.poll() is None:
                process.terminate()
            process.wait()
            os.close(leader)
        return received, process.returncode

    def test_long_run_shows_progress_on_a_terminal(self):
        received, _ = self.run_with_terminal_stderr(["-n", "2147483647", "%d"], seconds=120)
        self.assertRegex(received.decode(), r"\r\d+ / 2147483647 commands \(\d+%\)")

    def test_line_cleared_when_the_run_ends(self):
        # The run ends when its reader goes away after the line was drawn.
        leader, follower = pty.openpty()
        process = subprocess.Popen(
            [GEN, "-n", "2147483647", "%d"], stdout=subprocess.PIPE, stderr=follower,
            preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
        os.close(follower)
        received = b""
        try:
            while b"commands" not in received:
                ready, _, _ = select.select([leader, process.stdout], [], [], 120)
                self.assertTrue(ready, "no progress line within two minutes")
                if process.stdout in ready:
                    process.stdout.read1(1 << 20)
                if leader in ready:
                    received += os.read(leader, 4096)
            process.stdout.close()
            self.assertEqual(process.wait(timeout=60), 128 + signal.SIGPIPE)
            while select.select([leader], [], [], 0.5)[0]:
                try:
                    chunk = os.read(leader, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                received += chunk
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            os.close(leader)
        self.assertTrue(received.endswith(b"\r\x1b[K"), received[-60:])

    def test_short_run_shows_nothing(self):
        received, returncode = self.run_with_terminal_stderr(["-n", "10", "%d"], seconds=30)
        self.assertEqual(returncode, 0)
        self.assertEqual(received, b"")

    def test_nothing_when_stderr_is_not_a_terminal(self):
        # Long enough that a terminal would have been shown a line.
        result = run("-n", "50000000", "-o", "/dev/null", "%d")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, b"")


class ValueStyles(unittest.TestCase):
    """--widthK and --formatK against Python's format() applied to values
    an independent model of the rules computes."""

    INT_MIN, INT_MAX = -2**31, 2**31 - 1
    NUMBERS = [INT_MIN, INT_MIN + 1, -65536, -256, -17, -2, -1, 0, 1, 2, 9, 10, 15, 16, 99, 255,
               65535, 99999999, 100000000, 1073741824, INT_MAX - 1, INT_MAX]
    FORMATS = "dxXob"

    @staticmethod
    def wrap(n):
        return (n + 2**31) % 2**32 - 2**31

    @classmethod
    def value(cls, rule, j):
        factor = j
        if rule["mode"] == "repeat":
            factor = j // rule["count"]
        elif rule["mode"] == "cycle":
            factor = j % rule["count"]
        return cls.wrap(rule["base"] + rule["step"] * factor)

    @staticmethod
    def text(rule, value):
        letter = rule.get("format", "d")
        width = rule.get("width", 0)
        pattern = value if letter == "d" else value & 0xFFFFFFFF
        return format(pattern, (f"0{width}" if width else "") + letter)

    @classmethod
    def expected(cls, template, rules, count, eol):
        parts = template.split("%d", 5)
        out = []
        for j in range(count):
            command = parts[0]
            for k, rest in enumerate(parts[1:]):
                command += cls.text(rules[k], cls.value(rules[k], j)) + rest
            out.append(command + eol)
        return "".join(out).encode()

    def random_number(self, rng):
        choice = rng.randrange(3)
        if choice == 0:
            return rng.choice(self.NUMBERS)
        if choice == 1:
            return rng.randint(-40, 40)
        return rng.randint(self.INT_MIN, self.INT_MAX)

    def random_request(self, seed):
        """A template with one to six placeholders and five rules; parameter 1
        takes width seed % 33 and format seed % 5, so every width and every
        format is met; the others are random or left without the options."""
        rng = random.Random(seed)
        template = rng.choice(["", "host-", "ping 10.0.", "mac "])
        for k in range(rng.randint(1, 6)):
            template += "%d" + rng.choice(["", ":", ".", " x", "-"])
        rules, args = [], []
        for k in range(5):
            rule = {"base": self.random_number(rng), "step": self.random_number(rng),
                    "mode": rng.choice(["linear", "repeat", "cycle"]),
                    "count": rng.choice([1, 2, 3, 7, 16, 1000])}
            if k == 0:
                rule["width"], rule["format"] = seed % 33, self.FORMATS[seed % 5]
            elif rng.randrange(4):
                rule["width"], rule["format"] = rng.randint(0, 32), rng.choice(self.FORMATS)
            n = k + 1
            args += [f"--base{n}", str(rule["base"]), f"--step{n}", str(rule["step"])]
            if rule["mode"] != "linear":
                args += [f"--{rule['mode']}{n}", str(rule["count"])]
            if "width" in rule:
                args += [f"--width{n}", str(rule["width"]), f"--format{n}={rule['format']}"]
            rules.append(rule)
        # Mostly short runs; now and then one longer than vemora-gen's blocks.
        count = rng.choice([1, 2, 5, 40, 300]) if rng.randrange(8) else 5000
        eol = rng.choice(["\n", "\r\n"])
        args += ["-n", str(count), "--eol", "lf" if eol == "\n" else "crlf", "--", template]
        return args, self.expected(template, rules, count, eol)

    def test_random_requests_match_format(self):
        for seed in range(330):
            args, expected = self.random_request(seed)
            with self.subTest(seed=seed, args=" ".join(args)):
                result = run(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, expected)

    def test_examples_of_the_options(self):
        cases = [
            ("zero-filled", ["-n", "3", "--base1", "7", "--width1", "3", "%d"],
             ["007", "008", "009"]),
            ("sign first, counted in the width",
             ["-n", "3", "--base1", "-5", "--width1", "3", "%d"], ["-05", "-04", "-03"]),
            ("longer than the width, whole", ["-n", "1", "--base1", "12345", "--width1", "3", "%d"],
             ["12345"]),
            ("hex of -1 is the 32-bit pattern", ["-n", "1", "--base1", "-1", "--format1", "x", "%d"],
             ["ffffffff"]),
            ("no prefix: the template writes its own",
             ["-n", "2", "--base1", "254", "--format1", "X", "0x%d"], ["0xFE", "0xFF"]),
            ("width in every format",
             ["-n", "1", "--base1", "5", "--format1", "o", "--width1", "4", "--format2", "b",
              "--width2", "8", "--base2", "5", "%d %d"], ["0005 00000101"]),
            ("lowest value", ["-n", "1", "--base1", "-2147483648", "--width1", "32", "%d"],
             ["-" + "0" * 21 + "2147483648"]),
            ("an option given twice: the last wins",
             ["-n", "1", "--base1", "10", "--format1", "x", "--format1", "d", "%d"], ["10"]),
        ]
        for name, args, expected in cases:
            with self.subTest(name):
                result = run(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, lines(*expected))

    def test_default_style_given_explicitly_changes_nothing(self):
        for seed in range(20):
            rng = random.Random(1000 + seed)
            base = [f"--base1={self.random_number(rng)}", f"--step1={self.random_number(rng)}",
                    "--cycle2", "3", f"--base2={self.random_number(rng)}", "-n", "500",
                    "a%d b%d"]
            with self.subTest(seed=seed):
                plain = run(*base)
                self.assertEqual(plain.returncode, 0, plain.stderr)
                for extra in (["--width1", "0", "--format1", "d"], ["--width2", "1"],
                              ["--width3", "9", "--format4", "x"]):
                    self.assertEqual(run(*extra, *base).stdout, plain.stdout, extra)


MANUAL_INCLUDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                              "packaging", "vemora-gen.h2m")


def manual_examples():
    """The commands of the manual page's examples, as a reader copies them."""
    with open(MANUAL_INCLUDE, encoding="utf-8") as f:
        text = f.read().split("[=EXAMPLES]")[1].split("\n[")[0]
    commands = []
    for block in text.split(".EX\n")[1:]:
        roff = block.split("\n.EE")[0]
        shell = roff.replace("\\(aq", "'").replace("\\-", "-").replace("\\e", "\\")
        commands += shell.replace("\\\n", " ").splitlines()
    return commands


class HelpAndVersion(Workspace):
    def test_help(self):
        for option in ("-h", "--help"):
            with self.subTest(option):
                result = run(option)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr, b"")
                text = result.stdout.decode()
                self.assertTrue(text.startswith("Usage: vemora-gen "))
                for named in ("--template-file", "--count", "--baseK", "--stepK", "--repeatK",
                              "--cycleK", "--widthK", "--formatK", "--output", "--eol",
                              "--version"):
                    self.assertIn(named, text)

    def test_help_examples_run_as_shown(self):
        """Every example line of --help runs, and its first commands are the
        ones its description names."""
        text = run("--help").stdout.decode()
        examples = [line.strip() for line in text.split("Examples:\n")[1].splitlines()
                    if line.startswith("  vemora-gen ")]
        self.assertEqual(len(examples), 3)
        expected_first = ["ping 192.168.1.1", "ssh web01", "wakeonlan 00:1a:2b:3c:4d:00"]
        expected_last = ["ping 192.168.1.254", "ssh web20", "wakeonlan 00:1a:2b:3c:4d:ff"]
        for example, first, last in zip(examples, expected_first, expected_last):
            with self.subTest(example):
                result = subprocess.run(["bash", "-c", '"$0" ' + example.split(" ", 1)[1], GEN],
                                        capture_output=True, timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                out = result.stdout.decode().splitlines()
                self.assertEqual((out[0], out[-1]), (first, last))

    # Each example of the manual page, in its order: the first and the last
    # command it writes, from the output file where it names one.
    MANUAL_CASES = [
        ("ping 192.168.1.1", "ping 192.168.1.254"),
        ("groupadd -g 3001 team1", "groupadd -g 3100 team100"),
        ("useradd -u 2001 -g 3001 user2001", "useradd -u 3000 -g 3100 user3000"),
        ("copy /y part1.txt D:\\backup\\", "copy /y part12.txt D:\\backup\\"),
        ("ssh web01", "ssh web20"),
        ("wakeonlan 00:1a:2b:3c:4d:00", "wakeonlan 00:1a:2b:3c:4d:ff"),
    ]

    def test_manual_page_examples_run_as_shown(self):
        """A reader copies each example of vemora-gen(1): every one runs, and
        its commands are sensible from the first (no uid 1, no group 0)."""
        examples = manual_examples()
        self.assertEqual(len(examples), len(self.MANUAL_CASES), examples)
        self.write_file("copy.tmpl", b"copy /y part%d.txt D:\\backup\\")
        for example, (first, last) in zip(examples, self.MANUAL_CASES):
            with self.subTest(example):
                self.assertTrue(example.startswith("vemora-gen "), example)
                result = subprocess.run(["bash", "-c", '"$0" ' + example.split(" ", 1)[1], GEN],
                                        capture_output=True, timeout=60, cwd=self.dir)
                self.assertEqual(result.returncode, 0, result.stderr)
                written = result.stdout
                for name in ("users.txt", "copy.bat"):
                    if " " + name in example:
                        written = self.read_file(name)
                out = written.decode().splitlines()
                self.assertEqual((out[0], out[-1]), (first, last))

    def test_help_wins_over_a_later_mistake(self):
        result = run("--help", "--bogus")
        self.assertEqual(result.returncode, 0)

    def test_version(self):
        result = run("--version")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, b"vemora-gen (Vemora) 3.2\n")
        self.assertEqual(result.stderr, b"")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    GEN = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
