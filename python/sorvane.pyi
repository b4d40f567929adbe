# Type stub for the compiled module `sorvane`, for editors and type checkers. Docstrings: help(sorvane).
#
# `python3 -m mypy.stubtest sorvane` finds nothing else wrong with it than what pybind11 itself
# makes of every class, which a stub cannot say (the test passes these to stubtest as its
# allowlist, one a line, and fails when one no longer shows):
#   sorvane.Coverage  (metaclass pybind11_builtins.pybind11_type, a module no stub describes)
#   sorvane.SpectrometerResult
#   sorvane.Coverage.__init__  (a class without a constructor has pybind11's (*args, **kwargs) one)
#   sorvane.SpectrometerResult.__init__
# The TypedDicts below exist for type checkers only, hence their private names.
from typing import Dict, List, Optional, Tuple, TypedDict, Union

from typing_extensions import NotRequired, Self

import numpy
import numpy.typing

__version__: str

_HigherOrder = TypedDict(
    "_HigherOrder",
    {
        "order": int,
        "from": float,
        "to": float,
        "longpass_clears": bool,
        "longpass_min": Optional[float],
        "longpass_max": Optional[float],
    },
)
_LowerOrder = TypedDict("_LowerOrder", {"order": int, "from": float, "to": float})

# A pixel table: each column with its dtype; shift_cm1 only with a laser line.
class _PixelTable(TypedDict):
    pixel: numpy.typing.NDArray[numpy.int64]
    offset: numpy.typing.NDArray[numpy.int64]
    x_mm: numpy.typing.NDArray[numpy.float64]
    wavelength_nm: numpy.typing.NDArray[numpy.float64]
    wavenumber_cm1: numpy.typing.NDArray[numpy.float64]
    shift_cm1: NotRequired[numpy.typing.NDArray[numpy.float64]]
    bandwidth_nm: numpy.typing.NDArray[numpy.float64]
    bandwidth_cm1: numpy.typing.NDArray[numpy.float64]

class Coverage:
    @property
    def start_wavelength(self) -> Optional[float]: ...
    @property
    def end_wavelength(self) -> Optional[float]: ...
    @property
    def start_wavenumber(self) -> Optional[float]: ...
    @property
    def end_wavenumber(self) -> Optional[float]: ...
    @property
    def laser(self) -> Optional[float]: ...
    @property
    def start_shift(self) -> Optional[float]: ...
    @property
    def end_shift(self) -> Optional[float]: ...
    @property
    def laser_in_window(self) -> Optional[bool]: ...
    @property
    def center_wavelength(self) -> Optional[float]: ...
    @property
    def center_bandwidth(self) -> Optional[float]: ...
    @property
    def center_bandwidth_cm1(self) -> Optional[float]: ...
    @property
    def higher_order(self) -> Optional[_HigherOrder]: ...
    @property
    def lower_order(self) -> Optional[_LowerOrder]: ...
    @property
    def slit_bandpass(self) -> float: ...
    @property
    def pixel_bandpass(self) -> Optional[float]: ...
    @property
    def resolution(self) -> Optional[float]: ...
    @property
    def limited_by(self) -> Optional[str]: ...
    @property
    def resolving_power(self) -> Optional[float]: ...
    def to_dict(self) -> Dict[str, object]: ...
    def __copy__(self) -> Self: ...
    def __deepcopy__(self, memo: object) -> Self: ...

class SpectrometerResult:
    @property
    def alpha(self) -> float: ...
    @property
    def beta(self) -> float: ...
    @property
    def alpha_deg(self) -> float: ...
    @property
    def beta_deg(self) -> float: ...
    @property
    def linear_dispersion(self) -> float: ...
    @property
    def pixel_bandwidth(self) -> float: ...
    @property
    def fwhm_bandwidth(self) -> float: ...
    @property
    def start_wavelength(self) -> float: ...
    @property
    def end_wavelength(self) -> float: ...
    @property
    def spectral_range(self) -> float: ...
    @property
    def report(self) -> str: ...
    def coverage(self, laser: Optional[float] = None) -> Coverage: ...
    def pixel_table(self, laser: Optional[float] = None) -> _PixelTable: ...
    def to_dict(self) -> Dict[str, object]: ...
    def __copy__(self) -> Self: ...
    def __deepcopy__(self, memo: object) -> Self: ...

def models() -> List[str]: ...
def ccds() -> List[str]: ...
def model(name: str) -> Dict[str, Union[float, int]]: ...
def ccd(name: str) -> Dict[str, Union[float, int]]: ...
def spectrometer(
    model: str = "Vorsa-200",
    ccd: str = "Tavric 2000",
    *,
    density: Optional[float] = None,
    alpha: Optional[float] = None,
    beta: Optional[float] = None,
    angle_unit: str = "deg",
    order: Optional[int] = None,
    center: Optional[float] = None,
    focal: Optional[float] = None,
    pixel_size: Optional[float] = None,
    pixels: Optional[int] = None,
    slit: Optional[float] = None,
) -> SpectrometerResult: ...
def pixel_table(
    model: str = "Vorsa-200",
    ccd: str = "Tavric 2000",
    *,
    density: Optional[float] = None,
    alpha: Optional[float] = None,
    beta: Optional[float] = None,
    angle_unit: str = "deg",
    order: Optional[int] = None,
    center: Optional[float] = None,
    focal: Optional[float] = None,
    pixel_size: Optional[float] = None,
    pixels: Optional[int] = None,
    slit: Optional[float] = None,
    laser: Optional[float] = None,
) -> _PixelTable: ...
def solve_grating(
    solve: str = "beta",
    *,
    alpha: Optional[float] = None,
    beta: Optional[float] = None,
    wavelength: Optional[float] = None,
    order: int = 1,
    density: float = 1200.0,
    angle_unit: str = "deg",
) -> float: ...
def convert(
    value: float, from_: str = "nm", to: str = "cm-1", *, laser: Optional[float] = None
) -> Union[float, Tuple[float, float]]: ...
