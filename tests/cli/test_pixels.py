"""sorvane-calc pixels: the pixel table as CSV (a fixed interface), JSON and text."""

import csv
import io
import math
import os
import re
import signal
import subprocess
import time
import unicodedata

import pytest

from conftest import refused_usage

HEADER = ["pixel", "offset", "x_mm", "wavelength_nm", "wavenumber_cm1", "bandwidth_nm", "bandwidth_cm1"]
HEADER_LASER = HEADER[:5] + ["shift_cm1"] + HEADER[5:]
RAMAN = ["--model", "Vorsa-300", "--center", "560", "--laser", "532"]


def table(calc, *args):
    r = calc("pixels", "--format", "csv", *args)
    assert r.status == 0 and r.err == "", r
    rows = list(csv.reader(io.StringIO(r.out)))
    return rows[0], [dict(zip(rows[0], row)) for row in rows[1:]]


def spectrometer(calc, *args):
    return calc("spectrometer", "--format", "json", *args).json()


def test_header_and_rows(calc):
    header, rows = table(calc)
    assert header == HEADER
    assert [int(r["pixel"]) for r in rows] == list(range(1, 2001))
    assert [int(r["offset"]) for r in rows] == list(range(-999, 1001))
    header, rows = table(calc, *RAMAN)
    assert header == HEADER_LASER and len(rows) == 2000


@pytest.mark.parametrize("args", [[], RAMAN, ["--model", "custom", "--ccd", "Mernel 1024"], ["--order", "-1"]])
def test_ends_and_centre_are_the_reports(calc, args):
    doc = spectrometer(calc, *args)
    _, rows = table(calc, *args)
    assert float(rows[0]["wavelength_nm"]) == doc["start_wavelength"]
    assert float(rows[-1]["wavelength_nm"]) == doc["end_wavelength"]
    centre = next(r for r in rows if r["offset"] == "0")
    assert float(centre["wavelength_nm"]) == doc["coverage"]["center_wavelength"]
    assert float(centre["bandwidth_nm"]) == doc["coverage"]["center_bandwidth"]
    assert float(centre["bandwidth_nm"]) == pytest.approx(doc["pixel_bandwidth"], rel=1e-12)


def test_rows_follow_the_grating_equation(calc):
    """Every row against the formulas, evaluated here from the calculation's angles."""
    doc = spectrometer(calc, *RAMAN)
    p, f, n_lines, m = 15.0, 320.0, 1200.0, 1.0
    k = (m * 0.000001) * n_lines
    s = math.sin(doc["alpha"])
    _, rows = table(calc, *RAMAN)
    for r in rows[::97] + rows[-1:]:
        j = int(r["offset"])
        x = (p * j) * 0.001
        lam = (math.sin(math.atan(x / f) + doc["beta"]) + s) / k
        b = ((p * 0.001) * math.cos(math.atan(x / f) + doc["beta"])) * f / ((f * f + x * x) * k)
        assert float(r["x_mm"]) == x
        assert float(r["wavelength_nm"]) == pytest.approx(lam, rel=1e-14)
        assert float(r["wavenumber_cm1"]) == pytest.approx(1e7 / lam, rel=1e-14)
        assert float(r["shift_cm1"]) == pytest.approx(1e7 / 532 - 1e7 / lam, rel=1e-12, abs=1e-9)
        assert float(r["bandwidth_nm"]) == pytest.approx(b, rel=1e-13)
        assert float(r["bandwidth_cm1"]) == pytest.approx(1e7 * b / (lam * lam), rel=1e-13)


def test_json_rows_are_the_csv_rows(calc):
    header, rows = table(calc, *RAMAN, "--pixels", "64")
    doc = calc("pixels", "--format", "json", *RAMAN, "--pixels", "64").json()
    assert doc["rows"] == 64 and doc["laser"] == 532 and doc["non_finite"] == []
    for row, obj in zip(rows, doc["pixels"], strict=True):
        assert list(obj) == header + ["non_finite"]
        assert obj["non_finite"] == []
        for key in header:
            assert float(row[key]) == obj[key], key


@pytest.mark.parametrize("pixels, offsets", [
    ("6", [-2, -1, 0, 1, 2, 3]),
    ("5", [-1, 0, 1, 2]),  # odd: 2h rows, the report's own first and last pixel
    ("2", [0, 1]),
    ("1", []),
    ("0", []),
    ("-0", []),
])
def test_row_counts(calc, pixels, offsets):
    header, rows = table(calc, "--pixels", pixels)
    assert header == HEADER
    assert [int(r["offset"]) for r in rows] == offsets
    doc = calc("pixels", "--format", "json", "--pixels", pixels).json()
    assert doc["rows"] == len(offsets) and len(doc["pixels"]) == len(offsets)


def test_non_finite_figures(calc):
    # f = 0: the centre pixel divides 0 by 0; the others see ±90 degrees off the grating.
    _, rows = table(calc, "--focal", "0", "--pixels", "4")
    assert [rows[1][k] for k in ("wavelength_nm", "wavenumber_cm1", "bandwidth_nm", "bandwidth_cm1")] == ["nan"] * 4
    _, rows = table(calc, "--order", "0", "--pixels", "4")
    assert (rows[0]["wavelength_nm"], rows[3]["wavelength_nm"], rows[0]["bandwidth_nm"]) == ("-inf", "inf", "inf")
    doc = calc("pixels", "--format", "json", "--focal", "0", "--pixels", "4").json()
    centre = doc["pixels"][1]
    assert centre["wavelength_nm"] is None
    assert centre["non_finite"] == ["wavelength_nm", "wavenumber_cm1", "bandwidth_nm", "bandwidth_cm1"]
    assert doc["pixels"][0]["non_finite"] == []


def display_width(text):
    return sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in text)


def column_ends(line):
    """The terminal column after each blank-separated cell of the line."""
    return [display_width(line[:m.end()]) for m in re.finditer(r"\S+", line)]


@pytest.mark.parametrize("lang, header", [
    ("zh", ["像素", "偏移", "x(mm)", "波长(nm)", "波数(cm-1)", "拉曼位移(cm-1)", "带宽(nm)", "带宽(cm-1)"]),
    ("en", ["pixel", "offset", "x(mm)", "wavelength(nm)", "wavenumber(cm-1)", "shift(cm-1)", "bandwidth(nm)",
            "bandwidth(cm-1)"]),
])
def test_text_table(calc, lang, header):
    r = calc("pixels", *RAMAN, "--pixels", "8", "--lang", lang)
    lines = r.out.splitlines()
    assert lines[0].split() == header
    # Right-aligned columns on a terminal, where a Chinese character takes two columns: every cell of every line
    # ends where its header ends.
    ends = column_ends(lines[0])
    assert len(ends) == len(header)
    for line in lines[1:]:
        assert column_ends(line) == ends, (lines[0], line)
    _, rows = table(calc, *RAMAN, "--pixels", "8")
    assert len(lines) == 1 + len(rows)
    for line, row in zip(lines[1:], rows):
        cells = line.split()
        assert cells[:2] == [row["pixel"], row["offset"]]
        assert cells[3] == "%.4f" % float(row["wavelength_nm"])
        assert cells[5] == "%.4f" % float(row["shift_cm1"])


def test_script_use(calc, shell, workdir):
    """CSV into a file by redirection, then awk and python on it."""
    r = shell("sorvane-calc pixels " + " ".join(RAMAN) + " --format csv > pixels.csv && "
              "awk -F, 'NR > 1 && $6 >= 1000 && $6 <= 1100 {n++} END {print n}' pixels.csv", cwd=workdir)
    assert r.status == 0, r.err
    _, rows = table(calc, *RAMAN)
    assert int(r.out) == sum(1000 <= float(row["shift_cm1"]) <= 1100 for row in rows) > 50
    r = shell("python3 -c 'import csv,sys; rows=list(csv.DictReader(sys.stdin)); print(len(rows), rows[0][\"pixel\"])'"
              " < pixels.csv", cwd=workdir)
    assert r.out.split() == ["2000", "1"]


def test_a_huge_table_streams_in_constant_memory(prefix, env):
    """2147483647 pixels: rows arrive at once, memory stays small, and a closed pipe ends it."""
    proc = subprocess.Popen([str(prefix / "bin" / "sorvane-calc"), "pixels", "--pixels", "2147483647", "--format",
                             "csv"], stdout=subprocess.PIPE, env=env)
    try:
        assert proc.stdout.readline() == b",".join(h.encode() for h in HEADER) + b"\n"
        first = proc.stdout.readline().split(b",")
        assert first[:2] == [b"1", b"-1073741822"]
        got = 0
        while got < 64 * 1024 * 1024:
            piece = proc.stdout.read(1 << 20)
            assert piece, f"the table ended after {got} bytes"  # an early exit, not a wait for CTest's limit
            got += len(piece)
        with open(f"/proc/{proc.pid}/status") as status:
            rss_kib = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
        # A sanitized build carries its shadow memory; either way far below the table's 250 GB.
        assert rss_kib < (400_000 if "ASAN_OPTIONS" in env else 20_000), rss_kib
    finally:
        proc.stdout.close()
        deadline = time.monotonic() + 30
        while proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        if proc.poll() is None:
            proc.kill()
    assert proc.returncode == -signal.SIGPIPE


@pytest.mark.parametrize("fmt", ["csv", "json", "text"])
def test_a_slow_reader_gets_every_byte(prefix, env, fmt):
    """A reader taking small pieces of a non-blocking pipe slowly: the program's writes are cut short again and
    again (or find the pipe full), and each goes on where it stopped."""
    exe = [str(prefix / "bin" / "sorvane-calc"), "pixels", *RAMAN, "--pixels", "8000", "--format", fmt]
    want = subprocess.run(exe, capture_output=True, env=env, timeout=60, check=True).stdout
    assert len(want) > 3 * 64 * 1024  # several of the program's pieces, each more than the pipe holds
    reader, writer = os.pipe()
    os.set_blocking(writer, False)
    proc = subprocess.Popen(exe, stdout=writer, stderr=subprocess.PIPE, env=env)
    os.close(writer)
    got = bytearray()
    try:
        with os.fdopen(reader, "rb", buffering=0) as pipe:
            deadline = time.monotonic() + 120
            while piece := pipe.read(1500):
                got += piece
                time.sleep(0.0002)
                assert time.monotonic() < deadline, len(got)
        assert proc.wait(timeout=60) == 0, proc.stderr.read()
    finally:
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        proc.stderr.close()
    assert bytes(got) == want


def test_summary_of_a_huge_detector_is_immediate(calc):
    doc = calc("spectrometer", "--format", "json", "--pixels", "2147483647").json()
    assert doc["coverage"]["center_wavelength"] == 500


@pytest.mark.parametrize("args, message", [
    (["--pixels", "20O"], '--pixels: "20O" 不是 0 到 2147483647 之间的整数'),
    (["--pixels", "-2147483649", "--lang", "en"],
     '--pixels: "-2147483649" is not an integer from 0 to 2147483647'),
    # A negative count is refused, as Python refuses it, not taken for an empty table.
    (["--pixels", "-7"], '--pixels: "-7" 不是 0 到 2147483647 之间的整数'),
    (["--pixels", "-7", "--lang", "en"], '--pixels: "-7" is not an integer from 0 to 2147483647'),
    (["--laser", "inf"], '--laser: "inf" 不是一个数'),
    (["--format", "tsv"], '--format: "tsv" 不是有效的格式; 可用 text、csv 或 json'),
])
def test_bad_usage(calc, args, message):
    refused_usage(calc("pixels", *args), message)
