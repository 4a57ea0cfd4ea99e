#!/usr/bin/env python3
"""tools/check-layers on small made-up source trees: each case names the fault it must find."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-layers"

FLOORS = """# made up
1 core
2 platform
3 shared: speech notes hud
4 app
"""


def doc(floors):
    """An architecture document that quotes the floors."""
    lines = [line for line in floors.splitlines() if line and not line.startswith("#")]
    return "# Architecture\n\n```\n" + "\n".join(lines) + "\n```\n"


def tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def base():
    """A tree that passes: every folder with a library, each using only what lies below it."""
    files = {"layers.txt": FLOORS}
    for folder in ("core", "platform", "speech", "notes", "hud", "app"):
        files[f"{folder}/CMakeLists.txt"] = f"add_library(orvanta_{folder} STATIC {folder}.cpp)\n"
        files[f"{folder}/{folder}.cpp"] = '#include "core/core.h"\n'
    files["notes/notes.cpp"] += '#include "speech/speech.h"\n'
    files["hud/CMakeLists.txt"] += "qt_add_qml_module(orvanta_hud URI Orvanta.Hud)\n"
    files["app/Main.qml"] = "import QtQuick\nimport Orvanta.Hud\n"
    files["app/CMakeLists.txt"] += "target_link_libraries(orvanta_app PRIVATE orvanta_notes orvanta_hud)\n"
    return files


# (name, files changed from the base tree, text the output must hold; None: the tree passes)
CASES = [
    ("clean tree", {}, None),
    ("a shared floor's folders use each other", {"hud/hud.cpp": '#include "notes/notes.h"\n'}, None),
    ("a listed folder may be missing", {"layers.txt": FLOORS + "5 cli\n"}, None),
    ("the document quotes floors that are gone", {"../docs/ARCHITECTURE.md": doc(FLOORS).replace("4 app", "4 cli app")},
     "docs/ARCHITECTURE.md does not quote the floors of src/layers.txt as they are"),
    ("include up", {"speech/speech.cpp": '#include "app/app.h"\n'},
     'speech/speech.cpp: #include "app/app.h" (speech may not use app: up)'),
    ("QML import up", {"speech/View.qml": "import Orvanta.Hud 1.0\n",
                       "layers.txt": FLOORS.replace("3 shared: speech notes hud", "3 speech\n4 notes hud")
                       .replace("4 app", "5 app")},
     "speech/View.qml: import Orvanta.Hud (speech may not use hud: up)"),
    ("link up", {"core/CMakeLists.txt": "add_library(orvanta_core STATIC core.cpp)\n"
                                        "target_link_libraries(orvanta_core PUBLIC orvanta_platform)\n"},
     "core/CMakeLists.txt: links orvanta_platform (core may not use platform: up)"),
    ("across a floor that is not shared",
     {"layers.txt": FLOORS.replace("2 platform", "2 platform extra"),
      "extra/extra.cpp": '#include "platform/platform.h"\n'},
     'extra/extra.cpp: #include "platform/platform.h" (extra may not use platform: across its floor)'),
    ("two folders in a circle",
     {"speech/speech.cpp": '#include "notes/notes.h"\n'}, "cycle: notes → speech → notes"),
    ("three folders in a circle",
     {"speech/speech.cpp": '#include "hud/hud.h"\n', "hud/hud.cpp": '#include "notes/notes.h"\n'},
     "cycle: hud → notes → speech → hud"),
    ("a folder without a floor", {"extra/extra.cpp": '#include "core/core.h"\n'},
     "src/extra/ has no floor in layers.txt"),
    ("include climbing out", {"notes/notes.cpp": '#include "../app/app.h"\n'},
     'notes/notes.cpp: #include "../app/app.h" climbs out of its folder'),
    ("too many floors",
     {"layers.txt": "".join(f"{n} f{n}\n" for n in range(1, 9)) + "9 core platform speech notes hud app\n"},
     "layers.txt: 9 floors, at most 7"),
    ("floors out of order", {"layers.txt": FLOORS.replace("2 platform", "5 platform")},
     "layers.txt: floors are not numbered 1, 2, 3"),
    ("folder on two floors", {"layers.txt": FLOORS + "5 core\n"}, "layers.txt:6: core is on two floors"),
]


class CheckLayersTest(unittest.TestCase):
    def run_on(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp) / "src"
            tree(src, files)
            return subprocess.run([sys.executable, str(CHECK), str(src)], capture_output=True, text=True)

    def test_cases(self):
        for name, changes, expected in CASES:
            with self.subTest(name):
                files = {**base(), **changes}
                files.setdefault("../docs/ARCHITECTURE.md", doc(files["layers.txt"]))
                result = self.run_on(files)
                if expected is None:
                    self.assertEqual(result.returncode, 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(expected, result.stdout)

    def test_the_real_tree_passes(self):
        result = subprocess.run([sys.executable, str(CHECK)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
