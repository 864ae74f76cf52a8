"""A running fmxhost, fed calculations on standard input as a user would: one process for each
host encoding, kept for every batch, its results read as UTF-16 code units (--units) so that
any text comes back exactly. After each calculation a marker calculation is evaluated, so that
a failed one (which prints nothing) is seen as failed and the results never slip a line."""

import os
import subprocess
import threading

MARKER_TEXT = "\u241e"          # a calculation of its own after each one: "␞" and a number
UNITS_PREFIX = "U+"


class HostError(RuntimeError):
    pass


def _marker_line(index):
    return " ".join(f"U+{ord(c):04X}" for c in f"{MARKER_TEXT}{index}")


def _units_to_text(line):
    """A --units line ("U+0061 U+D83D U+DE00") as text; surrogate pairs joined."""
    if not line:
        return ""
    units = bytearray()
    for token in line.split(" "):
        if not token.startswith(UNITS_PREFIX):
            raise HostError(f"fmxhost printed a line that is not code units: {line[:80]!r}")
        units += int(token[2:], 16).to_bytes(2, "little")
    return units.decode("utf-16-le", errors="surrogatepass")


class Host:
    """One fmxhost process with a given default encoding and plug-in folder."""

    def __init__(self, fmxhost, plugins, default_encoding):
        self.default_encoding = default_encoding
        self.errors = []
        self._process = subprocess.Popen(
            [fmxhost, "--units", "--plugins", plugins, f"--default-encoding={default_encoding}"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self._stderr_thread = threading.Thread(target=self._drain_stderr, daemon=True)
        self._stderr_thread.start()
        self._next_marker = 0

    def _drain_stderr(self):
        for raw in self._process.stderr:
            if len(self.errors) < 200:
                self.errors.append(raw.decode("utf-8", "replace").rstrip("\n"))

    def evaluate(self, calculations):
        """The results of the calculations, in order: text, or None where one failed."""
        first = self._next_marker
        self._next_marker += len(calculations)
        writer = threading.Thread(target=self._write, args=(calculations, first), daemon=True)
        writer.start()
        results = []
        pending = None
        for index in range(first, first + len(calculations)):
            marker = _marker_line(index)
            while True:
                raw = self._process.stdout.readline()
                if not raw:
                    raise HostError("fmxhost ended before answering every calculation: "
                                    + " | ".join(self.errors[-3:]))
                line = raw.decode("ascii").rstrip("\n")
                if line == marker:
                    results.append(pending)
                    pending = None
                    break
                if pending is not None:
                    raise HostError(f"two result lines for one calculation at {index}")
                pending = _units_to_text(line)
        writer.join()
        return results

    def _write(self, calculations, first):
        stream = self._process.stdin
        for offset, calculation in enumerate(calculations):
            if "\n" in calculation or "\r" in calculation:
                raise HostError("a calculation must be one line")
            stream.write(calculation.encode("utf-8", "surrogatepass") + b"\n")
            stream.write(f'"{MARKER_TEXT}{first + offset}"\n'.encode("utf-8"))
        stream.flush()

    def close(self):
        if self._process.poll() is None:
            self._process.stdin.close()
            self._process.wait()
        self._stderr_thread.join(timeout=5)


def plugin_functions(fmxhost, plugins):
    """The names of the functions the loaded plug-ins register, from fmxhost --info."""
    done = subprocess.run([fmxhost, "--plugins", plugins, "--info"], capture_output=True,
                          text=True)
    names = set()
    for line in done.stdout.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0].isdigit() and "(" in parts[1]:
            names.add(parts[1].split("(")[0])
    return names


def locate(build):
    """fmxhost and its plug-in folder in a build folder."""
    fmxhost = os.path.join(build, "bin", "fmxhost")
    plugins = os.path.join(build, "plugins")
    for path in (fmxhost, plugins):
        if not os.path.exists(path):
            raise HostError(f"{path} does not exist: build the preset first "
                            "(cmake --workflow --preset native)")
    return fmxhost, plugins
