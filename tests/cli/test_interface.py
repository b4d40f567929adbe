"""sorvane-calc as a program: help, version, manual page, exit status, streams, the README."""

import os
import re
import shlex
import signal
import subprocess
from pathlib import Path

import pytest

from conftest import refused_usage

SUBCOMMANDS = ["spectrometer", "pixels", "grating", "convert", "plan", "calibrate"]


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


SUBS_ZH = "spectrometer、pixels、grating、convert、plan 或 calibrate"
STRAYS = [str(i) for i in range(100_000)]
LONG = "x" * 100_000


# The command line's shape, in the default Chinese and (with --lang en after the subcommand, where there is one) in
# English; every message is two short lines, whatever was typed.
@pytest.mark.parametrize("args, zh, en", [
    ([], "缺少子命令: " + SUBS_ZH, None),
    (["frobnicate"], '"frobnicate" 不是子命令; 可用 ' + SUBS_ZH, None),
    (["--bogus"], '"--bogus" 不是选项; 请先写子命令: ' + SUBS_ZH, None),
    (["--laser", "532"], "--laser 要写在子命令之后: sorvane-calc spectrometer|pixels|convert|plan|calibrate --laser …",
     None),
    (["--format", "json", "spectrometer"], "--format 要写在子命令之后: sorvane-calc spectrometer --format …",
     "--format goes after the subcommand: sorvane-calc spectrometer --format …"),
    (["--solve=beta", "grating", "--alpha", "3"], "--solve 要写在子命令之后: sorvane-calc grating --solve …",
     "--solve goes after the subcommand: sorvane-calc grating --solve …"),
    (["spectrometer", "grating"], '多余的参数 "grating": 一次只能用一个子命令 (spectrometer)',
     'unexpected argument "grating": one subcommand at a time (spectrometer)'),
    (["spectrometer", "--bogus", "1"], 'spectrometer 没有选项 "--bogus" (另有 1 个多余的参数)',
     '"--bogus" is not an option of spectrometer (and 1 more)'),
    (["grating", "--laser", "532"], 'grating 没有选项 "--laser" (另有 1 个多余的参数)',
     '"--laser" is not an option of grating (and 1 more)'),
    (["pixels", "600"], '多余的参数 "600": pixels 只接受选项', 'unexpected argument "600": pixels takes options only'),
    (["convert", "1", "2", "--from", "nm", "--to", "nm"], '多余的参数 "2": convert 只接受一个 VALUE',
     'unexpected argument "2": convert takes one VALUE'),
    (["spectrometer", *STRAYS], '多余的参数 "0": spectrometer 只接受选项 (另有 99999 个多余的参数)',
     'unexpected argument "0": spectrometer takes options only (and 99999 more)'),
    (["spectrometer", "--focal", "1", "--focal", "2"], "--focal 给了 2 次; 只能给一次", "--focal is given 2 times; give it once"),
    (["spectrometer", "--focal"], "--focal 后面要跟一个值 (MM)", "--focal needs a value (MM) after it"),
    (["grating", "--format="], "--format 后面要跟一个值 (text|csv|json)", "--format needs a value (text|csv|json) after it"),
    (["convert", "1", "--from", "nm"], "缺少 --to; 请给出 --to nm|cm-1|ev", "--to is required; give --to nm|cm-1|ev"),
    (["convert", "--from", "nm", "--to", "nm"], "缺少 VALUE; 请给出 sorvane-calc convert VALUE …",
     "VALUE is required; give sorvane-calc convert VALUE …"),
    (["spectrometer", "--model", LONG], '--model: "' + "x" * 60 + '…" (100000 字节) 不是光谱仪型号; 型号有 Vorsa-200、Vorsa-300、'
     'Vorsa-500、Vorsa-750、自定义 (custom 即 自定义)', '--model: "' + "x" * 60 + '…" (100000 bytes) is not a spectrometer '
     'model; the models are Vorsa-200, Vorsa-300, Vorsa-500, Vorsa-750, 自定义 (custom for 自定义)'),
    (["spectrometer", "--focal", "1\n2\x7f"], '--focal: "1\\n2\\x7F" 不是一个数', '--focal: "1\\n2\\x7F" is not a number'),
], ids=lambda v: " ".join(v)[:40] if isinstance(v, list) else "-")
def test_bad_usage(calc, args, zh, en):
    sub = next((a for a in args if a in SUBCOMMANDS), None)
    for lang, message in (("zh", zh), ("en", en)):
        if message is None:
            continue
        at = args.index(sub) + 1 if lang == "en" else len(args)
        r = calc(*args[:at], *(["--lang", "en"] if lang == "en" else []), *args[at:])
        refused_usage(r, message)
        command = "sorvane-calc" + (" " + sub if sub else "")
        help_line = (f"Run '{command} --help' for more information." if lang == "en" else
                     f"运行 '{command} --help' 查看用法。")
        assert r.err.splitlines()[1:] == [help_line], (args[:8], r.err)
        assert len(r.err.encode()) < 400, (args[:8], len(r.err))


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
    ("full", ["convert", "1", "--from", "nm", "--to", "nm", "--lang", "en"]),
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
        said = "cannot write the output" if "en" in args else "无法写出结果"
        assert err.decode() == f"sorvane-calc: {said}: No space left on device\n", (sink, args)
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
