"""sorvane-calc convert: the conversion page, with and without a laser line."""

import csv
import io

import pytest

from conftest import refused_usage

LASER_MESSAGE = "原始值的波长要大于激光波长"


@pytest.mark.parametrize("args, text, rounded", [
    (["500", "--from", "nm", "--to", "cm-1"], "20000.0000 cm-1", None),
    (["600", "--from", "nm", "--to", "cm-1", "--laser", "532"], "2130.3258 cm-1", None),
    (["2130", "--from", "cm-1", "--to", "nm", "--laser", "532"], "599.9883 nm", None),
    (["2130", "--from", "cm-1", "--to", "ev", "--laser", "532"], "2.0700 eV", None),
    (["20000", "--from", "cm-1", "--to", "ev"], "2.4840 eV", None),
    (["500", "--from", "nm", "--to", "ev"], "2.4840 eV", None),
    (["2.5", "--from", "ev", "--to", "nm"], "496.8000 nm", None),
    (["2.31", "--from", "ev", "--to", "cm-1"], "18587.3606 cm-1", "538"),
    (["2.31", "--from", "eV", "--to", "cm-1", "--laser", "532"], "209.6319 cm-1", "538"),
    (["2.31", "--from", "EV", "--to", "CM-1"], "18587.3606 cm-1", "538"),  # any case, as Python takes them
    (["2.5", "--from", "ev", "--to", "cm-1", "--laser", "532"], "-1323.7319 cm-1", "497"),
    (["2500", "--from", "ev", "--to", "cm-1"], "inf cm-1", "0"),
    (["12.3", "--from", "nm", "--to", "nm"], "12.3000 nm", None),
    (["30000", "--from", "cm-1", "--to", "nm", "--laser", "500"], "-1000.0000 nm", None),
    (["20000", "--from", "cm-1", "--to", "nm", "--laser", "500"], "inf nm", None),
    (["  600 ", "--from", "nm", "--to", "cm-1"], "16666.6667 cm-1", None),
    (["-5", "--from", "nm", "--to", "ev"], "-248.4000 eV", None),
    # Negative numbers in every form the help lists, wherever VALUE stands, also beside an option's negative value.
    (["-.5", "--from", "nm", "--to", "cm-1"], "-20000000.0000 cm-1", None),
    (["--from", "nm", "--to", "ev", "-.5e1"], "-248.4000 eV", None),
    (["--from", "nm", "-.5", "--to", "nm", "--laser", "-.5"], "-0.5000 nm", None),
    (["-0", "--from", "nm", "--to", "nm"], "-0.0000 nm", None),  # JSON keeps the sign: -0.0
])
def test_worked_examples(calc, args, text, rounded):
    r = calc("convert", *args)
    want = "结果值: " + text + "\n" + ("所用波长(取整): %s nm\n" % rounded if rounded else "")
    assert (r.status, r.out, r.err) == (0, want, "")

    doc = calc("convert", *args, "--format", "json").json()
    number = text.split()[0]
    assert doc["text"] == number
    if number in ("inf", "-inf", "nan"):
        assert doc["value"] is None and doc["non_finite"] == ["value"]
    else:
        assert "%.4f" % doc["value"] == number
    assert doc["rounded_wavelength"] == (int(rounded) if rounded else None)
    laser = float(args[args.index("--laser") + 1]) if "--laser" in args else None
    units = [args[args.index(option) + 1].lower() for option in ("--from", "--to")]
    assert (doc["laser"], [doc["from"], doc["to"]]) == (laser, units)

    out = calc("convert", *args, "--format", "csv").out
    assert out.endswith("\n") and out.count("\n") == 2
    rows = list(csv.DictReader(io.StringIO(out)))
    assert len(rows) == 1 and rows[0]["text"] == number
    assert rows[0]["rounded_wavelength"] == (rounded or "")
    assert [rows[0]["from"], rows[0]["to"]] == units
    assert rows[0]["laser"] == ("" if laser is None else repr(laser).removesuffix(".0"))
    assert number in ("inf", "nan") or float(rows[0]["value"]) == doc["value"]


def test_english(calc):
    r = calc("convert", "2.31", "--from", "ev", "--to", "cm-1", "--lang", "en")
    assert r.out == "result: 18587.3606 cm-1\nwavelength used (rounded): 538 nm\n"


@pytest.mark.parametrize("args", [
    ["532", "--from", "nm", "--to", "cm-1", "--laser", "532"],
    ["500", "--from", "nm", "--to", "cm-1", "--laser", "532"],
    ["0", "--from", "nm", "--to", "cm-1", "--laser", "532"],
])
def test_laser_refusals(calc, args):
    for fmt in ("text", "json", "csv"):
        r = calc("convert", *args, "--format", fmt)
        assert (r.status, r.out, r.err) == (1, "", "sorvane-calc: " + LASER_MESSAGE + "\n")
    r = calc("convert", *args, "--lang", "en")
    assert r.err == "sorvane-calc: the wavelength of the raw value must be greater than the laser wavelength\n"


@pytest.mark.parametrize("args, message", [
    (["20O", "--from", "nm", "--to", "nm"], 'VALUE: "20O" 不是一个数'),
    (["500nm", "--from", "nm", "--to", "cm-1", "--lang", "en"], 'VALUE: "500nm" is not a number'),
    (["-.5nm", "--from", "nm", "--to", "cm-1"], 'VALUE: "-.5nm" 不是一个数'),
    (["600", "--from", "nm", "--to", "cm-1", "--laser", "532 nm"], '--laser: "532 nm" 不是一个数'),
    (["1", "--from", "nm", "--to", "kg"], '--to: "kg" 不是有效的单位; 可用 nm、cm-1 或 ev'),
    (["1", "--from", "nm", "--to", "kg", "--lang", "en"], '--to: "kg" is not a unit; use nm, cm-1 or ev'),
    (["1", "--from", "nmm", "--to", "nm"], '--from: "nmm" 不是有效的单位; 可用 nm、cm-1 或 ev'),
    (["1", "--from", "nmm", "--to", "nm", "--lang", "EN"], '--from: "nmm" is not a unit; use nm, cm-1 or ev'),
    (["1", "--from", "nm"], "缺少 --to; 请给出 --to nm|cm-1|ev"),
    (["--from", "nm", "--to", "nm"], "缺少 VALUE; 请给出 sorvane-calc convert VALUE …"),
    (["--from", "nm", "--to", "nm", "--lang", "en"], "VALUE is required; give sorvane-calc convert VALUE …"),
])
def test_bad_usage(calc, args, message):
    refused_usage(calc("convert", *args), message)
