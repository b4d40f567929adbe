"""The module's numbers are sorvane-calc's: the same cases through both, compared exactly.
Skips while the build has no sorvane-calc."""
import csv
import io
import json
import math
import subprocess

import numpy as np
import pytest

import sorvane

SPECTROMETER_CASES = [
    dict(),
    dict(model="Vorsa-300", center=560.0, laser=532.0),
    dict(model="custom", ccd="Mernel 1024", alpha=0.05, beta=0.6, angle_unit="rad"),
    dict(model="自定义", focal=500.0, slit=10.0, pixel_size=13.5, pixels=1340),
    dict(model="Vorsa-750", order=2, center=300.0, density=600.0, laser=325.0),
    dict(order=0),  # infinite figures: null in JSON, listed in non_finite
    dict(pixels=1, laser=532.0),  # no rows
    dict(density=2400.0, center=1000.0, laser=785.0),  # NaN everywhere
]


def options(case):
    out = []
    for key, value in case.items():
        out += ["--" + key.replace("_", "-"), value if isinstance(value, str) else repr(value)]
    return out


def run(binary, *args):
    done = subprocess.run([binary, *args], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    return done.stdout


def parse(text):
    # A whole-number double is written without a point ("500", "-0"); keep such numbers as their
    # text, so that each is compared as the type the module gives for that key.
    return json.loads(text, parse_int=lambda digits: ("number", digits))


def same(ours, theirs, non_finite, where):
    if theirs is None and where.rsplit(".", 1)[-1] in non_finite:
        assert isinstance(ours, float) and not math.isfinite(ours), where
    elif isinstance(theirs, tuple):
        value = int(theirs[1]) if type(ours) is int else float(theirs[1])
        assert ours == value and math.copysign(1, ours) == math.copysign(1, value), (where, ours, theirs)
    elif isinstance(theirs, float):
        assert ours == theirs and math.copysign(1, ours) == math.copysign(1, theirs), (where, ours, theirs)
    elif isinstance(theirs, dict):
        assert isinstance(ours, dict), where
        assert set(ours) == set(theirs) - {"non_finite"}, where
        for key in ours:
            same(ours[key], theirs[key], theirs["non_finite"], where + "." + key)
    else:
        assert ours == theirs and type(ours) is type(theirs), (where, ours, theirs)


@pytest.mark.parametrize("case", SPECTROMETER_CASES, ids=lambda c: " ".join(options(c)) or "start-up")
def test_spectrometer_json(calc_binary, case):
    theirs = parse(run(calc_binary, "spectrometer", "--format", "json", *options(case)))
    arguments = dict(case)
    laser = arguments.pop("laser", None)
    result = sorvane.spectrometer(**arguments)
    ours = result.to_dict()
    ours["report"] = ours["report"].replace("\r\n", "\n")
    ours["coverage"] = result.coverage(laser=laser).to_dict()
    same(ours, theirs, theirs["non_finite"], "spectrometer")


# A table of several blocks, which the module writes on several threads (and a last short block).
@pytest.mark.parametrize("case", SPECTROMETER_CASES[:5] + [dict(model="Vorsa-300", pixels=400001, laser=532.0)],
                         ids=lambda c: " ".join(options(c)) or "start-up")
def test_pixel_table_csv(calc_binary, case):
    rows = list(csv.reader(io.StringIO(run(calc_binary, "pixels", "--format", "csv", *options(case)))))
    ours = sorvane.pixel_table(**case)
    assert rows[0] == list(ours)
    assert len(rows) - 1 == len(ours["pixel"])
    for i, name in enumerate(rows[0]):
        column = [row[i] for row in rows[1:]]
        if ours[name].dtype == np.int64:
            assert np.array_equal(ours[name], np.array([int(v) for v in column], dtype=np.int64)), name
        else:
            assert np.array_equal(ours[name], np.array([float(v) for v in column]), equal_nan=True), name


GRATING_CASES = [
    dict(solve="alpha", beta=33.1, wavelength=500.0, order=1, density=1200.0),
    dict(solve="beta", alpha=3.1, wavelength=500.0, order=1, density=1200.0),
    dict(solve="wavelength", alpha=3.1, beta=33.1, order=1, density=1200.0),
    dict(solve="beta", alpha=0.1, wavelength=500.0, order=1, density=1200.0, angle_unit="rad"),
    dict(solve="wavelength", alpha=0.1, beta=0.5, order=-1, density=600.0, angle_unit="rad"),
    dict(solve="alpha", beta=0.0, wavelength=2000.0, order=1, density=1200.0),  # asin(2.4): no angle
    dict(solve="alpha", beta=33.1, wavelength=500.0, order=0, density=1200.0),
]


@pytest.mark.parametrize("case", GRATING_CASES, ids=lambda c: " ".join(options(c)))
def test_grating_json(calc_binary, case):
    theirs = parse(run(calc_binary, "grating", "--format", "json", *options(case)))
    arguments = dict(case)
    ours = sorvane.solve_grating(arguments.pop("solve"), **arguments)
    same(ours, theirs["value"], theirs["non_finite"], "grating.value")


CONVERT_CASES = [
    (500.0, "nm", "cm-1", None),
    (600.0, "nm", "cm-1", 532.0),
    (2130.0, "cm-1", "nm", 532.0),
    (2130.0, "cm-1", "ev", 532.0),
    (2.5, "ev", "nm", None),
    (2.31, "ev", "cm-1", None),
    (2.31, "ev", "cm-1", 532.0),
    (2.5, "ev", "cm-1", 532.0),
]


@pytest.mark.parametrize("value, source, target, laser", CONVERT_CASES)
def test_convert_json(calc_binary, value, source, target, laser):
    extra = ["--laser", repr(laser)] if laser is not None else []
    theirs = parse(run(calc_binary, "convert", repr(value), "--from", source, "--to", target, "--format", "json",
                            *extra))
    ours = sorvane.convert(value, source, target, laser=laser)
    if isinstance(ours, tuple):
        ours, rounded = ours
        same(rounded, theirs["rounded_wavelength"], theirs["non_finite"], "convert.rounded_wavelength")
    same(ours, theirs["value"], theirs["non_finite"], "convert.value")


# Where a script moving between the two would trip: both take the call or both refuse it.
AGREEMENT = [
    (["convert", "2.31", "--from", "EV", "--to", "CM-1"], lambda: sorvane.convert(2.31, "EV", "CM-1")[0]),
    (["grating", "--solve", "Beta", "--alpha", "0.1", "--wavelength", "500", "--density", "1200", "--angle-unit",
      "RAD"], lambda: sorvane.solve_grating("Beta", alpha=0.1, wavelength=500, angle_unit="RAD")),
    (["grating", "--solve", "beta", "--beta", "4", "--alpha", "3", "--wavelength", "500", "--density", "1200"],
     lambda: sorvane.solve_grating("beta", beta=4, alpha=3, wavelength=500)),
    (["spectrometer", "--pixels", "-1"], lambda: sorvane.spectrometer(pixels=-1).end_wavelength),
    (["pixels", "--pixels", "-2000"], lambda: sorvane.pixel_table(pixels=-2000)),
    (["spectrometer", "--pixels", "1.5"], lambda: sorvane.spectrometer(pixels=1.5).end_wavelength),
    (["spectrometer", "--angle-unit", "Deg", "--model", "custom", "--alpha", "1"],
     lambda: sorvane.spectrometer("custom", angle_unit="Deg", alpha=1).end_wavelength),
]


@pytest.mark.parametrize("args, call", AGREEMENT, ids=lambda a: " ".join(a) if isinstance(a, list) else "")
def test_the_command_line_and_the_module_take_the_same_calls(calc_binary, args, call):
    done = subprocess.run([calc_binary, *args, "--format", "json"], capture_output=True, text=True, timeout=60)
    try:
        ours = call()
    except (TypeError, ValueError) as e:
        assert done.returncode == 2, (done.stdout, e)  # bad usage there, an exception here
        return
    assert done.returncode == 0, done.stderr
    doc = json.loads(done.stdout)
    if "value" in doc:
        assert doc["value"] == ours
    elif "end_wavelength" in doc:
        assert doc["end_wavelength"] == ours
