"""coverage() and pixel_table(): the detector's rows as NumPy arrays, and their summary."""
import math

import numpy as np
import pytest

import sorvane

RAMAN = dict(model="Vorsa-300", ccd="Tavric 2000", center=560)
COLUMNS = ["pixel", "offset", "x_mm", "wavelength_nm", "wavenumber_cm1", "shift_cm1", "bandwidth_nm",
           "bandwidth_cm1"]


def test_raman_table_ends_are_the_coverage():
    r = sorvane.spectrometer(**RAMAN)
    c = r.coverage(laser=532)
    t = sorvane.pixel_table(**RAMAN, laser=532)
    assert list(t) == COLUMNS
    assert len(t["pixel"]) == 2000
    first, last = 0, -1
    assert t["wavelength_nm"][first] == c.start_wavelength == r.start_wavelength
    assert t["wavelength_nm"][last] == c.end_wavelength == r.end_wavelength
    assert t["wavenumber_cm1"][first] == c.start_wavenumber and t["wavenumber_cm1"][last] == c.end_wavenumber
    assert t["shift_cm1"][first] == c.start_shift and t["shift_cm1"][last] == c.end_shift
    centre = int(np.flatnonzero(t["offset"] == 0)[0])
    assert t["wavelength_nm"][centre] == c.center_wavelength
    assert t["bandwidth_nm"][centre] == c.center_bandwidth and t["bandwidth_cm1"][centre] == c.center_bandwidth_cm1
    assert c.pixel_bandpass == 2 * c.center_bandwidth
    assert c.laser_in_window == (min(c.start_wavelength, c.end_wavelength) <= 532 <= max(c.start_wavelength,
                                                                                         c.end_wavelength))
    assert c.laser == 532 and c.limited_by in ("slit", "pixels")
    # The method gives the same table as the function.
    m = r.pixel_table(532)
    assert list(m) == COLUMNS and all(np.array_equal(m[k], t[k]) for k in COLUMNS)


def wavelength_and_bandwidth(r, focal, pixel_size, j):
    """x, λ and b of the pixel at offset j for order 1 and 1200 lines/mm, worked out here."""
    f, p, k = focal, pixel_size, (1 * 0.000001) * 1200
    x = (p * j) * 0.001
    lam = (math.sin(math.atan(x / f) + r.beta) + math.sin(r.alpha)) / k
    b = ((p * 0.001) * math.cos(math.atan(x / f) + r.beta)) * f / ((f * f + x * x) * k)
    return x, lam, b


def test_raman_worked_example_against_the_formulas():
    # Vorsa-300, Tavric 2000, centre 560 nm, laser 532 nm.
    r = sorvane.spectrometer(**RAMAN)
    t = r.pixel_table(laser=532)
    for i in (0, 999, 1999):
        j = i - 999
        x, lam, b = wavelength_and_bandwidth(r, 320.0, 15.0, j)
        assert (t["pixel"][i], t["offset"][i], t["x_mm"][i]) == (i + 1, j, x)
        assert t["wavelength_nm"][i] == pytest.approx(lam, rel=1e-15)
        assert t["wavenumber_cm1"][i] == pytest.approx(10000000 / lam, rel=1e-15)
        assert t["shift_cm1"][i] == pytest.approx(10000000 / 532 - 10000000 / lam, rel=1e-12)
        assert t["bandwidth_nm"][i] == pytest.approx(b, rel=1e-15)
        assert t["bandwidth_cm1"][i] == pytest.approx((10000000 * b) / (lam * lam), rel=1e-15)


def test_columns_types_and_layout():
    t = sorvane.pixel_table()
    assert "shift_cm1" not in t
    assert {k: v.dtype for k, v in t.items()} == {
        "pixel": np.int64, "offset": np.int64, "x_mm": np.float64, "wavelength_nm": np.float64,
        "wavenumber_cm1": np.float64, "bandwidth_nm": np.float64, "bandwidth_cm1": np.float64}
    assert all(v.ndim == 1 and v.flags.c_contiguous and v.flags.writeable for v in t.values())


@pytest.mark.parametrize("pixels, rows", [(0, 0), (1, 0), (2, 2), (3, 2), (2001, 2000), (300001, 300000)])
def test_row_count_and_offsets(pixels, rows):
    # 300000 rows cross several of the blocks the table is filled in.
    t = sorvane.pixel_table(pixels=pixels, laser=532)
    h = pixels // 2
    assert all(len(v) == rows for v in t.values())
    assert np.array_equal(t["pixel"], np.arange(1, rows + 1))
    assert np.array_equal(t["offset"], np.arange(1 - h, h + 1) if rows else np.arange(0))
    if rows:
        r = sorvane.spectrometer(pixels=pixels)
        assert (t["wavelength_nm"][0], t["wavelength_nm"][-1]) == (r.start_wavelength, r.end_wavelength)
        # Rows either side of where one block of the fill ends and the next begins.
        for i in {0, rows - 1} | ({65535, 65536, 131071, 131072} if rows > 131072 else set()):
            j = int(t["offset"][i])
            x, lam, b = wavelength_and_bandwidth(r, 200.0, 15.0, j)
            assert (t["x_mm"][i], t["wavelength_nm"][i], t["bandwidth_nm"][i]) == pytest.approx((x, lam, b), rel=1e-15)


def test_empty_table_leaves_the_row_figures_none():
    c = sorvane.spectrometer(pixels=1).coverage(laser=532)
    d = c.to_dict()
    assert d["laser"] == 532 and d["slit_bandpass"] == sorvane.spectrometer().fwhm_bandwidth
    assert [k for k, v in d.items() if v is not None] == ["laser", "slit_bandpass"]


def test_orders_of_overlap():
    first = sorvane.spectrometer().coverage()
    assert first.lower_order is None and first.laser is None and first.start_shift is None
    up = first.higher_order
    assert list(up) == ["order", "from", "to", "longpass_clears", "longpass_min", "longpass_max"]
    assert up["order"] == 2 and up["from"] == first.start_wavelength * 1 / 2 and up["to"] == first.end_wavelength / 2
    assert up["longpass_clears"] and (up["longpass_min"], up["longpass_max"]) == (up["to"], first.start_wavelength)

    second = sorvane.spectrometer(order=2, center=300).coverage()
    assert second.higher_order["order"] == 3 and second.lower_order["order"] == 1
    assert list(second.lower_order) == ["order", "from", "to"]
    assert second.lower_order["from"] == (second.start_wavelength * 2) / 1

    # A window wider than an octave cannot be cleared by a long-pass filter.
    wide = sorvane.spectrometer(order=1, density=150, center=800).coverage()
    assert wide.higher_order["longpass_clears"] is False
    assert wide.higher_order["longpass_min"] is None and wide.higher_order["longpass_max"] is None

    for order in (0, -1):
        none = sorvane.spectrometer(order=order).coverage()
        assert none.higher_order is None and none.lower_order is None
        assert none.resolution is None and none.limited_by is None and none.resolving_power is None


def test_resolution_limit():
    slit = sorvane.spectrometer(slit=50).coverage()
    assert slit.limited_by == "slit" and slit.resolution == slit.slit_bandpass
    pixels = sorvane.spectrometer(slit=5).coverage()
    assert pixels.limited_by == "pixels" and pixels.resolution == pixels.pixel_bandpass
    assert pixels.resolving_power == pixels.center_wavelength / pixels.resolution


def test_dataframe_when_pandas_is_installed():
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame(sorvane.pixel_table(**RAMAN, laser=532))
    assert list(frame.columns) == COLUMNS and len(frame) == 2000
    assert frame["pixel"].dtype == np.int64


def test_coverage_repr_shows_the_main_figures():
    text = repr(sorvane.spectrometer().coverage(532))
    assert text.startswith("sorvane.Coverage(start_wavelength=")
    shown = ["start_wavelength", "end_wavelength", "laser", "start_shift", "end_shift", "center_wavelength",
             "resolution", "limited_by"]
    assert [part.split("=")[0] for part in text[len("sorvane.Coverage("):-1].split(", ")] == shown
