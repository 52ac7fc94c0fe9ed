#!/usr/bin/env python3
"""scripts/check-includes on scratch trees, and the rules the build writes for the real one."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check-includes")

# A small tree shaped like ours: platform <- engine <- audio, zfont; engine's tests link engine.
RULES = (
    "platform\tplatform\tplatform\n"
    "engine\tengine\tengine platform\n"
    "audio\taudio\taudio engine platform\n"
    "zfont\texternal/zfont\texternal/zfont engine platform\n"
    "engine_tests\ttests/engine\ttests/engine engine platform\n"
    "engine_display_tests\ttests/engine/display\ttests/engine/display engine platform\n"
)

CLEAN = {
    "platform/foundation/Object.h": "#pragma once\n#include <atomic>\n",
    "engine/CCNode.h": '#pragma once\n#include "platform/foundation/Object.h"\n',
    "engine/Support/Local.h": "#pragma once\n",
    # Includes by root path, beside the file, of system headers, and one commented out.
    "engine/CCNode.cpp": (
        '#include "engine/CCNode.h"\n#include "Support/Local.h"\n#include <vector>\n'
        '// #include "audio/CDSound.h"\n'
    ),
    "audio/CDSound.h": '#pragma once\n#include "engine/CCNode.h"\n',
    "external/zfont/ZFont.h": '#pragma once\n  #  include "engine/CCNode.h"\n',
    "tests/engine/NodeTest.cpp": '#include "engine/CCNode.h"\n#include "Support.h"\n',
    "tests/engine/Support.h": "#pragma once\n",
    "tests/engine/display/WindowTest.cpp": '#include "engine/CCNode.h"\n',
}


class CheckIncludesTest(unittest.TestCase):
    def run_check(self, extra):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**CLEAN, **extra}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            rules = os.path.join(root, "include-rules.txt")
            with open(rules, "w") as f:
                f.write(RULES)
            return subprocess.run([sys.executable, CHECK, rules, root], capture_output=True, text=True)

    def test_a_tree_that_keeps_the_rules_passes(self):
        result = self.run_check({})
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.returncode, 0)

    def test_each_wrong_include_is_one_clear_line(self):
        cases = [
            # A library reaching up to one that depends on it.
            ("platform/foundation/Object.cpp", '#include <string>\n#include "engine/CCNode.h"\n',
             'platform/foundation/Object.cpp:2: includes "engine/CCNode.h" of engine, '
             "which platform does not depend on"),
            # Two libraries on the same level.
            ("audio/CDSound.cpp", '#include "external/zfont/ZFont.h"\n',
             'audio/CDSound.cpp:1: includes "external/zfont/ZFont.h" of zfont, which audio does not depend on'),
            # A path relative to the including file.
            ("engine/CCLabel.cpp", '#include "../audio/CDSound.h"\n',
             'engine/CCLabel.cpp:1: includes "../audio/CDSound.h" of audio, which engine does not depend on'),
            # Angle brackets name our headers too.
            ("engine/CCMenu.cpp", "#include <audio/CDSound.h>\n",
             'engine/CCMenu.cpp:1: includes "audio/CDSound.h" of audio, which engine does not depend on'),
            # A folder inside another target's folder belongs to its own target.
            ("tests/engine/MenuTest.cpp", '#include "tests/engine/display/Window.h"\n',
             'tests/engine/MenuTest.cpp:1: includes "tests/engine/display/Window.h" of engine_display_tests, '
             "which engine_tests does not depend on"),
            # A header is checked like a source.
            ("engine/Support/Bad.h", '#pragma once\n\n#include "audio/CDSound.h"\n',
             'engine/Support/Bad.h:3: includes "audio/CDSound.h" of audio, which engine does not depend on'),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                result = self.run_check({path: text, "tests/engine/display/Window.h": "#pragma once\n"})
                self.assertEqual(result.stdout.splitlines(), [expected])
                self.assertEqual(result.returncode, 1)

    def test_every_offence_is_reported(self):
        result = self.run_check({
            "platform/A.cpp": '#include "engine/CCNode.h"\n#include "audio/CDSound.h"\n',
            "engine/B.cpp": '#include "external/zfont/ZFont.h"\n',
        })
        self.assertEqual(len(result.stdout.splitlines()), 3, result.stdout)
        self.assertEqual(result.returncode, 1)


@unittest.skipUnless(os.environ.get("PARKDASH_INCLUDE_RULES"), "needs the rules of a configured build")
class ProjectRulesTest(unittest.TestCase):
    """The build's rules are the layering of the design: what each library may and may not use."""

    def test_libraries_see_only_what_they_depend_on(self):
        rules = {}
        with open(os.environ["PARKDASH_INCLUDE_RULES"]) as f:
            for line in f:
                target, own, allowed = line.rstrip("\n").split("\t")
                rules[target] = set(allowed.split())
        cases = [
            ("platform", {"platform"}, {"engine", "audio"}),
            ("engine", {"engine", "platform"}, {"audio", "external/zfont"}),
            ("audio", {"audio", "engine", "platform"}, {"external/zfont"}),
            ("zfont", {"external/zfont", "engine", "platform"}, {"audio"}),
            ("extensions", {"engine", "audio", "external/zfont", "platform"}, {"tests/support"}),
            # The generator's pictures that need no game, and the tests of the libraries below the game.
            ("assetgen_images", {"tools/assetgen/images", "platform"}, {"engine", "game", "tools/assetgen"}),
            ("platform_tests", {"platform", "tests/support"}, {"engine", "tests/support/engine"}),
            ("engine_tests", {"engine", "tests/support/engine", "tools/assetgen/images"},
             {"game", "social", "ClassesUIKit", "tools/assetgen", "tests/support/social", "tests/support/game"}),
            ("quib_tests", {"ClassesUIKit", "tests/support", "tools/assetgen/images"},
             {"engine", "game", "social", "tools/assetgen", "tests/support/engine"}),
            ("social_tests", {"social", "tests/support/social", "tools/assetgen/images"},
             {"engine", "game", "tools/assetgen", "tests/support/engine"}),
        ]
        for target, may, may_not in cases:
            with self.subTest(target=target):
                self.assertIn(target, rules)
                self.assertLessEqual(may, rules[target])
                self.assertFalse(may_not & rules[target])


if __name__ == "__main__":
    unittest.main()
