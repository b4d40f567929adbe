#!/usr/bin/env python3
"""Which Raman shifts a spectrometer and detector see from a laser line, and per pixel.

    python3 docs/raman_coverage.py                       # Vorsa-300, Tavric 2000, 560 nm, 532 nm laser
    python3 docs/raman_coverage.py --center 600 plot.png # and save the plot instead of showing it

Prints the coverage summary; with matplotlib installed also plots the wavelength and the Raman
shift of every pixel (shown in a window, or saved to the file named on the command line).
"""
import argparse

import sorvane


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--model", default="Vorsa-300", choices=sorvane.models() + ["custom"])
    parser.add_argument("--ccd", default="Tavric 2000", choices=sorvane.ccds())
    parser.add_argument("--center", type=float, default=560, help="centre wavelength, nm")
    parser.add_argument("--laser", type=float, default=532, help="laser line, nm")
    parser.add_argument("plot", nargs="?", help="save the plot to this file (PNG, PDF, SVG) instead of showing it")
    args = parser.parse_args()

    result = sorvane.spectrometer(args.model, args.ccd, center=args.center)
    cov = result.coverage(laser=args.laser)
    print(f"{args.model} with {args.ccd}, centre {args.center:g} nm, laser {args.laser:g} nm")
    print(f"  window      {cov.start_wavelength:.4f} .. {cov.end_wavelength:.4f} nm")
    print(f"  Raman shift {cov.start_shift:.1f} .. {cov.end_shift:.1f} cm-1"
          + ("  (the laser line itself falls on the detector)" if cov.laser_in_window else ""))
    print(f"  centre      {cov.center_bandwidth:.5f} nm = {cov.center_bandwidth_cm1:.3f} cm-1 per pixel")
    print(f"  resolution  {cov.resolution:.4f} nm, limited by the {cov.limited_by}, "
          f"resolving power {cov.resolving_power:.0f}")
    up = cov.higher_order
    if up:
        clears = (f"a long-pass filter with cut-on {up['longpass_min']:.1f} .. {up['longpass_max']:.1f} nm clears it"
                  if up["longpass_clears"] else "no single long-pass filter clears it")
        print(f"  order {up['order']}     {up['from']:.1f} .. {up['to']:.1f} nm also lands here; {clears}")

    try:
        import matplotlib
        if args.plot:
            matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("(matplotlib is not installed: no plot)")
        return

    table = result.pixel_table(laser=args.laser)
    fig, left = plt.subplots(figsize=(8, 4.5))
    left.plot(table["pixel"], table["wavelength_nm"], color="tab:blue")
    left.set_xlabel("pixel")
    left.set_ylabel("wavelength (nm)", color="tab:blue")
    right = left.twinx()
    right.plot(table["pixel"], table["shift_cm1"], color="tab:red", linestyle="--")
    right.set_ylabel(f"Raman shift from {args.laser:g} nm (cm-1)", color="tab:red")
    left.set_title(f"{args.model}, {args.ccd}, centre {args.center:g} nm")
    fig.tight_layout()
    if args.plot:
        fig.savefig(args.plot)
        print(f"plot saved to {args.plot}")
    else:
        plt.show()


if __name__ == "__main__":
    main()
