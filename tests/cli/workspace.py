"""A fresh folder per test for vemora-gen's output files, for the POSIX and
the Windows suites alike."""

import os
import subprocess
import tempfile
import unittest


class Workspace(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory(prefix="vemora-gen-test-")
        self.dir = self._dir.name

    def tearDown(self):
        self._dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write_file(self, name, data, mode=0o644):
        path = self.path(name)
        with open(path, "wb") as f:
            f.write(data)
        os.chmod(path, mode)
        return path

    def read_file(self, name):
        """The bytes of `name` in the folder, or of a file named by its path."""
        with open(self.path(name), "rb") as f:
            return f.read()

    def assert_only(self, *names):
        """No stray temporary file is left beside the output."""
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(names))

    def small_disk(self, options):
        """A Linux tmpfs of its own, outside the workspace (under Wine the
        program sees the host's files); skips natively on Windows or where it
        cannot be mounted (it takes root)."""
        if os.name == "nt":
            self.skipTest("a small disk of the test's own needs the Linux host")
        folder = tempfile.mkdtemp(prefix="vemora-gen-disk-")
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder],
                                 capture_output=True)
        if mounted.returncode != 0:
            os.rmdir(folder)
            self.skipTest(f"cannot mount a tmpfs here: {mounted.stderr.decode().strip()}")
        self.addCleanup(lambda: (subprocess.run(["umount", "-l", folder]), os.rmdir(folder)))
        return folder

    @staticmethod
    def fill_disk(folder):
        """Fills the disk in pages, then byte by byte to its last byte."""
        with open(os.path.join(folder, "filler"), "wb", buffering=0) as f:
            for size in (4096, 1):
                try:
                    while True:
                        f.write(b"f" * size)
                except OSError:
                    pass
