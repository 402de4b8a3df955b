#!/usr/bin/env python3
"""The engine benchmark obeys Google Benchmark's standard output flags and
still says how the styled runs compare with plain decimal.

    engine_bench_flags_test.py PATH/TO/vemora_engine_bench
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

BENCH = None  # set from the command line
# Two pairs the ratios are printed for, each run as briefly as the library
# allows: the figures are not the point here.
QUICK = ["--benchmark_filter=^BM_(Joined)?PingSubnet(Hex)?$", "--benchmark_min_time=0.001"]
NAMES = ["BM_PingSubnet", "BM_JoinedPingSubnet", "BM_PingSubnetHex", "BM_JoinedPingSubnetHex"]
RATIOS = ["BM_PingSubnetHex           ", "BM_JoinedPingSubnetHex     "]


def run(*flags):
    result = subprocess.run([BENCH, *QUICK, *flags], capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(result.stderr)
    return result


def ratio_lines(text):
    return [line for line in text.splitlines() if " x the time of " in line]


class Flags(unittest.TestCase):
    def test_console_table_then_ratios(self):
        out = run().stdout
        for name in NAMES:
            self.assertIn(name, out)
        self.assertEqual([line[:27] for line in ratio_lines(out)], RATIOS)

    def test_formats_on_standard_output_stay_whole(self):
        cases = [
            ("json", lambda out: [b["name"] for b in json.loads(out)["benchmarks"]]),
            ("csv", lambda out: [line.split(",")[0].strip('"') for line in out.splitlines()[1:]]),
        ]
        for form, names in cases:
            with self.subTest(form):
                result = run("--benchmark_format=" + form)
                self.assertEqual(names(result.stdout), NAMES)
                self.assertEqual(len(ratio_lines(result.stderr)), len(RATIOS))

    def test_out_file_in_its_own_format(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "engine.json")
            result = run("--benchmark_out=" + path, "--benchmark_out_format=json")
            with open(path, encoding="utf-8") as f:
                self.assertEqual([b["name"] for b in json.load(f)["benchmarks"]], NAMES)
        self.assertEqual(len(ratio_lines(result.stdout)), len(RATIOS))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BENCH = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
