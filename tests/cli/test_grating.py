"""sorvane-calc grating: the grating page's solver and its range test."""

import csv
import io

import pytest

from conftest import refused_usage

RANGE_MESSAGE = "中心波长为大于等于0的自然数,入射角,衍射角的范围为[0,90],弧度下[0,pi/2]"
RANGE_MESSAGE_EN = ("the centre wavelength must be a natural number not less than 0, and the incidence and "
                    "diffraction angles lie in [0,90], in radians in [0,pi/2]")


@pytest.mark.parametrize("args, text", [
    (["--solve", "alpha", "--beta", "33.1", "--wavelength", "500"], "入射角: 3.0896 度"),
    (["--solve", "beta", "--alpha", "3.1", "--wavelength", "500"], "衍射角: 33.0876 度"),
    (["--solve", "wavelength", "--alpha", "3.1", "--beta", "33.1"], "中心波长: 500.1506 nm"),
    (["--solve", "beta", "--alpha", "0.1", "--wavelength", "500", "--angle-unit", "rad"], "衍射角: 0.5238 弧度"),
    # Names in any case, as Python takes them; the outputs spell them as --help does.
    (["--solve", "BETA", "--alpha", "0.1", "--wavelength", "500", "--angle-unit", "RAD"], "衍射角: 0.5238 弧度"),
    (["--solve", "alpha", "--beta", "90", "--wavelength", "500"], "入射角: -23.5782 度"),
    (["--solve", "alpha", "--beta", "33.1", "--wavelength", "500", "--order", "0"], "入射角: -33.1000 度"),
    (["--solve", "alpha", "--beta", "-0", "--wavelength", "0"], "入射角: 0.0000 度"),
    (["--solve", "beta", "--alpha", "1.5707963267948966", "--wavelength", "0", "--angle-unit", "rad"],
     "衍射角: -1.5708 弧度"),
    (["--solve", "alpha", "--beta", "0", "--wavelength", "2000"], "入射角: nan 度"),
    # Nothing is tested before a wavelength solve: any angles go.
    (["--solve", "wavelength", "--alpha", "-10", "--beta", "100"], "中心波长: 675.9663 nm"),
    (["--solve", "wavelength", "--alpha", "0.1", "--beta", "0.5", "--order", "-1", "--density", "600",
      "--angle-unit", "rad"], "中心波长: -965.4316 nm"),
])
def test_worked_examples(calc, args, text):
    full = ["grating", *args] + ([] if "--density" in args else ["--density", "1200"])
    r = calc(*full)
    assert (r.status, r.out, r.err) == (0, text + "\n", "")
    doc = calc(*full, "--format", "json").json()
    number = text.split(": ")[1].split()[0]
    assert doc["text"] == number
    assert set(doc) == {"solve", "value", "text", "unit", "non_finite"}
    if number == "nan":
        assert doc["value"] is None and doc["non_finite"] == ["value"]
    else:
        assert "%.4f" % doc["value"] == number
    out = calc(*full, "--format", "csv").out
    assert out.endswith("\n") and out.count("\n") == 2
    rows = list(csv.DictReader(io.StringIO(out)))
    assert rows == [{"solve": doc["solve"], "value": rows[0]["value"], "text": number, "unit": doc["unit"]}]
    assert doc["solve"] == args[args.index("--solve") + 1].lower()
    assert number == "nan" or float(rows[0]["value"]) == doc["value"]


def test_english_labels(calc):
    r = calc("grating", "--solve", "beta", "--alpha", "3.1", "--wavelength", "500", "--density", "1200", "--lang", "en")
    assert r.out == "diffraction angle: 33.0876 deg\n"


@pytest.mark.parametrize("args", [
    ["--solve", "alpha", "--beta", "90.00000000000001", "--wavelength", "500"],
    ["--solve", "alpha", "--beta", "-0.0001", "--wavelength", "500"],
    ["--solve", "alpha", "--beta", "33.1", "--wavelength", "-1"],
    ["--solve", "beta", "--alpha", "91", "--wavelength", "500"],
    ["--solve", "beta", "--alpha", "1.5707963267948968", "--wavelength", "500", "--angle-unit", "rad"],
    ["--solve", "beta", "--alpha", "1.5708", "--wavelength", "500", "--angle-unit", "rad"],
    # 33.1 read as radians is far beyond pi/2.
    ["--solve", "alpha", "--beta", "33.1", "--wavelength", "500", "--angle-unit", "rad"],
])
def test_range_refusals(calc, args):
    for fmt in ("text", "json", "csv"):
        r = calc("grating", *args, "--density", "1200", "--format", fmt)
        assert (r.status, r.out, r.err) == (1, "", "sorvane-calc: " + RANGE_MESSAGE + "\n")
    r = calc("grating", *args, "--density", "1200", "--lang", "en")
    assert (r.status, r.out, r.err) == (1, "", "sorvane-calc: " + RANGE_MESSAGE_EN + "\n")


@pytest.mark.parametrize("args, message", [
    (["--beta", "33.1", "--wavelength", "500", "--density", "1200"], "缺少 --solve; 请给出 --solve alpha|beta|wavelength"),
    (["--solve", "gamma"], '--solve: "gamma" 不是有效的求解目标; 可用 alpha、beta 或 wavelength'),
    (["--solve", "gamma", "--lang", "en"], '--solve: "gamma" is not a quantity to solve for; use alpha, beta or wavelength'),
    (["--solve", "alpha", "--beta", "33.1", "--density", "1200"], "--solve alpha 还需要 --wavelength"),
    (["--solve", "wavelength", "--alpha", "3.1", "--density", "1200"], "--solve wavelength 还需要 --beta"),
    (["--solve", "beta", "--alpha", "3.1", "--wavelength", "500"], "--solve beta 还需要 --density"),
    (["--solve", "beta", "--alpha", "3.1", "--wavelength", "500", "--lang", "en"], "--solve beta needs --density"),
    (["--solve", "alpha", "--alpha", "3", "--beta", "33.1", "--wavelength", "500", "--density", "1200"],
     "--alpha: --solve alpha 会算出它; 请去掉它"),
    (["--solve", "alpha", "--alpha", "3", "--beta", "33.1", "--wavelength", "500", "--density", "1200", "--lang", "en"],
     "--alpha: --solve alpha computes it; leave it out"),
    (["--solve", "alpha", "--beta", "33.1x", "--wavelength", "500", "--density", "1200"],
     '--beta: "33.1x" 不是一个数'),
    (["--solve", "alpha", "--beta", "33.1", "--wavelength", "500", "--density", "1200", "--order", "1.9"],
     '--order: "1.9" 不是 -2147483648 到 2147483647 之间的整数'),
    (["--solve", "alpha", "--beta", "33.1", "--wavelength", "500", "--density", "1200", "--angle-unit", "deg."],
     '--angle-unit: "deg." 不是有效的角度单位; 可用 deg 或 rad'),
])
def test_bad_usage(calc, args, message):
    refused_usage(calc("grating", *args), message)
