"""Results as values: pickle (every protocol), copy, deepcopy, == and hash by value, repr."""
import copy
import math
import multiprocessing
import pickle

import pytest

import sorvane

# Results unlike each other in what they hold: NaN and infinite figures, no rows, both orders
# of overlap, a laser line on the detector, the custom row's typed angles.
RESULTS = [
    ("start-up", lambda: sorvane.spectrometer()),
    ("raman", lambda: sorvane.spectrometer("Vorsa-300", center=560)),
    ("custom, radians", lambda: sorvane.spectrometer("custom", alpha=0.1, beta=0.5, angle_unit="rad")),
    ("NaN centre", lambda: sorvane.spectrometer(center=math.nan)),
    ("focal 0", lambda: sorvane.spectrometer(focal=0)),
    ("no rows", lambda: sorvane.spectrometer(pixels=1)),
    ("order 3", lambda: sorvane.spectrometer(order=3, center=300)),
]
COVERAGES = [
    ("no laser", lambda: sorvane.spectrometer().coverage()),
    ("raman", lambda: sorvane.spectrometer("Vorsa-300", center=560).coverage(532)),
    ("NaN laser", lambda: sorvane.spectrometer().coverage(math.nan)),
    ("order 3", lambda: sorvane.spectrometer(order=3, center=300).coverage(250)),
    ("no rows", lambda: sorvane.spectrometer(pixels=0).coverage(532)),
]
VALUES = RESULTS + COVERAGES


def same(a, b):
    """Field by field, NaN equal to NaN: what == promises."""
    da, db = a.to_dict(), b.to_dict()
    return da.keys() == db.keys() and all(
        (isinstance(x, float) and isinstance(y, float) and math.isnan(x) and math.isnan(y)) or x == y
        for x, y in zip(da.values(), db.values()))


def round_trips(value):
    yield "copy", copy.copy(value)
    yield "deepcopy", copy.deepcopy(value)
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        yield "pickle %d" % protocol, pickle.loads(pickle.dumps(value, protocol))


@pytest.mark.parametrize("name, make", VALUES, ids=[n for n, _ in VALUES])
def test_a_value_survives_copy_and_pickle_equal_to_itself(name, make):
    value = make()
    assert value == make() and not value != make() and hash(value) == hash(make()), name
    for how, again in round_trips(value):
        assert type(again) is type(value) and again is not value, how
        assert again == value and hash(again) == hash(value) and same(again, value), how
        if isinstance(value, sorvane.SpectrometerResult):
            # The input travels too: what is computed from it afterwards is the same.
            assert again.coverage(532) == value.coverage(532), how
            a, b = again.pixel_table(laser=532), value.pixel_table(laser=532)
            assert all(a[k].tobytes() == b[k].tobytes() for k in b), how


def test_different_values_are_unequal():
    values = [make() for _, make in VALUES]
    for i, a in enumerate(values):
        for j, b in enumerate(values):
            assert (a == b) == (i == j), (VALUES[i][0], VALUES[j][0])
    assert len(set(values)) == len(values)
    # Not a field of the report, but part of the calculation: the pixel table differs.
    assert sorvane.spectrometer(pixels=2000) != sorvane.spectrometer(pixels=2001)
    # The same double: 0.0 and -0.0 differ, as the CSV and JSON keep them apart.
    assert sorvane.spectrometer("custom", alpha=0.0) != sorvane.spectrometer("custom", alpha=-0.0)
    assert sorvane.spectrometer() != sorvane.spectrometer().coverage()
    assert sorvane.spectrometer() != 0 and sorvane.spectrometer() != "x"


@pytest.mark.parametrize("state", [None, (), (1,), (2, ()), (1, ()), (1, "x"), (0, (1, 2)), (1, None), (10 ** 30, ())])
@pytest.mark.parametrize("cls", [sorvane.SpectrometerResult, sorvane.Coverage, sorvane.Calibration])
def test_a_foreign_state_is_refused_not_read(cls, state):
    with pytest.raises((ValueError, TypeError), match="not a pickled|incompatible"):
        cls.__new__(cls).__setstate__(state)


def _work(center):
    r = sorvane.spectrometer("Vorsa-300", center=center)
    return r, r.coverage(532)


def test_a_process_pool_returns_results():
    with multiprocessing.get_context("spawn").Pool(2) as pool:
        got = pool.map(_work, [540, 560, 580])
    assert got == [_work(c) for c in (540, 560, 580)]


def test_repr_shows_the_main_figures():
    r = sorvane.spectrometer("Vorsa-300", center=560)
    assert repr(r) == (
        "sorvane.SpectrometerResult(alpha_deg=%r, beta_deg=%r, linear_dispersion=%r, pixel_bandwidth=%r, "
        "fwhm_bandwidth=%r, start_wavelength=%r, end_wavelength=%r, spectral_range=%r)"
        % (r.alpha_deg, r.beta_deg, r.linear_dispersion, r.pixel_bandwidth, r.fwhm_bandwidth, r.start_wavelength,
           r.end_wavelength, r.spectral_range))
    c = r.coverage(532)
    assert repr(c) == (
        "sorvane.Coverage(start_wavelength=%r, end_wavelength=%r, laser=532.0, start_shift=%r, end_shift=%r, "
        "center_wavelength=%r, resolution=%r, limited_by='slit')"
        % (c.start_wavelength, c.end_wavelength, c.start_shift, c.end_shift, c.center_wavelength, c.resolution))
    assert repr(sorvane.spectrometer(pixels=0).coverage()).startswith(
        "sorvane.Coverage(start_wavelength=None, end_wavelength=None, laser=None")
    assert "nan" in repr(sorvane.spectrometer(focal=math.nan))
