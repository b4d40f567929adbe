"""Prints the module's figures for a few inputs, each float in its round-trip form, so that two
builds of the module (the build tree's, an installed package's) can be compared as text."""
import sorvane

print("version", sorvane.__version__)
for args, kwargs in [
    ((), {}),
    (("Vorsa-300", "Tavric 2000"), {"center": 560}),
    (("Vorsa-200", "Tavric 2000"), {"density": 600, "pixels": 1023, "angle_unit": "rad", "alpha": 0.05}),
]:
    r = sorvane.spectrometer(*args, **kwargs)
    print("spectrometer", args, kwargs, repr(r.to_dict()))
    print("report", repr(r.report))
    print("coverage", repr(r.coverage(laser=532).to_dict()))
    print("pixels", repr({k: v.tolist() for k, v in r.pixel_table(laser=532).items()}))
print("grating", repr(sorvane.solve_grating("beta", alpha=3.1, wavelength=500)))
print("grating", repr(sorvane.solve_grating("wavelength", alpha=10, beta=20, order=2, density=600)))
print("convert", repr(sorvane.convert(600, "nm", "cm-1", laser=532)))
print("convert", repr(sorvane.convert(2.31, "ev", "cm-1")))
