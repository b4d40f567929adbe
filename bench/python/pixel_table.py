#!/usr/bin/env python3
"""pixel_table() against the same formula in NumPy, and against another build of the module.

Each contender runs in a process of its own (two builds of one compiled module cannot share an
interpreter), pinned to the same CPUs; the parent asks them for one timed call in turns, the
first to run moving on each round, and reports medians and the per-round ratio to the first
contender with its 25th and 75th percentiles.

    bench/python/pixel_table.py build/python [--before DIR] [--cpus 4] [--rounds 41]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

# (name, keywords, laser): the tables measured.
CASES = [
    ("1e6 pixels, laser", dict(model="Vorsa-300", ccd="Tavric 2000", center=560, pixels=1_000_000), 532.0),
    ("2000 pixels, laser", dict(model="Vorsa-300", ccd="Tavric 2000", center=560), 532.0),
]

WORKER = r'''
import json, math, sys, time
import numpy as np
import sorvane

def numpy_table(r, n, laser):
    # The core's per-row formula, written with NumPy's vector functions.
    d = r.to_dict()
    p, f = PIXEL_SIZE, FOCAL
    h = n // 2
    j = np.arange(1 - h, h + 1, dtype=np.int64)
    x = (p * j.astype(np.float64)) * 0.001
    angle = np.arctan(x / f) + r.beta
    k = (ORDER * 0.000001) * DENSITY
    lam = (np.sin(angle) + math.sin(r.alpha)) / k
    b = (((p * 0.001) * np.cos(angle)) * f) / ((f * f + x * x) * k)
    t = {"pixel": np.arange(1, j.size + 1, dtype=np.int64), "offset": j, "x_mm": x, "wavelength_nm": lam,
         "wavenumber_cm1": 10000000 / lam}
    if laser is not None:
        t["shift_cm1"] = 10000000 / laser - 10000000 / lam
    t["bandwidth_nm"] = b
    t["bandwidth_cm1"] = (10000000 * b) / (lam * lam)
    return t

kind = sys.argv[1]
for line in sys.stdin:
    case = json.loads(line)
    kw, laser = case["keywords"], case["laser"]
    r = sorvane.spectrometer(**kw)
    model, ccd = sorvane.model(kw["model"]), sorvane.ccd(kw["ccd"])
    PIXEL_SIZE, FOCAL, ORDER, DENSITY = ccd["pixel_size"], model["focal"], model["order"], model["density"]
    n = kw.get("pixels", ccd["pixels"])
    if case.get("compare"):
        # How far apart the two are: the share of wavelengths that are the same double, and the
        # largest difference relative to the wavelength.
        a, b = r.pixel_table(laser=laser), numpy_table(r, n, laser)
        wa, wb = a["wavelength_nm"], b["wavelength_nm"]
        print(json.dumps({"same": float(np.mean(wa == wb)), "relative": float(np.max(np.abs(wa - wb) / np.abs(wa)))}),
              flush=True)
        continue
    start = time.perf_counter()
    table = r.pixel_table(laser=laser) if kind == "module" else numpy_table(r, n, laser)
    elapsed = time.perf_counter() - start
    rows = len(table["pixel"])
    del table
    print(json.dumps({"seconds": elapsed, "rows": rows}), flush=True)
'''


def start(kind, module_dir, cpus):
    env = dict(os.environ, PYTHONPATH=module_dir, PYTHONDONTWRITEBYTECODE="1")
    p = subprocess.Popen([sys.executable, "-c", WORKER, kind], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         env=env, text=True, preexec_fn=lambda: os.sched_setaffinity(0, cpus))
    return p


def ask(p, keywords, laser, compare=False):
    p.stdin.write(json.dumps({"keywords": keywords, "laser": laser, "compare": compare}) + "\n")
    p.stdin.flush()
    return json.loads(p.stdout.readline())


def quantile(values, q):
    s = sorted(values)
    return s[min(len(s) - 1, int(q * (len(s) - 1) + 0.5))]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("module_dir")
    ap.add_argument("--before", help="another build's module directory, measured as a third contender")
    ap.add_argument("--cpus", type=int, default=4)
    ap.add_argument("--rounds", type=int, default=41)
    a = ap.parse_args()
    allowed = sorted(os.sched_getaffinity(0))
    cpus = set(allowed[:a.cpus])
    contenders = [("pixel_table", start("module", a.module_dir, cpus)), ("numpy", start("numpy", a.module_dir, cpus))]
    if a.before:
        contenders.append(("before", start("module", a.before, cpus)))
    print("CPUs %s, %d rounds, load %.1f" % (sorted(cpus), a.rounds, os.getloadavg()[0]))
    for name, keywords, laser in CASES:
        calls = 1 if keywords.get("pixels", 0) >= 100_000 else 200  # a small table: the mean of 200 calls
        times = {c: [] for c, _ in contenders}
        for _, p in contenders:  # warm-up
            ask(p, keywords, laser)
        for round_ in range(a.rounds):
            order = contenders[round_ % len(contenders):] + contenders[:round_ % len(contenders)]
            for c, p in order:
                times[c].append(sum(ask(p, keywords, laser)["seconds"] for _ in range(calls)) / calls)
        base = times["pixel_table"]
        apart = ask(contenders[0][1], keywords, laser, compare=True)
        print("\n%s: NumPy's wavelengths %.1f %% the same double, at most %.1e apart (relative)" % (
            name, 100 * apart["same"], apart["relative"]))
        for c, _ in contenders:
            ratios = [t / b for t, b in zip(times[c], base)]
            print("  %-12s median %9.1f us   ratio to pixel_table %.3f [%.3f, %.3f]" % (
                c, statistics.median(times[c]) * 1e6, statistics.median(ratios), quantile(ratios, 0.25),
                quantile(ratios, 0.75)))
    for _, p in contenders:
        p.stdin.close()
        p.wait()


if __name__ == "__main__":
    main()
