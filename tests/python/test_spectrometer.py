"""spectrometer(): the window's first page, its presets and its report."""
import math

import pytest

import sorvane
from conftest import report_numbers

START_UP_REPORT = (
    "中心位置处线色散: 3.4907 nm/mm \r\n"
    "中心位置(平均)像素带宽: 0.0524 nm \r\n"
    "中心位置处单色光带宽(FWHM): 0.1745 nm \r\n"
    "起始波长(理论): 446.5660 nm,终止波长(理论): 550.9398 nm \r\n"
    "摄谱范围(理论): 104.3738 nm"
)


def test_start_up_case_is_the_windows():
    r = sorvane.spectrometer()
    assert r.report == START_UP_REPORT
    assert report_numbers(r.report) == ["3.4907", "0.0524", "0.1745", "446.5660", "550.9398", "104.3738"]
    assert (round(r.alpha_deg, 4), round(r.beta_deg, 4)) == (3.0944, 33.0944)
    assert r.alpha_deg == r.alpha * 180 / math.pi and r.beta_deg == r.beta * 180 / math.pi
    assert r.spectral_range == r.end_wavelength - r.start_wavelength
    # The attributes are the figures the report prints.
    figures = [r.linear_dispersion, r.pixel_bandwidth, r.fwhm_bandwidth, r.start_wavelength, r.end_wavelength,
               r.spectral_range]
    assert ["%.4f" % v for v in figures] == report_numbers(r.report)


# Report figures the window shows for other inputs, with the keywords that type them.
REPORT_CASES = [
    ("Vorsa-300", {}, ["2.2338", "0.0335", "0.1117", "466.0944", "533.0003", "66.9059"]),
    ("custom", {}, ["0.6981", "0.0105", "0.0349", "489.6397", "510.5698", "20.9300"]),
    ("自定义", {}, ["0.6981", "0.0105", "0.0349", "489.6397", "510.5698", "20.9300"]),
    ("Vorsa-200", {"order": -1}, ["-4.1606", "-0.0624", "-0.2080", "562.0465", "437.6399", "-124.4065"]),
    ("Vorsa-200", {"pixels": 0}, ["3.4907", "0.0524", "0.1745", "500.0524", "500.0000", "-0.0524"]),
    ("Vorsa-200", {"pixels": 1}, ["3.4907", "0.0524", "0.1745", "500.0524", "500.0000", "-0.0524"]),
    ("Vorsa-200", {"focal": 0}, ["inf", "inf", "inf", "-653.1600", "743.1275", "1396.2875"]),
    ("Vorsa-200", {"order": 0}, ["inf", "inf", "inf", "-inf", "inf", "inf"]),
    ("Vorsa-200", {"density": 2400, "center": 1000}, ["nan"] * 6),
]


@pytest.mark.parametrize("model, typed, figures", REPORT_CASES)
def test_report_figures(model, typed, figures):
    assert report_numbers(sorvane.spectrometer(model, **typed).report) == figures


def test_preset_angles_are_derived_and_custom_angles_typed():
    r = sorvane.spectrometer("Vorsa-500")
    assert (round(r.alpha_deg, 4), round(r.beta_deg, 4)) == (6.3926, 29.2526)
    # Typed angles change nothing on a preset model, the centre wavelength nothing on the custom row.
    assert sorvane.spectrometer("Vorsa-500", alpha=1, beta=2).report == r.report
    custom = sorvane.spectrometer("custom")
    assert sorvane.spectrometer("custom", center=800).report == custom.report
    # The custom row's angles in radians reach the result as given.
    rad = sorvane.spectrometer("custom", alpha=0.05, beta=0.6, angle_unit="RAD")
    assert (rad.alpha, rad.beta) == (0.05, 0.6)
    assert sorvane.spectrometer("custom", alpha=3.1, beta=33.1).report == custom.report


def test_lists_and_preset_dicts():
    assert sorvane.models() == ["Vorsa-200", "Vorsa-300", "Vorsa-500", "Vorsa-750", "自定义"]
    assert sorvane.ccds() == ["Tavric 2000", "Mernel 1024"]
    assert sorvane.model("Vorsa-300") == {"density": 1200, "order": 1, "center": 500, "focal": 320, "slit": 50}
    assert sorvane.model("custom") == sorvane.model("自定义") == {
        "density": 1200, "alpha": 3.1, "beta": 33.1, "order": 1, "center": 500, "focal": 1000, "slit": 50}
    assert sorvane.ccd("Mernel 1024") == {"pixel_size": 24, "pixels": 1024}
    assert type(sorvane.model("Vorsa-200")["order"]) is int and type(sorvane.ccd("Tavric 2000")["pixels"]) is int


@pytest.mark.parametrize("model", sorvane.models())
@pytest.mark.parametrize("ccd", sorvane.ccds())
def test_preset_values_typed_back_give_the_same_result(model, ccd):
    # Each dict key is the keyword that types that value: a wrong mapping changes the result.
    loaded = sorvane.spectrometer(model, ccd)
    typed = sorvane.spectrometer(model, ccd, **sorvane.model(model), **sorvane.ccd(ccd))
    assert typed.to_dict() == loaded.to_dict()


@pytest.mark.parametrize("keyword, value, changes", [
    ("density", 600, "linear_dispersion"),
    ("order", 2, "linear_dispersion"),
    ("center", 600, "start_wavelength"),
    ("focal", 400, "linear_dispersion"),
    ("pixel_size", 30, "pixel_bandwidth"),
    ("pixels", 1000, "start_wavelength"),
    ("slit", 10, "fwhm_bandwidth"),
])
def test_each_keyword_reaches_the_calculation(keyword, value, changes):
    base = sorvane.spectrometer()
    assert getattr(sorvane.spectrometer(**{keyword: value}), changes) != getattr(base, changes)


def test_non_finite_values_flow_through():
    nan, inf = float("nan"), float("inf")
    r = sorvane.spectrometer(focal=nan)
    assert math.isnan(r.linear_dispersion) and math.isnan(r.start_wavelength)
    assert report_numbers(r.report) == ["nan"] * 6
    assert math.isinf(sorvane.spectrometer(slit=inf).fwhm_bandwidth)
    assert math.isnan(sorvane.spectrometer("custom", alpha=nan).alpha)
    c = sorvane.spectrometer(density=-inf).coverage(laser=nan)
    assert c.laser_in_window is False and math.isnan(c.start_shift)


def test_result_dict_and_repr():
    r = sorvane.spectrometer()
    d = r.to_dict()
    assert list(d) == ["alpha", "beta", "alpha_deg", "beta_deg", "linear_dispersion", "pixel_bandwidth",
                       "fwhm_bandwidth", "start_wavelength", "end_wavelength", "spectral_range", "report"]
    assert all(getattr(r, k) == v for k, v in d.items())
    assert repr(r).startswith("sorvane.SpectrometerResult(alpha_deg=")
    with pytest.raises(AttributeError):
        r.alpha = 0
