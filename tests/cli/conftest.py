"""The installed sorvane-calc, as a shell script meets it.

The session installs the build (SORVANE_BUILD_DIR, with SORVANE_CMAKE) into a scratch prefix and
runs bin/sorvane-calc from there with a clean environment in the C.UTF-8 locale.
"""

import json
import os
import shutil
import subprocess
import tempfile
from dataclasses import dataclass
from pathlib import Path

import pytest


@dataclass
class Run:
    status: int
    out: str
    err: str

    def json(self):
        """The output as JSON: one document and its final newline, as every JSON output ends."""
        assert self.out.endswith("}\n") and not self.out.endswith("\n\n"), self.out[-40:]
        return json.loads(self.out)


@pytest.fixture(scope="session")
def prefix():
    root = Path(tempfile.mkdtemp(prefix="sorvane-cli-"))
    try:
        subprocess.run(
            [os.environ["SORVANE_CMAKE"], "--install", os.environ["SORVANE_BUILD_DIR"], "--prefix", str(root)],
            check=True, stdout=subprocess.DEVNULL)
        yield root
    finally:
        shutil.rmtree(root, ignore_errors=True)


@pytest.fixture(scope="session")
def env(prefix):
    e = {"PATH": f"{prefix}/bin:/usr/bin:/bin", "LC_ALL": "C.UTF-8", "HOME": str(prefix)}
    for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if k in os.environ:
            e[k] = os.environ[k]
    return e


@pytest.fixture(scope="session")
def calc(prefix, env):
    exe = str(prefix / "bin" / "sorvane-calc")

    def run(*args):
        r = subprocess.run([exe, *args], capture_output=True, env=env, timeout=60)
        return Run(r.returncode, r.stdout.decode("utf-8"), r.stderr.decode("utf-8"))

    return run


@pytest.fixture
def workdir():
    """An empty scratch folder (not pytest's shared tmp_path base, which parallel runs clean)."""
    with tempfile.TemporaryDirectory(prefix="sorvane-cli-work-") as d:
        yield Path(d)


@pytest.fixture(scope="session")
def shell(env):
    """Runs a bash command line with the installed program first on PATH."""

    def run(line, cwd=None):
        r = subprocess.run(["bash", "-c", "set -o pipefail; " + line], capture_output=True, env=env, cwd=cwd,
                           timeout=60)
        return Run(r.returncode, r.stdout.decode("utf-8"), r.stderr.decode("utf-8"))

    return run


def refused_usage(r, message):
    """Bad usage: exit 2, nothing on stdout, the message naming the program on stderr."""
    assert r.status == 2, r
    assert r.out == ""
    assert r.err.splitlines()[0] == "sorvane-calc: " + message, r.err
