"""sorvane-calc as a program: help, version, manual page, exit status, streams, the README."""

import os
import re
import shlex
import signal
import subprocess
from pathlib import Path

import pytest

from conftest import refused_usage

SUBCOMMANDS = ["spectrometer", "pixels", "grating", "convert"]


def test_version_is_the_windows(calc):
    r = calc("--version")
    assert (r.status, r.out, r.err) == (0, "1.0.0\n", "")


@pytest.mark.parametrize("args", [["--help"], ["-h"]] + [[s, "--help"] for s in SUBCOMMANDS])
def test_help(calc, args):
    r = calc(*args)
    assert r.status == 0 and r.err == ""
    assert re.search(r"^Usage: sorvane-calc", r.out, re.M)
    assert "Exit status" in r.out
    if len(args) == 1:
        for s in SUBCOMMANDS:
            assert re.search(rf"^  {s} ", r.out, re.M), s
    else:
        assert "--format" in r.out and "--lang" in r.out


def test_help_all_has_a_section_per_subcommand(calc):
    r = calc("--help-all")
    assert r.status == 0
    for s in SUBCOMMANDS:
        assert f"\nSubcommand {s}:\n" in r.out and f"\nOptions of {s}:\n" in r.out


def test_manual_page(prefix, env):
    page = prefix / "share" / "man" / "man1" / "sorvane-calc.1"
    assert page.is_file()
    r = subprocess.run(["man", "-l", str(page)], capture_output=True, env={**env, "MANPAGER": "cat", "MANWIDTH": "100"},
                       timeout=60)
    assert r.returncode == 0, r.stderr
    text = r.stdout.decode("utf-8")
    assert re.search(r"^NAME\n\s+sorvane-calc - ", text, re.M)
    assert "sorvane-calc 1.0.0" in text
    for s in SUBCOMMANDS:
        assert f"Subcommand {s}:" in text and f"Options of {s}:" in text
    assert "自定义" in text  # UTF-8 survives the page


@pytest.mark.parametrize("args, message", [
    ([], "a subcommand is required: spectrometer, pixels, grating or convert"),
    (["frobnicate"], '"frobnicate" is not a subcommand; use spectrometer, pixels, grating or convert'),
    (["--bogus"], '"--bogus" is not an option here; use spectrometer, pixels, grating or convert'),
    (["spectrometer", "grating"], "The following argument was not expected: grating"),
    (["spectrometer", "--focal", "1", "--focal", "2"], "--focal: At Most 1 required but received 2"),
    (["spectrometer", "--focal"], "--focal: 1 required MM missing"),
])
def test_bad_usage(calc, args, message):
    r = calc(*args)
    refused_usage(r, message)
    assert r.err.splitlines()[1] == "Run 'sorvane-calc --help' for more information."


LARGEST = ["pixels", "--pixels", "2147483647"]  # about 250 GB: only stopping at the first failed write ends it


def run_into(prefix, env, sink, args):
    """Runs with stdout on sink: /dev/full, a pipe whose reader has gone, or `| head -1`; SIGPIPE is ignored, as
    Python's subprocess and many shells leave it, so a write to a closed pipe fails with EPIPE instead of killing.
    The deadline fits a loaded machine; a table that computes on after the failure takes minutes to hours, and is
    ended with its whole process group then."""
    exe = [str(prefix / "bin" / "sorvane-calc"), *args]
    reader = writer = None
    if sink == "full":
        command, stdout = exe, open("/dev/full", "wb")
    elif sink == "closed pipe":
        reader, writer = os.pipe()
        os.close(reader)
        command, stdout = exe, writer
    else:
        command = ["bash", "-c", "trap '' PIPE; " + shlex.join(exe) + " | head -1; exit ${PIPESTATUS[0]}"]
        stdout = subprocess.PIPE
    proc = subprocess.Popen(command, stdout=stdout, stderr=subprocess.PIPE, env=env, restore_signals=False,
                            start_new_session=True)
    try:
        out, err = proc.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.communicate()
        raise
    finally:
        if writer is not None:
            os.close(writer)
        elif sink == "full":
            stdout.close()
    return proc.returncode, out or b"", err


@pytest.mark.parametrize("sink, args", [
    ("full", ["spectrometer"]),
    ("full", ["pixels", "--format", "json"]),
    ("full", ["grating", "--solve", "beta", "--alpha", "3.1", "--wavelength", "500", "--density", "1200"]),
    ("full", LARGEST),
    ("full", LARGEST + ["--format", "csv"]),
    ("full", LARGEST + ["--format", "json", "--laser", "532"]),
    ("closed pipe", ["spectrometer", "--format", "json"]),
    ("closed pipe", LARGEST),
    ("closed pipe", LARGEST + ["--format", "csv"]),
    ("closed pipe", LARGEST + ["--format", "json"]),
    ("head -1", LARGEST + ["--format", "csv"]),
])
def test_an_unwritable_output_stops_at_once(prefix, env, sink, args):
    """Exit 3 at the first failed write; one line on stderr, none when the reader closed its end."""
    status, out, err = run_into(prefix, env, sink, args)
    assert status == 3, (sink, args, err)
    if sink == "full":
        assert err == b"sorvane-calc: cannot write the output: No space left on device\n", (sink, args)
    else:
        assert err == b"", (sink, args)
    if sink == "head -1":
        assert out == b"pixel,offset,x_mm,wavelength_nm,wavenumber_cm1,bandwidth_nm,bandwidth_cm1\n"


def test_equals_and_negative_values(calc):
    base = calc("spectrometer", "--format", "json", "--model", "custom", "--alpha", "-.5").json()
    assert base["alpha_deg"] == -0.5
    assert calc("spectrometer", "--format=json", "--model=custom", "--alpha=-.5").json() == base
    assert calc("convert", "-5", "--from", "nm", "--to", "nm").out == "结果值: -5.0000 nm\n"


def test_links_no_toolkit(prefix):
    r = subprocess.run(["ldd", str(prefix / "bin" / "sorvane-calc")], capture_output=True, text=True)
    assert r.returncode == 0
    assert "Qt" not in r.stdout and "libsorvane" not in r.stdout


def readme_examples():
    """The sh blocks of the README's section on sorvane-calc."""
    readme = Path(os.environ.get("SORVANE_SOURCE_DIR", Path(__file__).parents[2])) / "README.md"
    text = readme.read_text(encoding="utf-8")
    section = text.split("## The command line: `sorvane-calc`", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"```sh\n(.*?)```", section, re.S)


def test_readme_examples_run(shell, workdir):
    blocks = readme_examples()
    assert len(blocks) >= 3
    outputs = []
    for block in blocks:
        r = shell(block, cwd=workdir)
        assert r.status == 0 and r.err == "", (block, r)
        outputs.append(r.out)
    assert "laser line on the detector: yes" in outputs[0]
    assert (workdir / "pixels.csv").read_text().startswith("pixel,offset,x_mm,wavelength_nm,wavenumber_cm1,shift_cm1,")
    assert len(outputs[1].splitlines()) > 50
    assert outputs[2] == "衍射角: 33.0876 度\n"
