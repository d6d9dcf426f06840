#!/usr/bin/env python3
"""The cycle check stops an include cycle between directories that is not a known one, and a known
group that names a directory no longer in a cycle."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "cmake", "check_cycles.py")


class CycleCheckTests(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        for d in ("core/a", "core/b", "core/c", "app/x", "app/y", "platform/p"):
            os.makedirs(os.path.join(self.root, d))
        # Downward only: c -> b -> a -> platform, y -> x -> core.
        self.write("core/a/A.h", '#pragma once\n#include "platform/p/P.h"\n')
        self.write("core/b/B.h", '#pragma once\n#include "core/a/A.h"\n')
        self.write("core/c/C.cpp", '#include "core/b/B.h"\n')
        self.write("app/x/X.h", '#pragma once\n#include "core/c/C.h"\n')
        self.write("app/y/Y.cpp", '#include "app/x/X.h"\n')

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, path, text):
        with open(os.path.join(self.root, path), "w") as f:
            f.write(text)

    def check(self, *known):
        stamp = os.path.join(self.root, "stamp")
        if os.path.exists(stamp):
            os.remove(stamp)
        args = [a for group in known for a in ("--known", group)]
        result = subprocess.run([sys.executable, CHECK, self.root, stamp, *args], capture_output=True, text=True)
        return result.returncode, result.stderr, os.path.exists(stamp)

    def test_a_tree_without_cycles_passes_and_leaves_the_stamp(self):
        self.assertEqual(self.check(), (0, "", True))

    def test_a_new_cycle_fails_naming_the_includes_that_close_it(self):
        cases = [
            # Two directories.
            ("core/a/Up.cpp", '#include "core/b/B.h"\n', ["core/a -> core/b: core/a/Up.cpp:1 includes core/b/B.h",
                                                          "core/b -> core/a: core/b/B.h:2 includes core/a/A.h"]),
            # Three, through an angle-bracket include and a header.
            ("core/a/Up.h", "#pragma once\n#include <core/c/C.h>\n", ["core/a -> core/c: core/a/Up.h:2 includes core/c/C.h"]),
            # Across the top folders.
            ("core/a/Up.cpp", '#include "app/y/Y.h"\n', ["core/a -> app/y: core/a/Up.cpp:1 includes app/y/Y.h"]),
        ]
        for path, text, lines in cases:
            with self.subTest(path=path, text=text):
                self.write(path, text)
                code, err, stamped = self.check()
                os.remove(os.path.join(self.root, path))
                self.assertEqual(code, 1)
                self.assertFalse(stamped)
                self.assertIn("error: a new include cycle between", err)
                for line in lines:
                    self.assertIn(line, err)

    def test_a_known_cycle_passes_but_a_directory_joining_it_fails(self):
        self.write("core/a/Up.cpp", '#include "core/b/B.h"\n')
        self.assertEqual(self.check("core/a core/b")[0], 0)
        # c now closes a loop with the known pair: the cycle grew, so it is new.
        self.write("core/b/Up.cpp", '#include "core/c/C.h"\n')
        code, err, _ = self.check("core/a core/b")
        self.assertEqual(code, 1)
        self.assertIn("core/b -> core/c: core/b/Up.cpp:1 includes core/c/C.h", err)

    def test_a_known_group_naming_a_directory_out_of_every_cycle_fails(self):
        self.write("core/a/Up.cpp", '#include "core/b/B.h"\n')
        code, err, stamped = self.check("core/a core/b core/c")
        self.assertEqual(code, 1)
        self.assertFalse(stamped)
        self.assertIn("error: core/c no longer in an include cycle", err)

    def test_commented_includes_outside_headers_and_own_directory_do_not_count(self):
        self.write("core/a/Other.cpp", '// #include "core/b/B.h"\n#include <vector>\n#include "core/a/A.h"\n'
                                       '#include "tests/support/T.h"\n')
        self.assertEqual(self.check()[0], 0)


if __name__ == "__main__":
    unittest.main()
