#!/usr/bin/env python3
"""The floor check stops an include that runs up a floor and lets every other include through."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "cmake", "check_floor.py")


class FloorCheckTests(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        for d in ("core/low", "core/high", "core/high/sub", "platform/base"):
            os.makedirs(os.path.join(self.root, d))
        self.write("core/high/High.h", "#pragma once\n")
        self.write("core/high/sub/Sub.h", "#pragma once\n")
        self.write("core/low/Low.h", '#pragma once\n#include "platform/base/Base.h"\n')

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, path, text):
        with open(os.path.join(self.root, path), "w") as f:
            f.write(text)

    def check(self, directory, allowed, exceptions=()):
        stamp = os.path.join(self.root, "stamp")
        if os.path.exists(stamp):
            os.remove(stamp)
        result = subprocess.run([sys.executable, CHECK, self.root, directory, stamp, "--allowed", *allowed,
                                 "--exception", *exceptions], capture_output=True, text=True)
        return result.returncode, result.stderr, os.path.exists(stamp)

    def test_includes_of_the_floors_below_pass_and_leave_the_stamp(self):
        self.write("core/low/Low.cpp", '#include "core/low/Low.h"\n#include <vector>\n#include "platform/base/Base.h"\n')
        self.assertEqual(self.check("core/low", ["platform/base"]), (0, "", True))

    def test_an_include_above_the_floor_fails_with_file_line_and_header(self):
        cases = [
            ('#include "core/high/High.h"\n', "core/high/High.h"),
            ("#include <core/high/High.h>\n", "core/high/High.h"),
            ('  #  include "core/high/High.h"\n', "core/high/High.h"),
            # A subdirectory is a floor of its own, not part of its parent's.
            ('#include "core/high/sub/Sub.h"\n', "core/high/sub/Sub.h"),
        ]
        for line, header in cases:
            with self.subTest(line=line):
                self.write("core/low/Low.cpp", '#include "core/low/Low.h"\n' + line)
                code, err, stamped = self.check("core/low", ["platform/base", "core/high"] if "sub" in header else ["platform/base"])
                self.assertEqual(code, 1)
                self.assertFalse(stamped)
                self.assertIn("core/low/Low.cpp:2: error: includes " + header, err)

    def test_headers_are_checked_as_well_as_sources(self):
        self.write("core/low/Other.h", '#pragma once\n#include "core/high/High.h"\n')
        code, err, _ = self.check("core/low", ["platform/base"])
        self.assertEqual(code, 1)
        self.assertIn("core/low/Other.h:2:", err)

    def test_a_listed_exception_passes_for_its_file_and_floor_only(self):
        self.write("core/low/Low.cpp", '#include "core/high/High.h"\n')
        self.write("core/low/Else.cpp", '#include "core/high/High.h"\n')
        code, err, _ = self.check("core/low", ["platform/base"], ["core/low/Low.cpp:core/high"])
        self.assertEqual(code, 1)
        self.assertNotIn("Low.cpp", err)
        self.assertIn("core/low/Else.cpp:1:", err)

    def test_outside_headers_and_commented_includes_are_not_floors(self):
        self.write("core/low/Low.cpp", '#include <QWidget>\n// #include "core/high/High.h"\n#include "tests/support/X.h"\n')
        self.assertEqual(self.check("core/low", ["platform/base"])[0], 0)


if __name__ == "__main__":
    unittest.main()
