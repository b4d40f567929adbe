"""What the module refuses, with which exception and message, and that nothing else breaks."""
import math
import os

import pytest

import sorvane

RANGE_MESSAGE = "中心波长为大于等于0的自然数,入射角,衍射角的范围为[0,90],弧度下[0,pi/2]"
LASER_MESSAGE = "原始值的波长要大于激光波长"

REFUSALS = [
    # (call, exception, the whole message or a part of it)
    (lambda: sorvane.spectrometer(model="Vorsa-100"), ValueError,
     "unknown model 'Vorsa-100'; use 'Vorsa-200', 'Vorsa-300', 'Vorsa-500', 'Vorsa-750', '自定义' (or 'custom')"),
    (lambda: sorvane.spectrometer(ccd="tavric 2000"), ValueError,
     "unknown ccd 'tavric 2000'; use 'Tavric 2000', 'Mernel 1024'"),
    (lambda: sorvane.model("Custom"), ValueError, "unknown model 'Custom'"),
    (lambda: sorvane.ccd(""), ValueError, "unknown ccd ''"),
    (lambda: sorvane.spectrometer(angle_unit="grad"), ValueError, "unknown angle_unit 'grad'; use 'deg', 'rad'"),
    (lambda: sorvane.spectrometer(pixels=-1), ValueError, "pixels must be an integer from 0 to 2147483647, not -1"),
    (lambda: sorvane.pixel_table(pixels=-2000), ValueError, "pixels must be an integer from 0 to 2147483647"),
    (lambda: sorvane.spectrometer(pixels=2 ** 31), ValueError, "not 2147483648"),
    (lambda: sorvane.spectrometer(pixels=10 ** 40), ValueError, "pixels must be an integer"),
    (lambda: sorvane.spectrometer(order=-2 ** 31 - 1), ValueError,
     "order must be an integer from -2147483648 to 2147483647, not -2147483649"),
    (lambda: sorvane.spectrometer(pixels=1.0), TypeError, "incompatible function arguments"),
    (lambda: sorvane.spectrometer(order=1.5), TypeError, ""),
    (lambda: sorvane.spectrometer(focal="200"), TypeError, ""),
    (lambda: sorvane.spectrometer(focal=[200]), TypeError, ""),
    (lambda: sorvane.spectrometer(model=None), TypeError, ""),
    (lambda: sorvane.spectrometer(focl=200), TypeError, ""),
    (lambda: sorvane.spectrometer("Vorsa-200", "Tavric 2000", 1200), TypeError, ""),
    (lambda: sorvane.spectrometer().coverage(laser="532"), TypeError, ""),
    (lambda: sorvane.pixel_table(laser="532"), TypeError, ""),
    (lambda: sorvane.solve_grating("beta", alpha=91, wavelength=500), ValueError, RANGE_MESSAGE),
    (lambda: sorvane.solve_grating("alpha", beta=-0.0001, wavelength=500), ValueError, RANGE_MESSAGE),
    (lambda: sorvane.solve_grating("beta", alpha=1.5708, wavelength=500, angle_unit="rad"), ValueError,
     RANGE_MESSAGE),
    (lambda: sorvane.solve_grating("beta", alpha=3.1, wavelength=-1), ValueError, RANGE_MESSAGE),
    (lambda: sorvane.solve_grating("beta", alpha=math.inf, wavelength=500), ValueError, RANGE_MESSAGE),
    (lambda: sorvane.solve_grating("beta", wavelength=500), TypeError,
     "solve_grating(solve='beta') needs alpha as a number, not None"),
    (lambda: sorvane.solve_grating("wavelength", alpha=3.1), TypeError, "needs beta"),
    (lambda: sorvane.solve_grating("alpha", beta=33.1), TypeError, "needs wavelength"),
    (lambda: sorvane.solve_grating("beta", alpha=3.1, wavelength=500, order=None), TypeError, ""),
    (lambda: sorvane.solve_grating("beta", alpha=3.1, wavelength=500, density=None), TypeError, ""),
    (lambda: sorvane.solve_grating("theta"), ValueError, "unknown solve 'theta'; use 'alpha', 'beta', 'wavelength'"),
    (lambda: sorvane.solve_grating("beta", alpha=3.1, wavelength=500, angle_unit="°"), ValueError,
     "unknown angle_unit '°'"),
    (lambda: sorvane.convert(500, "nm", "cm-1", laser=532), ValueError, LASER_MESSAGE),
    (lambda: sorvane.convert(532, "nm", "cm-1", laser=532), ValueError, LASER_MESSAGE),
    (lambda: sorvane.convert(500, "nm", "cm-1", laser=math.inf), ValueError, LASER_MESSAGE),
    (lambda: sorvane.convert(500, "mm"), ValueError, "unknown from_ 'mm'; use 'nm', 'cm-1', 'ev'"),
    (lambda: sorvane.convert(500, to="cm"), ValueError, "unknown to 'cm'"),
    (lambda: sorvane.convert(None), TypeError, ""),
    (lambda: sorvane.convert("500"), TypeError, ""),
    (lambda: sorvane.convert(500, "nm", "cm-1", 532), TypeError, ""),  # laser is keyword-only
]


@pytest.mark.parametrize("call, error, message", REFUSALS)
def test_refusals(call, error, message):
    with pytest.raises(error) as caught:
        call()
    assert type(caught.value) is error
    if error is ValueError and message in (RANGE_MESSAGE, LASER_MESSAGE):
        assert str(caught.value) == message  # exactly the window's text
    else:
        assert message in str(caught.value)


def available_bytes():
    with open("/proc/meminfo") as f:
        return next(int(line.split()[1]) * 1024 for line in f if line.startswith("MemAvailable:"))


def test_a_table_too_large_for_memory_is_refused_before_allocating():
    needs = 2147483646 * 8 * 8
    if available_bytes() > needs:
        pytest.skip("this machine could hold the largest table")
    with pytest.raises(MemoryError, match="a pixel table of 2147483646 rows needs 137.4 GB"):
        sorvane.pixel_table(pixels=2147483647, laser=532)
    # The calculation and its summary hold no rows, so they work at any pixel count.
    r = sorvane.spectrometer(pixels=2147483647)
    assert r.coverage(532).center_wavelength == 500
    with pytest.raises(MemoryError):
        r.pixel_table()


ODD_VALUES = [0, -0.0, 1, -1, 2, 1e308, -1e308, 5e-324, math.inf, -math.inf, math.nan, 2 ** 31 - 1, -2 ** 31,
              2 ** 31, 2 ** 63, -2 ** 70, True, None, "", "1", b"1", [], object(), 1 + 2j]
SPECTROMETER_KEYWORDS = ["density", "alpha", "beta", "order", "center", "focal", "pixel_size", "pixels", "slit"]


def calls_with_odd_values():
    for value in ODD_VALUES:
        for keyword in SPECTROMETER_KEYWORDS:
            yield lambda v=value, k=keyword: sorvane.spectrometer("custom", **{k: v}).coverage(laser=532).to_dict()
            # Only small tables: the sweep is about odd values, not about memory.
            if keyword != "pixels" or (isinstance(value, int) and abs(value) <= 4):
                yield lambda v=value, k=keyword: sorvane.pixel_table("Vorsa-750", **{k: v})
        yield lambda v=value: sorvane.pixel_table(pixels=4, laser=v)
        yield lambda v=value: sorvane.spectrometer(model=v)
        yield lambda v=value: sorvane.model(v)
        for keyword in ["alpha", "beta", "wavelength", "order", "density"]:
            for solve in ["alpha", "beta", "wavelength"]:
                given = dict(alpha=3.1, beta=33.1, wavelength=500)
                given[keyword] = value
                yield lambda s=solve, g=given: sorvane.solve_grating(s, **g)
        for units in [("nm", "cm-1"), ("cm-1", "nm"), ("cm-1", "ev"), ("ev", "cm-1"), ("nm", "ev"), ("ev", "nm")]:
            yield lambda v=value, u=units: sorvane.convert(v, *u)
            yield lambda v=value, u=units: sorvane.convert(700, *u, laser=v)
            yield lambda v=value, u=units: sorvane.convert(v, *u, laser=532)


def test_odd_values_give_a_result_or_a_python_error():
    outcomes = {}
    for call in calls_with_odd_values():
        try:
            call()
            outcomes["result"] = outcomes.get("result", 0) + 1
        except (TypeError, ValueError) as e:
            outcomes[type(e).__name__] = outcomes.get(type(e).__name__, 0) + 1
    assert set(outcomes) == {"result", "TypeError", "ValueError"}


def test_non_finite_numbers_are_results_not_errors():
    nan, inf = math.nan, math.inf
    assert math.isnan(sorvane.solve_grating("beta", alpha=nan, wavelength=500))
    assert math.isnan(sorvane.solve_grating("alpha", beta=33.1, wavelength=nan))
    assert math.isnan(sorvane.solve_grating("wavelength", alpha=3.1, beta=33.1, density=nan))
    assert sorvane.solve_grating("wavelength", alpha=3.1, beta=33.1, density=0) == inf
    assert math.isnan(sorvane.convert(nan, "nm", "cm-1", laser=532))
    assert sorvane.convert(0, "nm", "cm-1") == inf
    assert sorvane.convert(inf, "nm", "ev") == 0
    assert sorvane.convert(0, "ev", "cm-1") == (inf, 0)  # 1242 / 0 has the text "inf", read back as 0
    value, rounded = sorvane.convert(nan, "ev", "cm-1")
    assert value == inf and rounded == 0


def test_big_table_can_be_interrupted():
    # A table is filled in blocks with the interpreter's signals checked between them, so Ctrl-C
    # (here a timer's handler raising KeyboardInterrupt) stops a long fill. Pages not yet
    # written are never touched, so the 2.2 GB asked for cost little.
    import signal
    import threading

    fired = threading.Event()

    def handler(signum, frame):
        fired.set()
        raise KeyboardInterrupt

    old = signal.signal(signal.SIGALRM, handler)
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.05)
        with pytest.raises(KeyboardInterrupt):
            sorvane.pixel_table(pixels=40_000_000)  # a second or more to fill
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, old)
    assert fired.is_set()
