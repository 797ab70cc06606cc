#!/usr/bin/env python3
"""The layer check fails on an include that points up, and names it."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "check_layers.py"

README = """# x
## Layout
```
src/core/    the ground
src/store/   above it
src/tools/   the top
```
## Next
"""


def run_check(files: dict[str, str]) -> subprocess.CompletedProcess:
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        (root / "README.md").write_text(README)
        for name, text in files.items():
            path = root / "src" / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    def test_includes_that_point_down_or_sideways_pass(self):
        result = run_check({
            "core/a.h": '#include "core/b.h"\n#include <QString>\n',
            "store/db.cpp": '#include "store/db.h"\n#include "core/a.h"\n',
            "tools/x_main.cpp": '#include "store/db.h"\n',
        })
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_an_include_that_points_up_fails_naming_file_line_and_include(self):
        result = run_check({
            "core/a.h": '#pragma once\n#include "store/db.h"\n',
            "store/db.cpp": '#include "core/a.h"\n',
        })
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/core/a.h:2: includes store/db.h (store, layer 2), above core (layer 1)", result.stdout)

    def test_a_folder_missing_from_the_layout_fails(self):
        result = run_check({"extra/a.cpp": "", "store/b.cpp": '#include "gui/w.h"\n'})
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/extra/a.cpp: folder extra is not in the README's layout", result.stdout)
        self.assertIn("src/store/b.cpp:1: includes gui/, which is not in the README's layout", result.stdout)

    def test_the_repository_holds_its_layers(self):
        result = subprocess.run([sys.executable, str(SCRIPT), str(ROOT)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
