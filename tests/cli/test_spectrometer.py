"""sorvane-calc spectrometer: the window's report and the coverage summary, in three formats."""

import csv
import io
import math

import pytest

from conftest import refused_usage

STARTUP_REPORT = (
    "中心位置处线色散: 3.4907 nm/mm \n"
    "中心位置(平均)像素带宽: 0.0524 nm \n"
    "中心位置处单色光带宽(FWHM): 0.1745 nm \n"
    "起始波长(理论): 446.5660 nm,终止波长(理论): 550.9398 nm \n"
    "摄谱范围(理论): 104.3738 nm"
)

TOP_KEYS = {"report", "alpha", "beta", "alpha_deg", "beta_deg", "linear_dispersion", "pixel_bandwidth",
            "fwhm_bandwidth", "start_wavelength", "end_wavelength", "spectral_range", "coverage", "non_finite"}
COVERAGE_KEYS = {"start_wavelength", "end_wavelength", "start_wavenumber", "end_wavenumber", "laser", "start_shift",
                 "end_shift", "laser_in_window", "center_wavelength", "center_bandwidth", "center_bandwidth_cm1",
                 "higher_order", "lower_order", "slit_bandpass", "pixel_bandpass", "resolution", "limited_by",
                 "resolving_power", "non_finite"}
HIGHER_KEYS = {"order", "from", "to", "longpass_clears", "longpass_min", "longpass_max", "non_finite"}
LOWER_KEYS = {"order", "from", "to", "non_finite"}
RESULTS = ["linear_dispersion", "pixel_bandwidth", "fwhm_bandwidth", "start_wavelength", "end_wavelength",
           "spectral_range"]


def report_numbers(report):
    """The six numbers of a report, as written."""
    words = report.replace(",", " ").split()
    return [w for w in words if w[0].isdigit() or w[0] == "-" or w in ("inf", "nan")]


STARTUP_SUMMARY = """入射角α: 3.0944 度, 衍射角β: 33.0944 度
起始波数: 22393.1082 cm-1, 终止波数: 18150.8043 cm-1
中心像素(偏移 0): 500.0000 nm, 带宽 0.0524 nm, 2.0944 cm-1
2 级光落在探测器上的波长: 223.2830 - 275.4699 nm
  截止波长在 275.4699 - 446.5660 nm 之间的长波通滤光片可滤除
狭缝限制带宽: 0.1745 nm
像素限制带宽(2 像素): 0.1047 nm
分辨率(估计): 0.1745 nm, 受狭缝限制
分辨本领: 2865
"""

# Order 2 with a laser line: both neighbouring orders, the shifts; the report stays the window's Chinese.
RAMAN_ORDER2_REPORT = (
    "中心位置处线色散: 1.2421 nm/mm \n"
    "中心位置(平均)像素带宽: 0.0186 nm \n"
    "中心位置处单色光带宽(FWHM): 0.0621 nm \n"
    "起始波长(理论): 480.5042 nm,终止波长(理论): 517.6424 nm \n"
    "摄谱范围(理论): 37.1382 nm"
)
RAMAN_ORDER2_SUMMARY_EN = """incidence angle α: 23.4013 deg, diffraction angle β: 53.4013 deg
start wavenumber: 20811.4726 cm-1, end wavenumber: 19318.3555 cm-1
laser wavelength: 532.0000 nm
start Raman shift: -2014.4801 cm-1, end Raman shift: -521.3630 cm-1
laser line on the detector: no
centre pixel (offset 0): 500.0000 nm, bandwidth 0.0186 nm, 0.7453 cm-1
order 3 light on the detector: 320.3361 - 345.0949 nm
  a long-pass filter with its cut-on from 345.0949 to 480.5042 nm clears it
order 1 light on the detector: 961.0084 - 1035.2848 nm
slit-limited bandpass: 0.0621 nm
pixel-limited bandpass (2 pixels): 0.0373 nm
resolution (estimate): 0.0621 nm, limited by the slit
resolving power: 8051
"""


@pytest.mark.parametrize("args, text", [
    ([], STARTUP_REPORT + "\n\n" + STARTUP_SUMMARY),
    (["--laser", "532", "--order", "2", "--lang", "en"], RAMAN_ORDER2_REPORT + "\n\n" + RAMAN_ORDER2_SUMMARY_EN),
    (["--pixels", "1", "--lang", "en"], STARTUP_REPORT.replace("446.5660", "500.0524").replace("550.9398", "500.0000")
     .replace("104.3738", "-0.0524") + "\n\nincidence angle α: 3.0944 deg, diffraction angle β: 33.0944 deg\n"
     "fewer than 2 pixels: no pixel rows\nslit-limited bandpass: 0.1745 nm\n"),
])
def test_text_is_the_window_report_then_the_summary(calc, args, text):
    r = calc("spectrometer", *args)
    assert (r.status, r.err) == (0, "")
    assert r.out == text, args


@pytest.mark.parametrize("args, numbers", [
    ([], ["3.4907", "0.0524", "0.1745", "446.5660", "550.9398", "104.3738"]),
    (["--model", "Vorsa-300"], ["2.2338", "0.0335", "0.1117", "466.0944", "533.0003", "66.9059"]),
    (["--model", "custom"], ["0.6981", "0.0105", "0.0349", "489.6397", "510.5698", "20.9300"]),
    (["--model", "自定义"], ["0.6981", "0.0105", "0.0349", "489.6397", "510.5698", "20.9300"]),
    (["--order", "-1"], ["-4.1606", "-0.0624", "-0.2080", "562.0465", "437.6399", "-124.4065"]),
    (["--pixels", "1"], ["3.4907", "0.0524", "0.1745", "500.0524", "500.0000", "-0.0524"]),
    (["--focal", "0"], ["inf", "inf", "inf", "-653.1600", "743.1275", "1396.2875"]),
    (["--order", "0"], ["inf", "inf", "inf", "-inf", "inf", "inf"]),
    (["--density", "2400", "--center", "1000"], ["nan"] * 6),
])
def test_report_numbers_are_the_windows(calc, args, numbers):
    r = calc("spectrometer", "--format", "json", *args)
    assert r.status == 0
    doc = r.json()
    assert report_numbers(doc["report"]) == numbers
    # The figures behind the report: its "%.4f" of every finite one, null for the rest.
    for key, text in zip(RESULTS, numbers):
        if text in ("inf", "-inf", "nan"):
            assert doc[key] is None and key in doc["non_finite"]
        else:
            assert "%.4f" % doc[key] == text, key


def test_derived_angles(calc):
    doc = calc("spectrometer", "--model", "Vorsa-500", "--format", "json").json()
    assert ("%.4f" % doc["alpha_deg"], "%.4f" % doc["beta_deg"]) == ("6.3926", "29.2526")
    assert doc["alpha"] == pytest.approx(math.radians(doc["alpha_deg"]), rel=1e-15)
    # Typed angles change nothing on a preset row.
    assert calc("spectrometer", "--model", "Vorsa-500", "--alpha", "10", "--format", "json").json() == doc


def test_json_keys(calc):
    doc = calc("spectrometer", "--format", "json", "--order", "2").json()
    assert set(doc) == TOP_KEYS
    assert set(doc["coverage"]) == COVERAGE_KEYS
    assert set(doc["coverage"]["higher_order"]) == HIGHER_KEYS
    assert set(doc["coverage"]["lower_order"]) == LOWER_KEYS
    assert doc["report"] == calc("spectrometer", "--order", "2").out.split("\n\n")[0]


def test_figures_that_do_not_apply_are_null(calc):
    cov = calc("spectrometer", "--format", "json").json()["coverage"]
    assert [cov[k] for k in ("laser", "start_shift", "end_shift", "laser_in_window", "lower_order")] == [None] * 5
    assert cov["non_finite"] == []
    empty = calc("spectrometer", "--format", "json", "--pixels", "0").json()["coverage"]
    assert all(empty[k] is None for k in COVERAGE_KEYS - {"slit_bandpass", "non_finite"})
    assert empty["slit_bandpass"] == pytest.approx(0.17453593205103815, rel=1e-15)
    zero_order = calc("spectrometer", "--format", "json", "--order", "0").json()["coverage"]
    assert zero_order["higher_order"] is None and zero_order["resolution"] is None


def test_raman_coverage(calc):
    """532 nm laser on a Vorsa-300 with the Tavric 2000 centred at 560 nm."""
    doc = calc("spectrometer", "--model", "Vorsa-300", "--ccd", "Tavric 2000", "--center", "560", "--laser", "532",
               "--format", "json").json()
    cov = doc["coverage"]
    assert cov["laser"] == 532
    assert cov["start_wavelength"] == doc["start_wavelength"] and cov["end_wavelength"] == doc["end_wavelength"]
    assert cov["start_shift"] == pytest.approx(1e7 / 532 - 1e7 / doc["start_wavelength"], rel=1e-14)
    assert cov["end_shift"] == pytest.approx(1e7 / 532 - 1e7 / doc["end_wavelength"], rel=1e-14)
    assert ("%.4f" % cov["start_shift"], "%.4f" % cov["end_shift"]) == ("-182.9223", "1909.6822")
    assert cov["laser_in_window"] is True
    assert cov["higher_order"]["longpass_clears"] is True
    assert cov["higher_order"]["longpass_max"] == doc["start_wavelength"]
    assert cov["limited_by"] == "slit" and cov["resolution"] == cov["slit_bandpass"] == doc["fwhm_bandwidth"]
    assert cov["resolving_power"] == cov["center_wavelength"] / cov["resolution"]

    text = calc("spectrometer", "--model", "Vorsa-300", "--center", "560", "--laser", "532", "--lang", "en").out
    lines = text.split("\n\n")[1].splitlines()
    assert "laser wavelength: 532.0000 nm" in lines
    assert "start Raman shift: -182.9223 cm-1, end Raman shift: 1909.6822 cm-1" in lines
    assert "laser line on the detector: yes" in lines
    assert not any(ord(ch) > 0x2E80 for line in lines for ch in line), "Chinese left in the English summary"


def test_a_window_wider_than_an_octave_has_no_longpass_filter(calc):
    up = calc("spectrometer", "--format", "json", "--focal", "20").json()["coverage"]["higher_order"]
    assert (up["longpass_clears"], up["longpass_min"], up["longpass_max"]) == (False, None, None)
    text = calc("spectrometer", "--focal", "20", "--lang", "en").out
    assert "\n  no single long-pass filter clears it\n" in text


def test_a_wide_slit_sets_the_resolution_and_pixels_a_narrow_one(calc):
    wide = calc("spectrometer", "--format", "json", "--slit", "100").json()["coverage"]
    narrow = calc("spectrometer", "--format", "json", "--slit", "10").json()["coverage"]
    assert wide["limited_by"] == "slit" and narrow["limited_by"] == "pixels"
    assert narrow["resolution"] == narrow["pixel_bandpass"] == 2 * narrow["center_bandwidth"]


# Each option reaches its own field: a change whose effect on one figure is exact.
@pytest.mark.parametrize("args, check", [
    (["--slit", "100"], lambda d, base: d["fwhm_bandwidth"] == 2 * base["fwhm_bandwidth"]),
    (["--pixel-size", "30"], lambda d, base: d["pixel_bandwidth"] == 2 * base["pixel_bandwidth"]),
    (["--focal", "400"], lambda d, base: d["linear_dispersion"] == base["linear_dispersion"] / 2),
    (["--pixels", "6"], lambda d, base: d["start_wavelength"] < d["end_wavelength"] < base["end_wavelength"]),
    (["--ccd", "Mernel 1024"], lambda d, base: d["pixel_bandwidth"] == base["pixel_bandwidth"] * 24 / 15),
    (["--center", "600"], lambda d, base: "%.4f" % d["coverage"]["center_wavelength"] == "600.0000"),
    (["--order", "2"], lambda d, base: (d["coverage"]["higher_order"]["order"], d["coverage"]["lower_order"]["order"])
     == (3, 1)),
    (["--density", "600"], lambda d, base: d["alpha"] != base["alpha"]),
    (["--model", "custom", "--alpha", "3.1"], lambda d, base: d["alpha"] == 0.054105206811824215),
    (["--model", "custom", "--alpha", "0.054105206811824215", "--angle-unit", "rad"],
     lambda d, base: d["alpha"] == 0.054105206811824215),
    (["--model", "custom", "--beta", "0.5", "--angle-unit", "rad"], lambda d, base: d["beta"] == 0.5),
    # Negative zero keeps its sign, as in the CSV: JSON's -0 would read back as the integer 0.
    (["--model", "custom", "--alpha", "-0"], lambda d, base: math.copysign(1, d["alpha"]) == -1 == math.copysign(
        1, d["alpha_deg"])),
    (["--focal", "  200\t"], lambda d, base: d == base),
])
def test_each_option_reaches_its_field(calc, args, check):
    base = calc("spectrometer", "--format", "json").json()
    r = calc("spectrometer", "--format", "json", *args)
    assert r.status == 0, r.err
    assert check(r.json(), base)


def test_csv_is_the_json_figures_by_path(calc):
    args = ["--model", "Vorsa-300", "--center", "560", "--laser", "532", "--order", "2"]
    doc = calc("spectrometer", "--format", "json", *args).json()
    rows = list(csv.reader(io.StringIO(calc("spectrometer", "--format", "csv", *args).out)))
    assert len(rows) == 2 and len(rows[0]) == len(rows[1])

    def flat(obj, path=""):
        for key, value in obj.items():
            if key in ("non_finite", "report"):
                continue
            if isinstance(value, dict):
                yield from flat(value, path + key + ".")
            elif value is None and key in ("higher_order", "lower_order"):
                continue
            else:
                yield path + key, value

    figures = dict(flat(doc))
    assert rows[0][:len(RESULTS) + 4] == ["alpha", "beta", "alpha_deg", "beta_deg"] + RESULTS
    for name, cell in zip(*rows):
        want = figures[name]
        if isinstance(want, bool):
            assert cell == ("true" if want else "false")
        elif isinstance(want, str):
            assert cell == want
        elif want is None:
            assert cell == ""
        else:
            assert float(cell) == want, name


def test_csv_spells_non_finite_figures(calc):
    rows = list(csv.DictReader(io.StringIO(calc("spectrometer", "--format", "csv", "--order", "0").out)))
    assert (rows[0]["linear_dispersion"], rows[0]["start_wavelength"], rows[0]["coverage.higher_order.from"]) == \
        ("inf", "-inf", "")


@pytest.mark.parametrize("args, message", [
    (["--focal", "20O"], '--focal: "20O" 不是一个数'),
    (["--focal", "20O", "--lang", "en"], '--focal: "20O" is not a number'),
    (["--density", "12.5kg"], '--density: "12.5kg" 不是一个数'),
    (["--slit", "1d3"], '--slit: "1d3" 不是一个数'),
    (["--center", "5e"], '--center: "5e" 不是一个数'),
    (["--alpha", ""], '--alpha: "" 不是一个数'),
    (["--laser", "532nm"], '--laser: "532nm" 不是一个数'),
    (["--pixel-size", "1 5"], '--pixel-size: "1 5" 不是一个数'),
    (["--order", "1.5"], '--order: "1.5" 不是 -2147483648 到 2147483647 之间的整数'),
    (["--order", "1.5", "--lang", "en"], '--order: "1.5" is not an integer from -2147483648 to 2147483647'),
    (["--pixels", "1.5"], '--pixels: "1.5" 不是 0 到 2147483647 之间的整数'),
    (["--pixels", "2147483648"], '--pixels: "2147483648" 不是 0 到 2147483647 之间的整数'),
    (["--pixels", "1e3"], '--pixels: "1e3" 不是 0 到 2147483647 之间的整数'),
    (["--pixels", "-1"], '--pixels: "-1" 不是 0 到 2147483647 之间的整数'),
    (["--pixels", "-1", "--lang", "en"], '--pixels: "-1" is not an integer from 0 to 2147483647'),
    (["--model", "Vorsa-900"], '--model: "Vorsa-900" 不是光谱仪型号; 型号有 Vorsa-200、Vorsa-300、Vorsa-500、Vorsa-750、'
                               '自定义 (custom 即 自定义)'),
    (["--model", "Vorsa-900", "--lang", "en"], '--model: "Vorsa-900" is not a spectrometer model; the models are '
                                               'Vorsa-200, Vorsa-300, Vorsa-500, Vorsa-750, 自定义 (custom for 自定义)'),
    (["--ccd", "Tavric"], '--ccd: "Tavric" 不是 CCD; CCD 有 Tavric 2000、Mernel 1024'),
    (["--ccd", "Tavric", "--lang", "en"], '--ccd: "Tavric" is not a CCD; the CCDs are Tavric 2000, Mernel 1024'),
    (["--angle-unit", "grad"], '--angle-unit: "grad" 不是有效的角度单位; 可用 deg 或 rad'),
    (["--format", "xml"], '--format: "xml" 不是有效的格式; 可用 text、csv 或 json'),
    (["--lang", "fr"], '--lang: "fr" 不是有效的语言; 可用 zh 或 en'),
    (["--lang", "en", "--lang", "fr"], '--lang: "fr" is not a language; use zh or en'),
    (["--bogus"], 'spectrometer 没有选项 "--bogus"'),
])
def test_bad_usage(calc, args, message):
    refused_usage(calc("spectrometer", *args), message)
