"""sorvane.lamp_lines, find_peaks and calibrate: synthetic lamps through the module, and the same
calibration through sorvane-calc."""
import copy
import csv
import io
import json
import math
import pickle
import subprocess
import sys

import numpy as np
import pytest

import sorvane

SETTING = dict(model="Vorsa-500", center=650.0)


def nominal_pixels(wavelengths, shift=0.0):
    """Fractional pixels (from 1) of wavelengths in the nominal pixel table, moved by shift."""
    t = sorvane.pixel_table(**SETTING)
    return np.interp(wavelengths, t["wavelength_nm"], t["pixel"].astype(float)) + shift


def test_lamp_lines():
    for name in ("neon", "argon", "mercury-argon", "krypton", "xenon"):
        w, i = sorvane.lamp_lines(name)
        assert w.dtype == np.float64 and i.dtype == np.float64 and w.shape == i.shape and len(w) > 5, name
        assert np.all(np.diff(w) > 0) and 200 <= w[0] and w[-1] <= 1100, name
        v, _ = sorvane.lamp_lines(name, vacuum=True)
        assert np.all(v - w > 0.05) and np.all(v - w < 0.35), name  # air is about 0.03 % shorter
    w, i = sorvane.lamp_lines("neon")
    assert w[np.argmax(i)] == 692.94673


def test_find_peaks_places_gaussians():
    x = np.arange(2048.0)
    centres = [200.25, 777.7, 1500.5]
    rng = np.random.default_rng(5)
    y = 20 + rng.normal(0, 0.5, x.size) + sum(500 * np.exp(-0.5 * ((x - c) / 2.0) ** 2) for c in centres)
    p = sorvane.find_peaks(y)
    assert p["pixel"] - 1 == pytest.approx(centres, abs=0.03)  # element i is pixel i + 1
    assert p["width"] == pytest.approx([2.3548 * 2.0] * 3, abs=0.2)
    assert p["noise"] == pytest.approx(0.5, rel=0.15)
    assert len(sorvane.find_peaks(y, threshold=1e6)["pixel"]) == 0


def test_pairs_recover_a_shifted_instrument():
    w, _ = sorvane.lamp_lines("neon")
    t = sorvane.pixel_table(**SETTING)
    w = w[(w > t["wavelength_nm"][0]) & (w < t["wavelength_nm"][-1])]
    pixels = nominal_pixels(w, shift=12.5)
    c = sorvane.calibrate(pixels, w, **SETTING, free=("turn", "focal", "shift"))
    assert set(c.parameters) == {"turn", "focal", "shift", "center_wavelength", "alpha_deg", "beta_deg"}
    assert set(c.errors) == set(c.parameters)
    assert c.correlation.shape == (3, 3)
    assert c.rms < 1e-3 and c.loo_rms < 1e-2
    j = np.linspace(1, 2000, 37).reshape(37, 1)
    assert c.wavelength(j).shape == (37, 1)
    assert np.max(np.abs(c.pixel(c.wavelength(j)) - j)) < 1e-9
    assert math.isnan(c.pixel(5000.0))
    assert list(c.residuals) == ["wavelength_nm", "intensity", "pixel", "predicted_pixel", "fitted_nm",
                                 "residual_nm", "residual_px", "loo_residual_nm", "loo_residual_px",
                                 "blended_with_nm", "rejected_residual_px"]
    table = c.table(laser=600.0)
    assert list(table) == list(sorvane.pixel_table(**SETTING, laser=600.0))
    assert table["pixel"].dtype == np.int64 and table["wavelength_nm"].dtype == np.float64


def test_lamp_spectrum_end_to_end():
    w, _ = sorvane.lamp_lines("neon")
    t = sorvane.pixel_table(**SETTING)
    w = w[(w > t["wavelength_nm"][0]) & (w < t["wavelength_nm"][-1])]
    centres = nominal_pixels(w, shift=-17.25)
    centres = centres[(centres > 5) & (centres < 1995)]
    x = np.arange(1, 2001.0)
    y = 100 + sum(800 * np.exp(-0.5 * ((x - c) / 1.4) ** 2) for c in list(centres) + [444.4])
    peaks = sorvane.find_peaks(y)
    c = sorvane.calibrate(peaks["pixel"], lamp="neon", **SETTING)
    r = c.residuals
    matched = ~np.isnan(r["pixel"])
    assert matched.sum() == len(centres)
    assert np.max(np.abs(r["residual_px"][matched])) < 0.05
    assert c.unmatched_peaks == pytest.approx([444.4], abs=0.01)


def test_poly_fit():
    pixels = np.array([50.0, 300, 700, 1000, 1400, 1800, 1950])
    wavelengths = 600 + 0.05 * pixels + 1e-6 * pixels ** 2
    c = sorvane.calibrate(pixels, wavelengths, fit="poly", degree=2)
    assert c.fit == "poly" and list(c.parameters) == ["c0", "c1", "c2"]
    assert c.rms < 1e-9
    assert c.pixel(c.wavelength(np.array([1.0, 1234.5]))) == pytest.approx([1.0, 1234.5], abs=1e-6)


def test_pickle_and_equality():
    c = sorvane.calibrate([100.0, 900, 1700], [640.2248, 650.65281, 667.82762], **SETTING, laser=532.0)
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        d = pickle.loads(pickle.dumps(c, protocol))
        assert d == c and hash(d) == hash(c) and d.parameters == c.parameters and d.rms == c.rms, protocol
    assert copy.copy(c) == c and copy.deepcopy(c) == c
    state = c.__getstate__()
    with pytest.raises(ValueError, match="not a pickled Calibration of this version"):
        sorvane.Calibration.__new__(sorvane.Calibration).__setstate__((state[0] + 1, state[1]))
    assert "residual_cm1" in d.residuals
    assert c != sorvane.calibrate([100.0, 900, 1700], [640.2248, 650.65281, 667.82762], **SETTING)


@pytest.mark.parametrize("call, error, message", [
    (lambda: sorvane.calibrate([1.0, 2.0], [500.0, 501.0], free=("turn", "focal", "tilt")), ValueError,
     "calibrate(): fitting turn, focal, tilt needs at least 4 lines (one more than it fits); 2 were given"),
    (lambda: sorvane.calibrate([5.0, 5.0, 9.0], [500.0, 501.0, 502.0]), ValueError,
     "calibrate(): lines 1 and 2 are both at pixel 5: one pixel has one wavelength"),
    (lambda: sorvane.calibrate([5.0, 6.0, 9.0], [500.0, math.inf, 502.0]), ValueError,
     "calibrate(): line 2: the wavelength inf is not finite"),
    (lambda: sorvane.calibrate([5.0, 6.0], lamp="helium"), ValueError,
     "calibrate(): unknown lamp 'helium'; use 'neon', 'argon', 'mercury-argon', 'krypton', 'xenon'"),
    (lambda: sorvane.calibrate([5.0, 6.0]), ValueError, "calibrate(): wavelengths are needed unless a lamp is given"),
    (lambda: sorvane.calibrate([5.0, 6.0], [500.0]), ValueError,
     "calibrate(): wavelengths must be one per pixel: 1 for 2 pixels"),
    (lambda: sorvane.calibrate([5.0, 6.0], [1.0, 2.0], lamp="neon"), ValueError,
     "calibrate(): wavelengths must be None with a lamp"),
    (lambda: sorvane.calibrate([5.0, 6.0], [1.0, 2.0], free=("angle",)), ValueError,
     "calibrate(): unknown free parameter 'angle'; use 'turn', 'focal', 'tilt', 'shift'"),
    (lambda: sorvane.calibrate([5.0, 6.0], [1.0, 2.0], fit="spline"), ValueError,
     "calibrate(): unknown fit 'spline'; use 'model', 'poly'"),
    (lambda: sorvane.calibrate([5.0, 6.0], [1.0, 2.0], degree=6), ValueError,
     "calibrate(): degree must be an integer from 1 to 5, not 6"),
    (lambda: sorvane.calibrate([5.0, 6.0], [1.0, 2.0], tolerance=0), ValueError,
     "calibrate(): tolerance must be a positive number of pixels, not 0.0"),
    (lambda: sorvane.calibrate("12", [1.0, 2.0]), TypeError, "calibrate(): pixels must be"),
    (lambda: sorvane.calibrate([1.0, 2.0], [1.0, 2.0], pixels=3), TypeError, "calibrate() got multiple values"),
    (lambda: sorvane.calibrate([1.0, 2.0], [1.0, 2.0], pixel_count=-1), ValueError,
     "calibrate(): pixel_count must be an integer from 0 to 2147483647, not -1"),
    (lambda: sorvane.lamp_lines("Neon"), ValueError, "lamp_lines(): unknown name 'Neon'"),
    (lambda: sorvane.find_peaks([1.0, math.nan]), ValueError, "find_peaks(): intensity[1] is not finite: nan"),
    (lambda: sorvane.find_peaks([1.0, 2.0], threshold=-1), ValueError,
     "find_peaks(): threshold must be a number of sigmas from 0 up, not -1.0"),
    (lambda: sorvane.calibrate([1.0, 2.0], [600.0, 601.0]).wavelength("x"), TypeError,
     "Calibration.wavelength(): pixels must be a number or an array of numbers"),
])
def test_refusals(call, error, message):
    with pytest.raises(error) as e:
        call()
    assert str(e.value).startswith(message), str(e.value)


def test_the_command_line_agrees(calc_binary):
    pairs = [(100.0, 640.2248), (700.5, 650.65281), (1300.25, 659.89529), (1800.0, 667.82762)]
    args = ["calibrate", "--format", "json", "--model", "Vorsa-500", "--center", "650", "--laser", "600"]
    for p, w in pairs:
        args += ["--pair", f"{p!r}:{w!r}"]
    done = subprocess.run([calc_binary, *args], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    theirs = json.loads(done.stdout)
    c = sorvane.calibrate([p for p, _ in pairs], [w for _, w in pairs], **SETTING, laser=600.0)
    assert {k: v for k, v in theirs["parameters"].items() if k != "non_finite"} == c.parameters
    assert {k: v for k, v in theirs["errors"].items() if k != "non_finite"} == c.errors
    assert theirs["correlation"] == c.correlation.tolist()
    for key, value in c.figures.items():
        assert theirs[key] == value, key
    for key, column in c.residuals.items():
        assert [line[key] for line in theirs["lines"]] == [None if math.isnan(v) else v for v in column], key


def test_the_comparison_in_docs_runs():
    script = __file__.rsplit("/tests/", 1)[0] + "/docs/calibration_compare.py"
    done = subprocess.run([sys.executable, script, "3"], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert done.stdout.count("| 0.3 |") == 2 and "11 neon lines" in done.stdout


def test_the_calibrated_table_agrees_with_the_command_line(calc_binary):
    pairs = [(100.0, 640.2248), (700.5, 650.65281), (1300.25, 659.89529), (1800.0, 667.82762)]
    args = ["calibrate", "--table", "--format", "csv", "--model", "Vorsa-500", "--center", "650", "--laser", "600"]
    for p, w in pairs:
        args += ["--pair", f"{p!r}:{w!r}"]
    done = subprocess.run([calc_binary, *args], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    rows = list(csv.reader(io.StringIO(done.stdout)))
    c = sorvane.calibrate([p for p, _ in pairs], [w for _, w in pairs], **SETTING, laser=600.0)
    ours = c.table(laser=600.0)
    assert rows[0] == list(ours) and len(rows) - 1 == len(ours["pixel"])
    assert np.array_equal(ours["wavelength_nm"], c.wavelength(ours["pixel"].astype(float)))
    for i, name in enumerate(rows[0]):
        theirs = np.array([float(r[i]) for r in rows[1:]])
        assert np.array_equal(theirs, ours[name]), name


def test_identification_across_instruments_and_lamps():
    """Each lamp through every model at centres 450 to 900 nm, the grating turned up to 0.1° and the
    focal length up to 2 % off, with noise and three ghosts: every line matched is matched to its
    own peak."""
    rng = np.random.default_rng(3)
    cases = 0
    for lamp in ("neon", "argon", "mercury-argon", "krypton", "xenon"):
        lines, _ = sorvane.lamp_lines(lamp)
        for model in ("Vorsa-200", "Vorsa-300", "Vorsa-500", "Vorsa-750"):
            for centre in range(450, 950, 50):
                r = sorvane.spectrometer(model, center=float(centre))
                turn = math.radians(rng.uniform(-0.1, 0.1))
                focal = sorvane.model(model)["focal"] * (1 + rng.uniform(-0.02, 0.02))
                grid = np.arange(1, 2001.0)
                x = (15 * (grid - 1000)) * 0.001
                truth = (np.sin(np.arctan(x / focal) + r.beta + turn) + math.sin(r.alpha + turn)) / 1.2e-3
                on = lines[(lines > truth[5]) & (lines < truth[-5])]
                if len(on) < 4:
                    continue
                centres = np.interp(on, truth, grid)
                ghosts = [g for g in rng.uniform(5, 1995, 6) if np.min(np.abs(centres - g)) > 10][:3]
                y = 100 + rng.normal(0, 1, grid.size)
                for c in list(centres) + ghosts:
                    y += 500 * np.exp(-0.5 * ((grid - c) / 1.5) ** 2)
                c = sorvane.calibrate(sorvane.find_peaks(y)["pixel"], lamp=lamp, model=model, center=float(centre))
                res = c.residuals
                matched = ~np.isnan(res["pixel"])
                where = (lamp, model, centre)
                assert matched.sum() >= 3, where
                true_pixels = np.interp(res["wavelength_nm"][matched], truth, grid)
                assert np.max(np.abs(res["pixel"][matched] - true_pixels)) < 0.3, where
                cases += 1
    assert cases > 60
