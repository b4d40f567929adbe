"""sorvane.plan: the same plan as sorvane-calc plan, windows that are spectrometer() results, and
the planner's refusals as ValueError with the command line's message."""
import copy
import csv
import io
import json
import pickle
import subprocess

import pytest

import sorvane

CASES = [
    dict(wavelengths=(500.0, 550.0)),
    dict(model="Vorsa-750", shifts=(200.0, 3500.0), laser=532.0),
    dict(model="Vorsa-300", ccd="Mernel 1024", wavelengths=(400.0, 700.0), laser=532.0, overlap=5.5),
    dict(model="Vorsa-500", shifts=(100.0, 2000.0), laser=785.0, edge=300.0),
    dict(model="custom", alpha=0.05, beta=0.6, angle_unit="rad", wavelengths=(450.0, 620.0), overlap=0.0),
    dict(model="自定义", focal=500.0, pixel_size=13.5, pixels=1340, wavelengths=(600.0, 900.0), edge=610.0),
    dict(order=2, density=600.0, wavelengths=(300.0, 420.0), pixels=501),
]


def options(case):
    out = []
    for key, value in case.items():
        if key in ("wavelengths", "shifts"):
            unit = "nm" if key == "wavelengths" else "cm-1"
            out += ["--from", repr(value[0]), "--to", repr(value[1]), "--unit", unit]
        else:
            out += ["--" + key.replace("_", "-"), value if isinstance(value, str) else repr(value)]
    return out


def run(binary, *args):
    return subprocess.run([binary, *args], capture_output=True, text=True, timeout=60)


def ident(case):
    return " ".join(options(case))


@pytest.mark.parametrize("case", CASES, ids=ident)
def test_json_is_the_modules_plan(calc_binary, case):
    done = run(calc_binary, "plan", "--format", "json", *options(case))
    assert done.returncode == 0, done.stderr
    theirs = json.loads(done.stdout)
    ours = sorvane.plan(**case).to_dict()
    # JSON has no separate integer type here: every figure is a double, written shortest.
    for obj in [theirs, theirs["target"], *theirs["windows"]]:
        assert obj.pop("non_finite") == []
    assert ours == theirs


@pytest.mark.parametrize("case", CASES, ids=ident)
def test_csv_rows_are_the_windows(calc_binary, case):
    done = run(calc_binary, "plan", "--format", "csv", *options(case))
    assert done.returncode == 0, done.stderr
    rows = list(csv.DictReader(io.StringIO(done.stdout)))
    plan = sorvane.plan(**case)
    assert len(rows) == len(plan.windows)
    for number, (row, window) in enumerate(zip(rows, plan.windows), start=1):
        assert row.pop("window") == str(number)
        for column, text in row.items():
            key = column.removesuffix("_nm").removesuffix("_cm1") if column != "overlap_nm" else column
            value = getattr(window, key)
            assert (text == "" and value is None) or float(text) == value, (number, column)


@pytest.mark.parametrize("case", CASES, ids=ident)
def test_a_windows_spectrometer_is_its_setting(case):
    for w in sorvane.plan(**case).windows:
        result = w.spectrometer()
        assert isinstance(result, sorvane.SpectrometerResult)
        assert (result.start_wavelength, result.end_wavelength) == (w.start_wavelength, w.end_wavelength)
        assert (result.alpha_deg, result.beta_deg) == (w.alpha_deg, w.beta_deg)
        table = result.pixel_table(laser=case.get("laser"))
        assert (table["wavelength_nm"][0], table["wavelength_nm"][-1]) == (w.start_wavelength, w.end_wavelength)
        if "laser" in case:
            assert (table["shift_cm1"][0], table["shift_cm1"][-1]) == (w.start_shift, w.end_shift)


REFUSALS = [
    dict(wavelengths=(600.0, 500.0)),
    dict(wavelengths=(500.0, 5000.0)),
    dict(shifts=(200.0, 3500.0)),
    dict(shifts=(200.0, 30000.0), laser=532.0),
    dict(wavelengths=(500.0, 550.0), overlap=2000.0),
    dict(wavelengths=(500.0, 550.0), pixels=1),
    dict(wavelengths=(500.0, 550.0), edge=560.0),
]


@pytest.mark.parametrize("case", REFUSALS, ids=repr)
def test_refusals_are_value_errors_with_the_command_lines_message(calc_binary, case):
    with pytest.raises(ValueError) as refused:
        sorvane.plan(**case)
    arguments = options(case)
    if "shifts" in case and "laser" not in case:
        # The command line says so before planning, as bad usage naming --laser.
        done = run(calc_binary, "plan", *arguments)
        assert done.returncode == 2 and "--laser" in done.stderr
        assert str(refused.value) == "以拉曼位移 (cm-1) 给出的范围需要激光波长"
        return
    done = run(calc_binary, "plan", *arguments)
    assert done.returncode == 1 and done.stdout == ""
    assert done.stderr == f"sorvane-calc: {refused.value}\n"


def test_a_value_that_is_not_finite_is_refused_by_name():
    # The command line cannot be given one: it refuses the text as not a number.
    with pytest.raises(ValueError, match="^范围终点不是有限的数: nan$"):
        sorvane.plan(wavelengths=(500.0, float("nan")))
    with pytest.raises(ValueError, match="^重叠不是有限的数: inf$"):
        sorvane.plan(wavelengths=(500.0, 550.0), overlap=float("inf"))


ONE_OF = "plan(): takes exactly one of wavelengths=(from, to) in nm and shifts=(from, to) in cm-1"


@pytest.mark.parametrize(
    "arguments, error, message",
    [
        (dict(), TypeError, ONE_OF),
        (dict(wavelengths=(500, 550), shifts=(200, 300), laser=532.0), TypeError, ONE_OF),
        (dict(wavelengths=500.0), TypeError, "plan(): wavelengths must be a sequence of numbers, not 500.0 (float)"),
        (dict(shifts=("a", 1), laser=532.0), TypeError, "plan(): shifts"),
        (dict(wavelengths=(1, 2, 3)), ValueError, "plan(): wavelengths must be two numbers (from, to), not 3"),
        (dict(wavelengths=(500, 550), overlap="20"), TypeError, "plan(): overlap must be a number"),
        (dict(wavelengths=(500, 550), center=500.0), TypeError, "plan() got an unexpected keyword argument 'center'"),
    ],
    ids=repr,
)
def test_the_call_is_read_as_the_other_functions_read_theirs(arguments, error, message):
    with pytest.raises(error) as raised:
        sorvane.plan(**arguments)
    assert str(raised.value).startswith(message), str(raised.value)


PLANS = [
    ("nm, one window", lambda: sorvane.plan(wavelengths=(500.0, 550.0))),
    ("shifts, several", lambda: sorvane.plan("Vorsa-750", shifts=(200.0, 3500.0), laser=532.0)),
    ("custom, edge", lambda: sorvane.plan("custom", wavelengths=(450.0, 620.0), edge=460.0, angle_unit="rad",
                                          alpha=0.05, beta=0.6)),
]


@pytest.mark.parametrize("name, make", PLANS, ids=[n for n, _ in PLANS])
def test_plans_and_windows_are_values(name, make):
    plan = make()
    for value in [plan, plan.target, *plan.windows]:
        again = pickle.loads(pickle.dumps(value))
        assert type(again) is type(value) and again == value and hash(again) == hash(value), name
        assert copy.deepcopy(value) == value, name
    assert make() == plan
    # A window travels with its setting: what it computes afterwards is the same.
    last = pickle.loads(pickle.dumps(plan.windows[-1]))
    assert last.spectrometer() == plan.windows[-1].spectrometer()
    assert sorvane.plan(wavelengths=(500.0, 551.0)) != sorvane.plan(wavelengths=(500.0, 550.0))
