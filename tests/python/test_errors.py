"""What the module refuses, with which exception and message, and that nothing else breaks."""
import math
from fractions import Fraction
import os
import subprocess
import sys

import numpy
import pytest

import sorvane

RANGE_MESSAGE = "中心波长为大于等于0的自然数,入射角,衍射角的范围为[0,90],弧度下[0,pi/2]"
LASER_MESSAGE = "原始值的波长要大于激光波长"

REFUSALS = [
    # (call, exception, the message's start: the function, then the argument at fault)
    (lambda: sorvane.spectrometer(model="Vorsa-100"), ValueError,
     "spectrometer(): unknown model 'Vorsa-100'; use 'Vorsa-200', 'Vorsa-300', 'Vorsa-500', 'Vorsa-750', '自定义' "
     "(or 'custom')"),
    (lambda: sorvane.spectrometer(ccd="tavric 2000"), ValueError,
     "spectrometer(): unknown ccd 'tavric 2000'; use 'Tavric 2000', 'Mernel 1024'"),
    (lambda: sorvane.model("Custom"), ValueError, "model(): unknown name 'Custom'"),
    (lambda: sorvane.ccd(""), ValueError, "ccd(): unknown name ''"),
    (lambda: sorvane.spectrometer(angle_unit="grad"), ValueError,
     "spectrometer(): unknown angle_unit 'grad'; use 'deg', 'rad'"),
    (lambda: sorvane.spectrometer(pixels=-1), ValueError,
     "spectrometer(): pixels must be an integer from 0 to 2147483647, not -1"),
    (lambda: sorvane.pixel_table(pixels=-2000), ValueError, "pixel_table(): pixels must be an integer from 0 to"),
    (lambda: sorvane.spectrometer(pixels=2 ** 31), ValueError,
     "spectrometer(): pixels must be an integer from 0 to 2147483647, not 2147483648"),
    (lambda: sorvane.spectrometer(pixels=10 ** 400), ValueError,
     "spectrometer(): pixels must be an integer from 0 to 2147483647, not 10000000000"),  # cut, not 400 digits
    (lambda: sorvane.spectrometer(order=-2 ** 31 - 1), ValueError,
     "spectrometer(): order must be an integer from -2147483648 to 2147483647, not -2147483649"),
    # A number too large for any double is refused as float() refuses it; 1e400 is inf and computes.
    (lambda: sorvane.spectrometer(center=10 ** 400), ValueError,
     "spectrometer(): center is too large for a double: an int of 401 digits"),
    (lambda: sorvane.convert(-10 ** 309), ValueError, "convert(): value is too large for a double"),
    (lambda: sorvane.spectrometer(pixels=1.5), TypeError, "spectrometer(): pixels must be an integer, not 1.5 (float)"),
    (lambda: sorvane.spectrometer(pixels=1.0), TypeError, "spectrometer(): pixels must be an integer, not 1.0 (float)"),
    (lambda: sorvane.spectrometer(order=numpy.float64(2)), TypeError,
     "spectrometer(): order must be an integer, not 2.0 (float64)"),
    (lambda: sorvane.spectrometer(order=numpy.array([1, 2])), TypeError,
     "spectrometer(): order must be an integer, not array([1, 2]) (ndarray)"),
    (lambda: sorvane.spectrometer(center="abc"), TypeError, "spectrometer(): center must be a number, not 'abc' (str)"),
    (lambda: sorvane.spectrometer(focal="200"), TypeError, "spectrometer(): focal must be a number, not '200' (str)"),
    (lambda: sorvane.spectrometer(focal=[200]), TypeError, "spectrometer(): focal must be a number, not [200] (list)"),
    (lambda: sorvane.spectrometer(slit=1j), TypeError, "spectrometer(): slit must be a number, not 1j (complex)"),
    (lambda: sorvane.spectrometer(model=None), TypeError,
     "spectrometer(): model must be a string, not None (NoneType)"),
    (lambda: sorvane.spectrometer(model=b"custom"), TypeError, "spectrometer(): model must be a string, not b'custom'"),
    (lambda: sorvane.spectrometer(model="\ud800"), ValueError, "spectrometer(): model is not valid text"),
    (lambda: sorvane.spectrometer(focus=200.0), TypeError, "spectrometer() got an unexpected keyword argument 'focus'"),
    (lambda: sorvane.spectrometer("Vorsa-200", "Tavric 2000", 1200), TypeError,
     "spectrometer() takes from 0 to 2 positional arguments but 3 were given"),
    (lambda: sorvane.spectrometer("Vorsa-200", model="Vorsa-300"), TypeError,
     "spectrometer() got multiple values for argument 'model'"),
    (lambda: sorvane.spectrometer().coverage(laser="532"), TypeError,
     "SpectrometerResult.coverage(): laser must be a number, not '532' (str)"),
    (lambda: sorvane.spectrometer().coverage(532, 1), TypeError,
     "SpectrometerResult.coverage() takes from 1 to 2 positional arguments but 3 were given"),
    (lambda: sorvane.spectrometer().pixel_table(lazer=532), TypeError,
     "SpectrometerResult.pixel_table() got an unexpected keyword argument 'lazer'"),
    (lambda: sorvane.pixel_table(laser="532nm"), TypeError,
     "pixel_table(): laser must be a number, not '532nm' (str)"),
    (lambda: sorvane.models("all"), TypeError, "models() takes 0 positional arguments but 1 was given"),
    (lambda: sorvane.solve_grating("beta", alpha=91, wavelength=500), ValueError, RANGE_MESSAGE),
    (lambda: sorvane.solve_grating("alpha", beta=-0.0001, wavelength=500), ValueError, RANGE_MESSAGE),
    (lambda: sorvane.solve_grating("beta", alpha=1.5708, wavelength=500, angle_unit="rad"), ValueError,
     RANGE_MESSAGE),
    (lambda: sorvane.solve_grating("beta", alpha=3.1, wavelength=-1), ValueError, RANGE_MESSAGE),
    (lambda: sorvane.solve_grating("beta", alpha=math.inf, wavelength=500), ValueError, RANGE_MESSAGE),
    (lambda: sorvane.solve_grating("beta", wavelength=500), TypeError,
     "solve_grating(): solve='beta' needs alpha as a number, not None"),
    (lambda: sorvane.solve_grating("wavelength", alpha=3.1), TypeError,
     "solve_grating(): solve='wavelength' needs beta"),
    (lambda: sorvane.solve_grating("alpha", beta=33.1), TypeError, "solve_grating(): solve='alpha' needs wavelength"),
    # The solved quantity's value would be dropped unseen: refused, as sorvane-calc refuses it.
    (lambda: sorvane.solve_grating("beta", alpha=3.1, beta=4, wavelength=500), ValueError,
     "solve_grating(): beta is what solve='beta' computes; leave it out (None)"),
    (lambda: sorvane.solve_grating("Wavelength", alpha=3.1, beta=33.1, wavelength=math.nan), ValueError,
     "solve_grating(): wavelength is what solve='Wavelength' computes"),
    (lambda: sorvane.solve_grating("beta", alpha=3.1, wavelength=500, order=None), TypeError,
     "solve_grating(): order must be an integer, not None (NoneType)"),
    (lambda: sorvane.solve_grating("beta", alpha=3.1, wavelength=500, density=None), TypeError,
     "solve_grating(): density must be a number, not None (NoneType)"),
    (lambda: sorvane.solve_grating("theta"), ValueError,
     "solve_grating(): unknown solve 'theta'; use 'alpha', 'beta', 'wavelength'"),
    (lambda: sorvane.solve_grating("beta", alpha=3.1, wavelength=500, angle_unit="°"), ValueError,
     "solve_grating(): unknown angle_unit '°'"),
    (lambda: sorvane.convert(500, "nm", "cm-1", laser=532), ValueError, LASER_MESSAGE),
    (lambda: sorvane.convert(532, "nm", "cm-1", laser=532), ValueError, LASER_MESSAGE),
    (lambda: sorvane.convert(500, "nm", "cm-1", laser=math.inf), ValueError, LASER_MESSAGE),
    (lambda: sorvane.convert(500, "mm"), ValueError, "convert(): unknown from_ 'mm'; use 'nm', 'cm-1', 'ev'"),
    (lambda: sorvane.convert(500, to="cm"), ValueError, "convert(): unknown to 'cm'"),
    (lambda: sorvane.convert(None), TypeError, "convert(): value must be a number, not None (NoneType)"),
    (lambda: sorvane.convert("500"), TypeError, "convert(): value must be a number, not '500' (str)"),
    (lambda: sorvane.convert(), TypeError, "convert() missing 1 required positional argument: 'value'"),
    (lambda: sorvane.convert(500, "nm", "cm-1", 532), TypeError,  # laser is keyword-only
     "convert() takes from 1 to 3 positional arguments but 4 were given"),
    # The kinds no public function takes yet, through the reader's own test function.
    (lambda: read(numbers=[1, "x"]), TypeError, "_read_arguments(): numbers[1] must be a number, not 'x' (str)"),
    (lambda: read(numbers="12"), TypeError, "_read_arguments(): numbers must be a sequence of numbers, not '12'"),
    (lambda: read(numbers=5), TypeError, "_read_arguments(): numbers must be a sequence of numbers, not 5 (int)"),
    (lambda: read(numbers=numpy.zeros((2, 2))), TypeError,
     "_read_arguments(): numbers[0] must be a number, not array([0., 0.]) (ndarray)"),
    (lambda: read(numbers=[10 ** 400]), ValueError, "_read_arguments(): numbers[0] is too large for a double"),
    (lambda: read(texts="ab"), TypeError, "_read_arguments(): texts must be a sequence of strings, not 'ab' (str)"),
    (lambda: read(texts=["a", 1]), TypeError, "_read_arguments(): texts[1] must be a string, not 1 (int)"),
    (lambda: read(flag=1), TypeError, "_read_arguments(): flag must be True or False, not 1 (int)"),
    (lambda: read(integer=6), ValueError, "_read_arguments(): integer must be an integer from -5 to 5, not 6"),
    (lambda: read(flag=None), TypeError, "_read_arguments(): flag must be True or False, not None (NoneType)"),
    (lambda: sorvane._read_arguments(), TypeError,
     "_read_arguments() missing 1 required positional argument: 'number'"),
    (lambda: sorvane._read_arguments(1, number=2), TypeError,
     "_read_arguments() got multiple values for argument 'number'"),
    (lambda: read(**{"y" * 10000: 1}), TypeError,  # what is echoed is cut short
     "_read_arguments() got an unexpected keyword argument 'yyyy"),
    (lambda: sorvane.spectrometer(model="x" * 10000), ValueError, "spectrometer(): unknown model 'xxxx"),
]


def read(**keywords):
    return sorvane._read_arguments(1, **keywords)


# (keywords, what the reader gives for them)
READS = [
    ({}, dict(number=1.0, integer=0, text="t", numbers=None, texts=["a", "b"], flag=False, thing=None, maybe=None,
              given=(True, False, False))),
    (dict(numbers=numpy.arange(3), texts=("x",), flag=True, thing=[1], maybe=None, integer=True),
     dict(numbers=[0.0, 1.0, 2.0], texts=["x"], flag=True, thing=[1], maybe=None, integer=1,
          given=(True, True, False))),
    (dict(numbers=(1, 2.5, numpy.float32(3), Fraction(1, 4)), maybe=numpy.int8(-3), integer=numpy.int64(-5)),
     dict(numbers=[1.0, 2.5, 3.0, 0.25], maybe=-3.0, integer=-5, given=(True, True, True))),
    (dict(numbers=iter([1, 2]), texts=[], maybe=1e400), dict(numbers=[1.0, 2.0], texts=[], maybe=math.inf)),
    (dict(numbers=numpy.array([True, False]), text="自定义"), dict(numbers=[1.0, 0.0], text="自定义")),
]


@pytest.mark.parametrize("keywords, expected", READS)
def test_the_argument_reader_takes_every_kind(keywords, expected):
    got = read(**keywords)
    assert {k: got[k] for k in expected} == expected, keywords


@pytest.mark.parametrize("call, error, message", REFUSALS)
def test_refusals(call, error, message):
    with pytest.raises(error) as caught:
        call()
    assert type(caught.value) is error
    if message in (RANGE_MESSAGE, LASER_MESSAGE):
        assert str(caught.value) == message  # exactly the window's text
    else:
        assert str(caught.value).startswith(message)
        assert "\n" not in str(caught.value) and len(str(caught.value)) < 200


def available_bytes():
    with open("/proc/meminfo") as f:
        return next(int(line.split()[1]) * 1024 for line in f if line.startswith("MemAvailable:"))


MEMINFO = "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    8000000 kB\n"
GB8 = 8000000 * 1024

# (meminfo, cgroup memory.max, memory.current, what the probe gives); None: no such file.
MEMORY_FIXTURES = [
    (MEMINFO, None, None, GB8),
    (MEMINFO, "max\n", "123456789\n", GB8),  # a container without a limit
    (MEMINFO, "1073741824\n", "268435456\n", 805306368),  # the room left under the limit
    (MEMINFO, "1073741824\n", "2147483648\n", 0),  # already over it
    (MEMINFO, str(2 * GB8) + "\n", "0\n", GB8),  # a limit above what the machine has
    (MEMINFO, "1073741824\n", None, GB8),  # an unreadable usage: no limit known
    ("MemTotal: 1 kB\n", "max\n", "0\n", "the machine's"),  # no MemAvailable line: free pages
]


@pytest.mark.parametrize("meminfo, limit, current, expected", MEMORY_FIXTURES)
def test_memory_probe_reads_meminfo_and_the_cgroup_limit(tmp_path, meminfo, limit, current, expected):
    for path, text in [("proc/meminfo", meminfo), ("sys/fs/cgroup/memory.max", limit),
                       ("sys/fs/cgroup/memory.current", current)]:
        if text is not None:
            (tmp_path / path).parent.mkdir(parents=True, exist_ok=True)
            (tmp_path / path).write_text(text)
    got = sorvane._available_memory(str(tmp_path))
    if expected == "the machine's":
        assert 0 < got <= os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")
    else:
        assert got == expected, (meminfo, limit, current)


def test_a_small_table_is_never_refused_and_probes_nothing(tmp_path):
    # Up to 64 MiB a table skips the probe (its files were most of a small table's cost): no
    # open of /proc/meminfo or of a cgroup file while a 2000-row table is made.
    script = ("import os\nimport numpy\nimport sorvane\nr = sorvane.spectrometer()\nr.pixel_table()\n"
              "os.write(2, b'--mark--')\n"
              "for _ in range(3): r.pixel_table(laser=532)\nsorvane.pixel_table(pixels=2_000_000)\n")
    env = dict(os.environ)
    preload = env.pop("LD_PRELOAD", None)  # a sanitized build's runtime, for Python, not for strace
    tracee = ["-E", "LD_PRELOAD=" + preload] if preload else []
    strace = subprocess.run(["strace", "-f", *tracee, "-e", "trace=openat,write", sys.executable, "-c", script],
                            capture_output=True, text=True, timeout=120, env=env)
    assert strace.returncode == 0, strace.stderr
    after = strace.stderr.split("--mark--", 1)[1]
    opened = [line for line in after.splitlines() if "openat(" in line]
    # Only the 2 000 000-row table (8 columns, 128 MB) looks.
    assert [line for line in opened if "meminfo" in line] and len(
        [line for line in opened if "/proc/meminfo" in line]) == 1, opened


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
