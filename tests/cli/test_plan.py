"""sorvane-calc plan as a shell script meets it: its formats, its usage errors and refusals."""

import csv
import io

import pytest

from conftest import refused_usage

HEADER = ("window,center_wavelength_nm,alpha_deg,beta_deg,start_wavelength_nm,end_wavelength_nm,"
          "start_shift_cm1,end_shift_cm1,overlap_pixels_previous,overlap_pixels_next,overlap_nm")
NO_SHIFTS = HEADER.replace("start_shift_cm1,end_shift_cm1,", "")


def test_csv_header_and_rows(calc):
    r = calc("plan", "--model", "Vorsa-750", "--from", "200", "--to", "3500", "--unit", "cm-1", "--laser", "532",
             "--format", "csv")
    assert r.status == 0 and r.err == ""
    lines = r.out.splitlines()
    assert lines[0] == HEADER
    rows = list(csv.DictReader(io.StringIO(r.out)))
    assert [row["window"] for row in rows] == [str(i) for i in range(1, len(rows) + 1)]
    assert len(rows) > 1
    # No neighbour: an empty cell.
    assert rows[0]["overlap_pixels_previous"] == rows[0]["overlap_nm"] == "" and rows[-1]["overlap_pixels_next"] == ""
    for before, after in zip(rows, rows[1:]):
        assert float(before["overlap_pixels_next"]) >= 20 and float(after["overlap_pixels_previous"]) >= 20
        assert float(after["start_wavelength_nm"]) < float(before["end_wavelength_nm"])
    assert float(rows[0]["start_shift_cm1"]) <= 200 and float(rows[-1]["end_shift_cm1"]) >= 3500


def test_without_a_laser_there_are_no_shift_columns(calc):
    r = calc("plan", "--from", "500", "--to", "550", "--format", "csv")
    assert r.status == 0
    assert r.out.splitlines()[0] == NO_SHIFTS and len(r.out.splitlines()) == 2


def test_json_keys(calc):
    j = calc("plan", "--from", "500", "--to", "900", "--edge", "520", "--format", "json").json()
    assert set(j) == {"target", "one_window", "windows", "non_finite"}
    assert j["target"] == {"from_nm": 520, "to_nm": 900, "from_shift": None, "to_shift": None, "laser": None,
                           "edge_nm": 520, "non_finite": []}
    assert j["one_window"] is False
    assert set(j["windows"][0]) == {
        "center_wavelength", "alpha_deg", "beta_deg", "start_wavelength", "end_wavelength", "start_shift",
        "end_shift", "overlap_pixels_previous", "overlap_pixels_next", "overlap_nm", "margin_low_pixels",
        "margin_high_pixels", "non_finite"}


@pytest.mark.parametrize("lang, words", [("zh", "一个窗口即可覆盖整个范围"), ("en", "one window covers the whole range")])
def test_text_in_both_languages(calc, lang, words):
    r = calc("plan", "--from", "500", "--to", "550", "--lang", lang)
    assert r.status == 0 and words in r.out
    # The setting as the page's box shows it, ready to be typed in.
    assert ("中心波长 525.280031359899 nm" if lang == "zh" else "centre wavelength 525.280031359899 nm") in r.out


@pytest.mark.parametrize(
    "args, zh, en",
    [
        (["--to", "550"], "缺少 --from; 请给出 --from X", "--from is required; give --from X"),
        (["--from", "500", "--to", "55O"], '--to: "55O" 不是一个数', '--to: "55O" is not a number'),
        (["--from", "500", "--to", "550", "--unit", "ev"], '--unit: "ev" 不是有效的范围单位; 可用 nm 或 cm-1',
         '--unit: "ev" is not a unit of the range; use nm or cm-1'),
        (["--from", "200", "--to", "300", "--unit", "cm-1"], "--unit cm-1 还需要 --laser", "--unit cm-1 needs --laser"),
        (["--from", "500", "--to", "550", "--overlap", "x"], '--overlap: "x" 不是一个数', '--overlap: "x" is not a number'),
    ],
)
def test_bad_usage_names_the_option(calc, args, zh, en):
    refused_usage(calc("plan", *args), zh)
    refused_usage(calc("plan", *args, "--lang", "en"), en)


def test_center_is_not_an_option_of_plan(calc):
    r = calc("plan", "--from", "500", "--to", "550", "--center", "500")
    assert r.status == 2 and r.out == "" and "--center" in r.err


@pytest.mark.parametrize(
    "args, zh, en",
    [
        (["--from", "600", "--to", "500"], "范围 600 至 500 nm 为空", "the range from 600 to 500 nm is empty"),
        (["--from", "500", "--to", "3000"], "范围终点 3000 nm 超出", "the range's high end 3000 nm is beyond"),
        (["--from", "500", "--to", "550", "--overlap", "2000"], "重叠 2000 像素", "the overlap 2000 pixels"),
        (["--from", "500", "--to", "550", "--pixels", "1"], "像素数 1", "the pixel count 1"),
        (["--from", "100", "--to", "30000", "--unit", "cm-1", "--laser", "532"], "范围终点 30000 cm-1",
         "the range's high end 30000 cm-1"),
    ],
)
def test_refusals_exit_1_with_the_message(calc, args, zh, en):
    for lang, words in (("zh", zh), ("en", en)):
        r = calc("plan", *args, "--lang", lang)
        assert r.status == 1 and r.out == ""
        assert r.err.startswith("sorvane-calc: " + words), r.err
