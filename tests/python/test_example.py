"""The example in docs/ runs as its users run it, and prints the module's numbers."""
import importlib.util
import os
import subprocess
import sys

import sorvane

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "raman_coverage.py")


def run(*args):
    env = dict(os.environ, MPLBACKEND="Agg")
    return subprocess.run([sys.executable, SCRIPT, *args], env=env, capture_output=True, text=True, check=True,
                          timeout=120).stdout


def test_prints_the_raman_coverage_and_saves_the_plot(tmp_path):
    plot = tmp_path / "raman.png"
    out = run("--center", "600", str(plot))
    cov = sorvane.spectrometer("Vorsa-300", center=600).coverage(laser=532)
    assert f"window      {cov.start_wavelength:.4f} .. {cov.end_wavelength:.4f} nm" in out
    assert f"Raman shift {cov.start_shift:.1f} .. {cov.end_shift:.1f} cm-1\n" in out  # 532 nm is off the window
    assert f"limited by the {cov.limited_by}" in out
    if importlib.util.find_spec("matplotlib"):
        assert plot.read_bytes().startswith(b"\x89PNG")
    else:
        assert "no plot" in out and not plot.exists()
