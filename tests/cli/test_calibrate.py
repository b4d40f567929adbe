"""sorvane-calc calibrate: lines as pairs, as a lamp's peaks or its spectrum; what it writes and refuses."""

import csv
import io
import json
import math

import pytest

from conftest import refused_usage

SETTING = ["--model", "Vorsa-500", "--center", "650"]
NEON = [626.6495, 633.44278, 638.29917, 640.2248, 650.65281, 659.89529, 667.82762]


def nominal_table(calc):
    r = calc("pixels", "--format", "csv", *SETTING)
    rows = list(csv.DictReader(io.StringIO(r.out)))
    return [float(row["wavelength_nm"]) for row in rows]


def pixel_of(table, wavelength):
    """The fractional pixel (from 1) of a wavelength in the nominal table, by linear interpolation."""
    for i in range(len(table) - 1):
        if table[i] <= wavelength <= table[i + 1]:
            return i + 1 + (wavelength - table[i]) / (table[i + 1] - table[i])
    return None


def on_detector(table):
    return [w for w in NEON if pixel_of(table, w) is not None]


def spectrum(calc, shift=21.3, ghosts=(300.4, 1650.2)):
    """A neon lamp through this instrument with its spectrum moved by shift pixels, and two ghosts."""
    table = nominal_table(calc)
    centres = [pixel_of(table, w) + shift for w in on_detector(table)] + list(ghosts)
    rows = []
    for i in range(1, len(table) + 1):
        y = 50 + 3 * math.sin(i * 0.7)
        y += sum(1000 * math.exp(-0.5 * ((i - c) / 1.5) ** 2) for c in centres)
        rows.append((i, y))
    return rows


def test_pairs(calc):
    args = ["--pair", "100:630.47889", "--pair", "500:640.2248", "--pair", "1000:650.65281", "--pair", "1800:667.82762"]
    doc = calc("calibrate", "--format", "json", *SETTING, *args).json()
    assert doc["fit"] == "model" and doc["lamp"] is None
    assert list(doc["parameters"]) == ["turn", "focal", "center_wavelength", "alpha_deg", "beta_deg", "non_finite"]
    assert doc["parameter_names"] == ["turn", "focal"]
    assert len(doc["correlation"]) == 2 and doc["correlation"][0][0] == 1
    assert doc["lines_fitted"] == 4 and len(doc["lines"]) == 4
    assert doc["rms_nm"] == pytest.approx(math.sqrt(sum(l["residual_nm"] ** 2 for l in doc["lines"]) / 4))
    assert doc["rms_cm1"] is None
    text = calc("calibrate", *SETTING, *args)
    assert text.status == 0 and "physical model fit: 4 lines" in text.out
    two = calc("calibrate", "--format", "json", *SETTING, *args[:4]).json()
    assert two["parameter_names"] == ["turn"]  # the default is the turn alone with two lines


def test_spectrum_file_and_stdin(calc, shell, workdir):
    path = workdir / "neon.csv"
    path.write_text("pixel,counts\n" + "".join(f"{p},{y!r}\n" for p, y in spectrum(calc)))
    r = calc("calibrate", "--format", "json", *SETTING, "--lamp", "neon", "--spectrum", str(path))
    assert r.status == 0, r
    doc = r.json()
    matched = [l for l in doc["lines"] if l["pixel"] is not None]
    lines = on_detector(nominal_table(calc))
    assert [l["wavelength_nm"] for l in matched] == lines
    assert sorted(doc["unmatched_peaks"]) == pytest.approx([300.4, 1650.2], abs=0.05)
    for line in matched:
        assert abs(line["residual_px"]) < 0.05, line
    assert doc["peaks"]["found"] == len(lines) + 2
    piped = shell(f"sorvane-calc calibrate --format json {' '.join(SETTING)} --lamp neon --spectrum - < {path}")
    assert piped.status == 0 and json.loads(piped.out) == doc
    # One intensity per line reads as pixels 1, 2, …
    path.write_text("".join(f"{y!r}\n" for _, y in spectrum(calc)))
    again = calc("calibrate", "--format", "json", *SETTING, "--lamp", "neon", "--spectrum", str(path)).json()
    assert again["parameters"] == doc["parameters"]
    assert sorted(p.name for p in workdir.iterdir()) == ["neon.csv"]  # nothing else written


def test_peaks_csv_and_poly(calc):
    table = nominal_table(calc)
    lines = on_detector(table)
    peaks = ",".join(repr(pixel_of(table, w) - 4.5) for w in lines)
    r = calc("calibrate", "--format", "csv", *SETTING, "--lamp", "neon", "--peaks", peaks, "--laser", "600")
    rows = list(csv.DictReader(io.StringIO(r.out)))
    assert list(rows[0]) == ["wavelength_nm", "intensity", "pixel", "predicted_pixel", "fitted_nm", "residual_nm",
                             "residual_px", "residual_cm1", "loo_residual_nm", "loo_residual_px", "blended_with_nm", "rejected_residual_px"]
    assert [float(row["wavelength_nm"]) for row in rows if row["pixel"]] == lines
    vacuum = calc("calibrate", "--format", "csv", *SETTING, "--lamp", "neon", "--peaks", peaks, "--vacuum")
    matched = [float(row["wavelength_nm"]) for row in csv.DictReader(io.StringIO(vacuum.out)) if row["pixel"]]
    assert len(matched) == len(lines)
    for v, a in zip(matched, lines):
        assert 0.17 < v - a < 0.19, (v, a)  # standard air's index at 650 nm is 1.000276
    poly = calc("calibrate", "--format", "json", *SETTING, "--lamp", "neon", "--peaks", peaks, "--fit", "poly",
                "--degree", "2").json()
    assert poly["fit"] == "poly" and poly["degree"] == 2 and poly["parameter_names"] == ["c0", "c1", "c2"]


def test_table_has_the_pixel_tables_columns(calc):
    table = nominal_table(calc)
    pairs = []
    for p in (50, 400, 1000, 1500, 1950):
        pairs += ["--pair", f"{p}:{table[p - 1]!r}"]
    r = calc("calibrate", "--table", "--format", "csv", *SETTING, *pairs, "--laser", "600")
    ours = list(csv.DictReader(io.StringIO(r.out)))
    nominal = list(csv.DictReader(io.StringIO(calc("pixels", "--format", "csv", *SETTING, "--laser", "600").out)))
    assert list(ours[0]) == list(nominal[0]) and len(ours) == len(nominal)
    for a, b in zip(ours[::111], nominal[::111]):
        assert a["pixel"] == b["pixel"] and a["offset"] == b["offset"] and a["x_mm"] == b["x_mm"]
        assert float(a["wavelength_nm"]) == pytest.approx(float(b["wavelength_nm"]), abs=1e-9)
        assert float(a["bandwidth_nm"]) == pytest.approx(float(b["bandwidth_nm"]), rel=1e-9)


@pytest.mark.parametrize("args, message", [
    (["--pair", "100:600", "--pair", "900:610", "--free", "turn,focal,tilt"],
     "fitting turn, focal, tilt needs at least 4 lines (one more than it fits); 2 were given"),
    (["--pair", "100:600", "--pair", "100:610"], "lines 1 and 2 are both at pixel 100: one pixel has one wavelength"),
    (["--pair", "1:600", "--pair", "2:601", "--pair", "3:602", "--fit", "poly"],
     "a polynomial of degree 3 needs at least 5 lines (one more than it fits); 3 were given"),
    (["--lamp", "argon", "--peaks", "100,900"], "no argon line falls on the detector at this setting"),
])
def test_refusals(calc, args, message):
    r = calc("calibrate", *SETTING, *args)
    assert (r.status, r.out) == (1, ""), r
    assert r.err == "sorvane-calc: " + message + "\n"


def test_a_spectrum_without_peaks_is_refused(calc, workdir):
    path = workdir / "flat.txt"
    path.write_text("5\n" * 100)
    r = calc("calibrate", *SETTING, "--lamp", "neon", "--spectrum", str(path), "--lang", "en")
    assert (r.status, r.out) == (1, "")
    assert r.err == f"sorvane-calc: --spectrum {path}: no peak stands 5 noise sigmas above the baseline\n"
    r = calc("calibrate", *SETTING, "--lamp", "neon", "--spectrum", str(path), "--threshold", "8")
    assert r.err == f"sorvane-calc: --spectrum {path}: 没有高出基线 8 倍噪声 sigma 的峰\n"


LAMPS_ZH = "neon、argon、mercury-argon、krypton 或 xenon"


@pytest.mark.parametrize("args, zh, en", [
    ([], "calibrate 需要谱线: --pair PIXEL:NM, 或 --lamp 加 --peaks 或 --spectrum",
     "calibrate needs lines: --pair PIXEL:NM, or --lamp with --peaks or --spectrum"),
    (["--lamp", "neon"], "--lamp neon 还需要 --peaks 或 --spectrum", "--lamp neon needs --peaks or --spectrum"),
    (["--lamp", "helium", "--peaks", "1"], '--lamp: "helium" 不是定标灯; 灯有 ' + LAMPS_ZH,
     '--lamp: "helium" is not a lamp; the lamps are neon, argon, mercury-argon, krypton or xenon'),
    (["--pair", "100-600"], '--pair: "100-600" 不是 PIXEL:NM (两个数)', '--pair: "100-600" is not PIXEL:NM, two numbers'),
    (["--pair", "900:nan"], '--pair: "900:nan" 不是 PIXEL:NM (两个数)', '--pair: "900:nan" is not PIXEL:NM, two numbers'),
    (["--peaks", "1,2"], "--peaks 还需要 --lamp NAME: 这些峰是哪种灯的谱线",
     "--peaks needs --lamp NAME: which lamp's lines they are"),
    (["--lamp", "neon", "--peaks", "1,x"], '--peaks: "x" 不是一个数', '--peaks: "x" is not a number'),
    (["--pair", "1:600", "--free", "turn,angle"], '--free: "angle" 不是可拟合的参数; 可用 turn、focal、tilt 或 shift',
     '--free: "angle" is not a parameter; use turn, focal, tilt or shift'),
    (["--pair", "1:600", "--fit", "poly", "--degree", "7"], '--degree: "7" 不在 1 到 5 之间', '--degree: "7" is not from 1 to 5'),
    (["--pair", "1:600", "--degree", "2"], "--degree: 只有多项式拟合 (--fit poly) 有次数",
     "--degree: only the polynomial fit (--fit poly) has a degree"),
    (["--pair", "1:600", "--fit", "spline"], '--fit: "spline" 不是有效的拟合方式; 可用 model 或 poly',
     '--fit: "spline" is not a fit; use model or poly'),
    (["--lamp", "neon", "--spectrum", "/nonexistent/lamp.csv"],
     '--spectrum: 无法打开 "/nonexistent/lamp.csv": No such file or directory',
     '--spectrum: cannot open "/nonexistent/lamp.csv": No such file or directory'),
    (["--pair", "1:600", "--lamp", "neon", "--peaks", "5"], "--pair: 谱线请以像素:波长对或以 --lamp 的峰给出, 不能两者都给",
     "--pair: give lines either as pairs or as a --lamp's peaks, not both"),
])
def test_bad_usage(calc, args, zh, en):
    for lang, message in (("zh", zh), ("en", en)):
        r = calc("calibrate", *args, "--lang", lang)
        refused_usage(r, message)
        help_line = ("Run 'sorvane-calc calibrate --help' for more information." if lang == "en" else
                     "运行 'sorvane-calc calibrate --help' 查看用法。")
        assert r.err.splitlines()[1:] == [help_line], r.err


def test_pairs_may_be_repeated_but_not_other_options(calc):
    r = calc("calibrate", "--pair", "1:600", "--pair", "900:610", "--focal", "200", "--focal", "300", "--lang", "en")
    refused_usage(r, "--focal is given 2 times; give it once")


def test_a_line_that_is_not_numbers_is_named(calc, workdir):
    path = workdir / "bad.csv"
    path.write_text("pixel,intensity\n1,5\n2,five\n")
    refused_usage(calc("calibrate", "--lamp", "neon", "--spectrum", str(path), "--lang", "en"),
                  f'--spectrum {path}: line 3: "2,five" is not one intensity or a pixel,intensity pair of numbers')
    refused_usage(calc("calibrate", "--lamp", "neon", "--spectrum", str(path)),
                  f'--spectrum {path}: 第 3 行: "2,five" 既不是一个强度, 也不是 像素,强度 两个数')
