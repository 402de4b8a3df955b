"""A fresh folder per test for vemora-gen's output files, for the POSIX and
the Windows suites alike."""

import os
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
