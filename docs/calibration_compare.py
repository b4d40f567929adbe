"""How the physical-model fit and a cubic extrapolate beyond the outermost lamp lines, as the line
positions get noisier. Prints the table docs/calibration.md shows.

The instrument: a Vorsa-300 with the Tavric 2000 centred at 850 nm whose grating is turned by
0.05 degrees from nominal and whose focal length is 1.5 % long; once with its detector square and
centred, once tilted by 2 degrees and shifted by 3 pixels. The lamp: the neon lines that fall on pixels 400 to 1600 (the middle 60 %). Each trial
adds Gaussian noise of sigma pixels to every line's position, fits the model (turn, focal), the
model (turn, focal, tilt) and a cubic, and measures each fit's wavelength error against the true
instrument over the pixels beyond the outermost lines (1 to 399 and 1601 to 2000), and between
them. Medians of the RMS errors over the trials.

    PYTHONPATH=build/python /usr/bin/python3 docs/calibration_compare.py [trials]
"""
import math
import sys

import numpy as np

import sorvane

SETTING = dict(model="Vorsa-300", center=850.0)
TURN, FOCAL_SCALE = math.radians(0.05), 1.015


def true_wavelength(r, pixels, tilt, shift):
    """The extended pixel model (docs/calibration.md) of the perturbed instrument."""
    k = 1e-6 * 1200
    f = 320.0 * FOCAL_SCALE
    x = (15.0 * (pixels - 1000 - shift)) * 0.001
    eta = np.arctan((x * math.cos(tilt)) / (f + x * math.sin(tilt)))
    return (np.sin(eta + r.beta + TURN) + math.sin(r.alpha + TURN)) / k


def main(trials):
    for tilt, shift in ((0.0, 0.0), (2.0, 3.0)):
        print(f"\ndetector tilted by {tilt} degrees and shifted by {shift} px:")
        compare(trials, math.radians(tilt), shift)


def compare(trials, tilt, shift):
    r = sorvane.spectrometer(**SETTING)
    grid = np.arange(1, 2001, dtype=float)
    truth = true_wavelength(r, grid, tilt, shift)
    neon, _ = sorvane.lamp_lines("neon")
    centres = np.interp(neon, truth, grid, left=np.nan, right=np.nan)
    keep = (centres >= 400) & (centres <= 1600)
    lines, centres = neon[keep], centres[keep]
    outside = (grid < centres.min()) | (grid > centres.max())
    rng = np.random.default_rng(2026)
    fits = {
        "model (turn, focal)": dict(free=("turn", "focal")),
        "model (turn, focal, tilt)": dict(free=("turn", "focal", "tilt")),
        "cubic": dict(fit="poly", degree=3),
    }
    print(f"{len(lines)} neon lines on pixels {centres.min():.0f} to {centres.max():.0f}; {trials} trials")
    print("| sigma, px | " + " | ".join(f"{n}: outside / inside, pm" for n in fits) + " |")
    print("|---|" + "---|" * len(fits))
    for sigma in (0.0, 0.01, 0.03, 0.1, 0.3):
        errors = {n: [] for n in fits}
        for _ in range(trials if sigma > 0 else 1):
            measured = centres + rng.normal(0, sigma, centres.size)
            for name, how in fits.items():
                c = sorvane.calibrate(measured, lines, **SETTING, **how)
                e = c.wavelength(grid) - truth
                errors[name].append((math.sqrt(np.mean(e[outside] ** 2)), math.sqrt(np.mean(e[~outside] ** 2))))
        cells = []
        for name in fits:
            out, inside = np.median(np.array(errors[name]), axis=0) * 1000
            cells.append(f"{out:.3g} / {inside:.3g}")
        print(f"| {sigma} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 200)
