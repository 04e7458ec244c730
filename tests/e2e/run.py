#!/usr/bin/env python3
"""Runs the end-to-end tests against a huntfield binary and prints "N passed, N failed".

Usage: tests/e2e/run.py [path/to/huntfield]   (default build/release/bin/huntfield)
"""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "bin", "huntfield")
    binary = os.path.abspath(binary)
    if not os.access(binary, os.X_OK):
        print(f"e2e: no executable at {binary} (build the release preset first)")
        print("0 passed, 1 failed")
        return 1
    os.environ["HUNTFIELD_BIN"] = binary
    # A sanitizer build reports leaks of system libraries too; those are not the program's.
    os.environ.setdefault("LSAN_OPTIONS", f"suppressions={os.path.join(HERE, 'lsan.supp')}")

    suite = unittest.defaultTestLoader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    failed = len(result.failures) + len(result.errors) + len(result.unexpectedSuccesses)
    passed = result.testsRun - failed - len(result.skipped)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
