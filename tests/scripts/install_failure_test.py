"""Tests of what scripts/install-deps.sh and scripts/test.sh report when an install group fails.
Each group is made to fail with TGLOT_FAIL_GROUPS and each script run with --dry-run, so that
nothing is installed and no preset is built: the group is named on a line of its own and in the
summary, the steps that do not need it still run, those that do are skipped, and the exit status
is non-zero.

  TGLOT_SOURCES=<source tree> python3 install_failure_test.py
"""
import os
import subprocess
import tempfile
import unittest

SOURCES = os.environ["TGLOT_SOURCES"]
STEPS = ["native", "sanitize", "win32", "win64", "fuzz", "linux-x86_64", "linux-arm64", "mac",
         "release"]


def run(script, *arguments, failing=""):
    environment = dict(os.environ, TGLOT_FAIL_GROUPS=failing)
    return subprocess.run(["bash", os.path.join(SOURCES, "scripts", script), *arguments],
                          env=environment, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True)


def failure_line(group):
    return (f"install-deps: the {group} group FAILED to install: made to fail by "
            "TGLOT_FAIL_GROUPS (nothing of it was tried)")


def summary(out):
    """The summary's rows, name to outcome, and its last line."""
    lines = out[out.index("==> summary\n"):].splitlines()[1:]
    rows = dict(line.split(None, 1) for line in lines[:-1])
    return rows, lines[-1]


def step_sections(out):
    """What test.sh printed under each "==> name" line (the install's, each step's) before the
    summary."""
    sections = {}
    for section in out[:out.index("==> summary\n")].split("==> ")[1:]:
        name, _, body = section.partition("\n")
        sections[name] = body
    return sections


class TestScriptWithAFailedGroup(unittest.TestCase):
    # The groups made to fail, and the steps that need them.
    ROWS = [
        ("mac", ["mac", "release"]),
        ("windows linux", ["win32", "win64", "linux-x86_64", "linux-arm64", "release"]),
        ("tools", []),  # no step needs it: every step runs, and the status still says it failed
    ]

    def test_the_group_is_named_and_only_the_steps_that_need_it_are_skipped(self):
        for failing, needing in self.ROWS:
            with self.subTest(failing=failing):
                done = run("test.sh", "--dry-run", failing=failing)
                self.assertNotEqual(done.returncode, 0)
                for group in failing.split():
                    self.assertIn(failure_line(group), done.stderr.splitlines())
                rows, last = summary(done.stdout)
                self.assertEqual(rows["install"], f"FAILED: {failing}")
                sections = step_sections(done.stdout)
                self.assertEqual(list(sections), ["install"] + STEPS)
                for step in STEPS:
                    if step in needing:
                        self.assertRegex(rows[step], r"^skipped: it needs what failed to install: ")
                        self.assertNotIn("would run:", sections[step])
                    else:
                        self.assertEqual(rows[step], "passed (dry run)")
                        self.assertIn("would run: ", sections[step])
                skipped = f", {len(needing)} skipped" if needing else ""
                self.assertEqual(last, f"steps: {len(STEPS) - len(needing)} passed, 0 failed"
                                       + skipped)

    def test_a_step_names_every_failed_group_that_it_needs(self):
        rows, _ = summary(run("test.sh", "--dry-run", failing="windows linux").stdout)
        self.assertEqual(rows["release"], "skipped: it needs what failed to install: windows linux")

    def test_without_a_failure_every_step_runs_and_the_status_is_zero(self):
        done = run("test.sh", "--dry-run")
        self.assertEqual(done.returncode, 0, done.stderr)
        rows, last = summary(done.stdout)
        self.assertEqual(rows["install"], "passed")
        self.assertEqual(last, f"steps: {len(STEPS)} passed, 0 failed")


class InstallDepsWithAFailedGroup(unittest.TestCase):
    def test_the_others_are_installed_and_the_end_names_the_failed_ones(self):
        with tempfile.TemporaryDirectory() as scratch:
            listed = os.path.join(scratch, "failed")
            done = run("install-deps.sh", "--dry-run", "--failed-groups", listed,
                       "native", "mac", "release", failing="release mac")
            self.assertEqual(done.returncode, 1)
            lines = done.stderr.splitlines()
            self.assertIn(failure_line("mac"), lines)
            self.assertIn(failure_line("release"), lines)
            self.assertNotIn("native", " ".join(line for line in lines if "FAILED" in line))
            self.assertEqual(lines[-1], "install-deps: 2 of 3 groups FAILED to install: mac release")
            with open(listed) as file:
                self.assertEqual(file.read(), "mac\nrelease\n")

    def test_a_group_made_to_fail_must_exist(self):
        done = run("install-deps.sh", "--dry-run", "native", failing="nonesuch")
        self.assertEqual(done.returncode, 2)
        self.assertIn("TGLOT_FAIL_GROUPS names 'nonesuch', which is no group", done.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
