/*
 * Holds the help text that the bindings hand to pybind11, as raw string literals in UTF-8. Most
 * constants are whole docstrings. The parts for spectrometer and pixel_table are fragments, which
 * Spectrometer() and PixelTable() join in numpydoc order on first use and keep in static strings.
 * The fragments rely on their own line ends: one that opens a new section starts with an empty
 * line, one that continues a list does not. Nothing ties the text to the code, so defaults, keys
 * and units quoted here have to be changed along with the signatures.
 */
#pragma once

// The module's docstrings (numpydoc), kept apart from the bindings so those stay readable.

#include <string>

namespace sorvane::python::docs {

// Inside these raw literals a closing parenthesis directly followed by a double quote ends the
// text, so no docstring may contain that pair. Backslashes are kept as typed. The text starts
// right after the opening parenthesis, which makes the summary the docstring's first line.
inline constexpr const char* kModule = R"(Sorvane's calculation core for Python.

The same numbers as the Sorvane window and ``sorvane-calc``: the spectrometer page's
calculation and report, the detector coverage and pixel table, the grating equation solver
and the wavelength / wavenumber / energy conversion. Every figure is computed by the C++ core;
NaN and infinite inputs flow through to non-finite results, as in the window.

Units: wavelengths nm, wavenumbers and Raman shifts cm-1, energies eV, groove density
lines/mm, focal length mm, pixel size and slit width µm, angles radians unless a name ends in
``_deg`` or an ``angle_unit`` says otherwise.

Errors name the function and the argument on their first line: ``TypeError`` for a wrong
type or a call Python itself would refuse (an unknown keyword, too many positional
arguments), ``ValueError`` for a value out of range or an unknown name. A number is a float,
an int or anything ``float()`` takes but a str (numpy scalars); an int too large for any
double (``10**400``) is a ``ValueError``, as ``float()`` refuses it, while ``1e400`` is
already inf and is calculated like any other value.
)";

inline constexpr const char* kModels = R"(The spectrometer models, in the window's list order.

Returns
-------
list of str
    The four preset models and the custom row, "自定义" (also accepted as ``"custom"``).
)";

inline constexpr const char* kCcds = R"(The detectors, in the window's list order.

Returns
-------
list of str
)";

// The keys have to match what ModelDict fills in, where alpha and beta are added for the custom
// row only. Those two are in degrees, which is also the default angle_unit of spectrometer, so the
// values can go back in without naming a unit.
inline constexpr const char* kModel = R"(A model's preset values, keyed by the keywords of :func:`spectrometer`.

Parameters
----------
name : str
    A name from :func:`models`, or ``"custom"``.

Returns
-------
dict
    ``density`` (lines/mm), ``order`` (int), ``center`` (nm), ``focal`` (mm), ``slit`` (µm);
    the custom row also ``alpha`` and ``beta`` (degrees). The other models have no stored
    angles that count: theirs are always derived from density, order and centre wavelength.

Raises
------
ValueError
    An unknown name; the message lists the valid ones.
)";

inline constexpr const char* kCcd = R"(A detector's preset values, keyed by the keywords of :func:`spectrometer`.

Parameters
----------
name : str
    A name from :func:`ccds`.

Returns
-------
dict
    ``pixel_size`` (µm) and ``pixels`` (int).

Raises
------
ValueError
    An unknown name; the message lists the valid ones.
)";

// Shared by both joined docstrings. It ends after its last entry without an empty line, so that
// PixelTable() can go on with laser as one more parameter of the same list. The defaults quoted
// are plain text and do not follow the signature by themselves.
inline constexpr const char* kSpectrometerParameters = R"(model : str, default "Vorsa-200"
    A name from :func:`models`, or ``"custom"`` for the custom row ("自定义").
ccd : str, default "Tavric 2000"
    A name from :func:`ccds`.
density : float, optional
    Groove density N, lines/mm.
alpha, beta : float, optional
    Incidence and diffraction angle, in `angle_unit`. They count on the custom row only; the
    other models derive their angles from density, order and centre wavelength.
angle_unit : {"deg", "rad"}, default "deg"
    Unit of the `alpha` and `beta` given here (the custom row's stored angles are degrees).
order : int, optional
    Diffraction order m, a 32-bit integer.
center : float, optional
    Centre wavelength, nm. Counts on the four preset models only.
focal : float, optional
    Focal length f, mm.
pixel_size : float, optional
    Pixel size p, µm.
pixels : int, optional
    Pixel count n, 0 to 2147483647.
slit : float, optional
    Entrance slit width s, µm.
)";

// Ends inside the Raises section, again without an empty line: PixelTable() appends further
// exceptions to this list, while Spectrometer() follows it with a new section.
inline constexpr const char* kSpectrometerRaises = R"(ValueError
    An unknown model, detector or angle unit (the message lists the valid names), an `order`
    outside the 32-bit range, or a `pixels` below 0 or above 2147483647.
    An int too large for a double (``10**400``) given as a number.
TypeError
    A str or None where a number is needed, a float for `order` or `pixels`, an unknown keyword.
)";

inline constexpr const char* kSpectrometerIntro = R"(Calculate a spectrometer as the window's first page does.

The model and the detector load as the page loads them when picked; each keyword given
replaces what the page shows in that box, as if typed before pressing Calculate. ``None``
keeps the value as loaded. The defaults are the window's start-up state.

Parameters
----------
)";

// The empty first line closes the parameter list before the Returns heading. The text stops right
// under the Raises underline, so a list of exceptions has to come next.
inline constexpr const char* kSpectrometerReturns = R"(
Returns
-------
SpectrometerResult
    The angles, the five report figures and the report text; ``coverage()`` and
    ``pixel_table()`` work on the same calculation.

Raises
------
)";

// The report has five lines, so index 4 is the last one, the spectral range. splitlines() takes CR
// LF as one line end, which keeps the carriage return out of the expected output.
inline constexpr const char* kSpectrometerExamples = R"(
Examples
--------
>>> r = sorvane.spectrometer()
>>> r.report.splitlines()[4]
'摄谱范围(理论): 104.3738 nm'
>>> r.coverage(laser=532).limited_by
'slit'
)";

// With 2000 pixels h is 1000 and j runs from -999 to 1000, which is 2000 rows. With 2001 pixels h
// is still 1000, so there are 2000 rows again. With 1 pixel h is 0 and the run from 1 to 0 is
// empty.
inline constexpr const char* kPixelTableIntro = R"(One row per pixel of a spectrometer calculation, as NumPy arrays.

Rows run over the pixel offsets j = 1 − h … h from the detector centre, h = pixels // 2: an
even pixel count gives that many rows, an odd one a row less (the report counts its first and
last pixel so), and 0 or 1 pixels give none. The first row's wavelength is the report's start
wavelength and the last row's its end wavelength, bit for bit.

Parameters
----------
)";

// Starts with a parameter entry and not with a heading, since it continues the list in
// kSpectrometerParameters. The order of the columns is part of the promise: a dict keeps insertion
// order, and pandas takes its columns from that.
inline constexpr const char* kPixelTableReturns = R"(laser : float, optional
    Laser line, nm; adds the ``shift_cm1`` column.

Returns
-------
dict of str to numpy.ndarray
    The columns of ``sorvane-calc pixels --format csv``, so ``pandas.DataFrame(table)`` has
    them in that order: ``pixel`` (1 … rows) and ``offset`` (j) as int64; ``x_mm`` (distance
    from the detector centre, mm), ``wavelength_nm``, ``wavenumber_cm1`` (absolute),
    ``shift_cm1`` (Raman shift from the laser line, Stokes positive; only with `laser`),
    ``bandwidth_nm`` and ``bandwidth_cm1`` (the span of that one pixel) as float64.

Raises
------
)";

inline constexpr const char* kPixelTableRaises = R"(MemoryError
    A table of more than 64 MiB that would take more than half the memory available (checked
    before allocating; within a container, of the room below its memory limit).
KeyboardInterrupt
    Ctrl-C while a very large table is filled.
)";

// The two functions that take the spectrometer's keywords share their parameter and error
// sections.
inline const char* Spectrometer() {
  // Built once, on the first call; later calls reuse the same string. The first operand has to be
  // a std::string, because two const char pointers cannot be added.
  static const std::string doc = std::string(kSpectrometerIntro) + kSpectrometerParameters + kSpectrometerReturns +
                                 kSpectrometerRaises + kSpectrometerExamples;
  // The pointer stays valid after the return because doc is static and const. With an ordinary
  // local string it would dangle.
  return doc.c_str();
}

inline const char* PixelTable() {
  // The same join with the pixel table's own pieces: laser ends up last in the parameters, and
  // MemoryError and KeyboardInterrupt come after the shared exceptions.
  static const std::string doc = std::string(kPixelTableIntro) + kSpectrometerParameters + kPixelTableReturns +
                                 kSpectrometerRaises + kPixelTableRaises;
  return doc.c_str();
}

inline constexpr const char* kResult = R"(One spectrometer calculation, as returned by :func:`spectrometer`.

Attributes are read-only: the derived angles (radians, and in degrees), the five report
figures (nm/mm and nm) and ``report``, the window's text. NaN and infinities appear as they
come out of the calculation.
)";

inline constexpr const char* kResultCoverage = R"(What the detector covers in this calculation.

Parameters
----------
laser : float, optional
    Laser line, nm: adds the Raman shifts and ``laser_in_window``.

Returns
-------
Coverage
)";

inline constexpr const char* kResultPixelTable = R"(This calculation's pixel table; see :func:`sorvane.pixel_table`.

Parameters
----------
laser : float, optional
    Laser line, nm; adds the ``shift_cm1`` column.

Returns
-------
dict of str to numpy.ndarray
)";

inline constexpr const char* kResultToDict = R"(The attributes as a dict, keyed by their names (``report`` with CR LF line ends).
)";

// The None described here is an empty std::optional in CoverageSummary, converted by the getters
// in CoverageFields(). The key named from can be read as higher_order["from"], but it could not be
// written as an attribute.
inline constexpr const char* kCoverage = R"(What one calculation's detector covers, as ``SpectrometerResult.coverage()`` returns it.

The attribute names are the keys of ``coverage`` in ``sorvane-calc spectrometer --format json``.
A figure that does not apply is None: no laser line, an order without overlap (order ≤ 0 has
none, order 1 no lower order), or no pixel rows (fewer than 2 pixels). Wavelengths are nm,
wavenumbers and shifts cm-1. ``higher_order`` and ``lower_order`` are dicts, since one of
their keys (``from``) is a Python keyword.
)";

inline constexpr const char* kCoverageToDict = R"(The attributes as a dict, keyed by their names (the JSON keys).
)";

// The example by hand: 1e-6 × 1200 × 500 is 0.6, less sin 3.1° = 0.0541 leaves 0.5459, and its
// arcsine is 33.0876 degrees. Order 1 and density 1200 come from the defaults.
inline constexpr const char* kSolveGrating =
    R"(Solve the grating equation m × 1e-6 × N × λ = sin α + sin β for one quantity, as the window's
second page does.

Parameters
----------
solve : {"alpha", "beta", "wavelength"}, default "beta"
    The quantity solved for, in any case; its own keyword must be left None.
alpha, beta : float
    Incidence and diffraction angle, in `angle_unit`.
wavelength : float
    Centre wavelength λ, nm.
order : int, default 1
    Diffraction order m.
density : float, default 1200
    Groove density N, lines/mm.
angle_unit : {"deg", "rad"}, default "deg"
    Unit of the given angles and of an angle solved for.

Returns
-------
float
    The angle in `angle_unit`, or the wavelength in nm; NaN when no angle solves it.

Raises
------
ValueError
    The window's range test refuses: solving for an angle needs the other angle in [0, 90]
    degrees ([0, π/2] radians) and a wavelength ≥ 0. ``str()`` is the window's message.
    Also an unknown `solve` or `angle_unit`, an `order` outside the 32-bit range, or a value
    given for the quantity solved for (it would be overwritten, not read).
TypeError
    None (or no number) for a value the solve needs.

Examples
--------
>>> round(sorvane.solve_grating("beta", alpha=3.1, wavelength=500), 4)
33.0876
)";

// The first example by hand: 1e7 / 532 is 18796.9925 and 1e7 / 600 is 16666.6667; their difference
// is the shift of 2130.3258 cm-1. A value above the laser wavelength gives a positive, Stokes
// shift.
inline constexpr const char* kConvert = R"(Convert one value between wavelength, wavenumber and photon energy, as the window's second
page does (photon energy × wavelength = 1242 eV nm).

Parameters
----------
value : float
    The value, in `from_`.
from_, to : {"nm", "cm-1", "ev"}
    Units, in any case. The same unit on both sides gives `value` back.
laser : float, optional
    Laser line, nm. With it the cm-1 side is a Raman shift from that line (relative
    wavenumber); without it, absolute wavenumber.

Returns
-------
float or tuple of float
    The value in `to`. From eV to cm-1 a tuple ``(wavenumber, rounded_nm)``: the wavenumber is
    computed from the wavelength rounded to a whole nanometre, which is returned beside it.

Raises
------
ValueError
    nm to cm-1 with a laser line at or above `value` (``str()`` is the window's message), or
    an unknown unit.

Examples
--------
>>> round(sorvane.convert(600, "nm", "cm-1", laser=532), 4)
2130.3258
>>> sorvane.convert(2.31, "ev", "cm-1")
(18587.36059479554, 538.0)
)";

}  // namespace sorvane::python::docs
