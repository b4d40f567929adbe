#!/usr/bin/env python3
"""The installed sorvane-calc.exe against the Linux build, case by case.

Each case runs on both. Equal stdout, stderr and exit status pass. Where they differ, the
difference must come from the platforms' sin, cos, sincos, tan, atan, asin, exp, log and log10
alone, each result at most one unit in the last place from the other's:

 1. the Linux program runs with libm_shim.so preloaded, which logs every call's argument;
 2. mathprobe.exe computes those calls with the Windows program's libraries (under Wine);
 3. the Linux program runs again with those results substituted, until no new argument turns up;
 4. that run's output must equal the Windows output byte for byte, and every substituted result
    must lie within one unit in the last place of the Linux library's.

So the core's formulas, compiled as on Linux, give the Windows bytes from the Windows function
results: a changed grouping or formula in the Windows build fails step 4. The window's five-line
report (four decimals) must be the same text on both in any case.

--sweep also runs pixel tables and spectrometer cases over the models and centre wavelengths and
prints how often figures and function results differ (the README's measurement).
"""

import argparse
import json
import math
import os
import struct
import subprocess
import sys
import tempfile

MODELS = ["Vorsa-200", "Vorsa-300", "Vorsa-500", "Vorsa-750"]

# (name, arguments). Every subcommand, the three formats, refusals and their statuses,
# non-ASCII arguments.
CASES = [
    ("spectrometer defaults", ["spectrometer"]),
    ("spectrometer en", ["spectrometer", "--lang", "en"]),
    ("spectrometer csv", ["spectrometer", "--format", "csv"]),
    ("spectrometer json", ["spectrometer", "--format", "json"]),
    ("spectrometer raman", ["spectrometer", "--model", "Vorsa-300", "--ccd", "Tavric 2000", "--center", "560",
                            "--laser", "532", "--lang", "en"]),
    ("spectrometer raman json", ["spectrometer", "--model", "Vorsa-300", "--center", "560", "--laser", "532",
                                 "--format", "json"]),
    ("spectrometer laser on detector", ["spectrometer", "--center", "532", "--laser", "532", "--format", "json"]),
    ("spectrometer Vorsa-750 order 2", ["spectrometer", "--model", "Vorsa-750", "--order", "2", "--center", "300"]),
    ("spectrometer custom 自定义", ["spectrometer", "--model", "自定义", "--alpha", "10", "--beta", "20",
                                 "--center", "500"]),
    ("spectrometer custom radians", ["spectrometer", "--model", "自定义", "--angle-unit", "rad", "--alpha", "0.2",
                                     "--beta", "0.4", "--format", "csv"]),
    ("spectrometer unreachable centre", ["spectrometer", "--center", "5000", "--format", "json"]),
    ("spectrometer NaN centre", ["spectrometer", "--center", "nan", "--format", "csv"]),
    ("spectrometer refused range", ["spectrometer", "--center", "-5"]),
    ("spectrometer bad number", ["spectrometer", "--center", "5O0"]),
    ("spectrometer bad model", ["spectrometer", "--model", "不存在"]),
    ("spectrometer bad option", ["spectrometer", "--colour", "red"]),
    ("pixels csv", ["pixels", "--format", "csv"]),
    ("pixels raman csv", ["pixels", "--model", "Vorsa-300", "--center", "560", "--laser", "532", "--format", "csv"]),
    ("pixels text", ["pixels", "--pixels", "64", "--laser", "785", "--center", "830"]),
    ("pixels json", ["pixels", "--pixels", "33", "--format", "json"]),
    ("pixels none", ["pixels", "--pixels", "1", "--format", "json"]),
    ("pixels bad count", ["pixels", "--pixels", "2.5"]),
    ("grating beta", ["grating", "--solve", "beta", "--alpha", "3.1", "--wavelength", "500", "--density", "1200"]),
    ("grating alpha csv", ["grating", "--solve", "alpha", "--beta", "30", "--wavelength", "632.8", "--density", "600",
                           "--format", "csv"]),
    ("grating wavelength rad json", ["grating", "--solve", "wavelength", "--alpha", "0.1", "--beta", "0.5",
                                     "--density", "1800", "--angle-unit", "rad", "--format", "json"]),
    ("grating order 3 en", ["grating", "--solve", "beta", "--alpha", "10", "--wavelength", "200", "--order", "3",
                            "--density", "2400", "--lang", "en"]),
    ("grating refused beta", ["grating", "--solve", "alpha", "--beta", "95", "--wavelength", "500",
                              "--density", "1200"]),
    ("grating missing density", ["grating", "--solve", "beta", "--alpha", "3", "--wavelength", "500"]),
    ("convert raman", ["convert", "600", "--from", "nm", "--to", "cm-1", "--laser", "532"]),
    ("convert ev json", ["convert", "2.31", "--from", "ev", "--to", "cm-1", "--format", "json"]),
    ("convert cm-1 csv", ["convert", "15800", "--from", "cm-1", "--to", "nm", "--format", "csv"]),
    ("convert bad unit", ["convert", "1", "--from", "nm", "--to", "furlong"]),
    ("plan raman csv", ["plan", "--model", "Vorsa-750", "--from", "200", "--to", "3500", "--unit", "cm-1",
                        "--laser", "532", "--format", "csv"]),
    ("plan nm json", ["plan", "--model", "Vorsa-300", "--from", "400", "--to", "900", "--format", "json"]),
    ("calibrate pairs json", ["calibrate", "--pair", "100:450.0", "--pair", "1000:499.9", "--pair", "1900:549.5",
                              "--format", "json"]),
    ("calibrate pairs text", ["calibrate", "--pair", "100:450.0", "--pair", "1000:499.9", "--pair", "1900:549.5"]),
    ("calibrate no match", ["calibrate", "--lamp", "neon", "--peaks", "120,340,900"]),
    ("version", ["--version"]),
    ("help", ["grating", "--help"]),
]


def sweep_cases():
    cases = []
    for model in MODELS:
        for centre in range(250, 1001, 75):
            cases.append((f"sweep {model} {centre} nm", ["spectrometer", "--model", model, "--center", str(centre),
                                                          "--laser", str(centre - 40), "--format", "json"]))
        for centre in (300, 560, 850):
            cases.append((f"sweep pixels {model} {centre} nm", ["pixels", "--model", model, "--center", str(centre),
                                                               "--laser", str(centre - 28), "--format", "csv"]))
    return cases


def ordinal(x):
    (i,) = struct.unpack("<q", struct.pack("<d", x))
    return i if i >= 0 else -(i & 0x7FFFFFFFFFFFFFFF)


def ulps(a, b):
    if math.isnan(a) or math.isnan(b) or math.isinf(a) or math.isinf(b):
        return 0 if (math.isnan(a) and math.isnan(b)) or a == b else None
    return abs(ordinal(a) - ordinal(b))


def bits_value(h):
    return struct.unpack("<d", struct.pack("<Q", int(h, 16)))[0]


class Runner:
    def __init__(self, args, work):
        self.linux = args.linux
        self.windows = args.windows
        self.wine = args.wine
        self.probe = args.probe
        self.shim = args.shim
        self.work = work
        self.probed = {}  # (kind, argument bits) -> result bits, from mathprobe.exe
        self.glibc = {}  # same, from the Linux library (logged by an unsubstituted run)

    def run_linux(self, argv, table=None):
        env = dict(os.environ)
        log = os.path.join(self.work, "calls.log")
        if table is not None:
            env["LD_PRELOAD"] = self.shim
            env["SORVANE_SHIM_LOG"] = log
            tpath = os.path.join(self.work, "table.txt")
            with open(tpath, "w") as f:
                for (kind, arg), out in table.items():
                    f.write(f"{kind} {arg} {out}\n")
            env["SORVANE_SHIM_TABLE"] = tpath
        p = subprocess.run([self.linux] + argv, capture_output=True, env=env, timeout=300)
        calls = []
        if table is not None:
            with open(log) as f:
                calls = [tuple(line.split()) for line in f if line.strip()]
        return (p.stdout, p.stderr, p.returncode), calls

    def run_windows(self, argv):
        p = subprocess.run([self.wine, self.windows] + argv, capture_output=True, timeout=300)
        return p.stdout, p.stderr, p.returncode

    def probe_calls(self, calls):
        """Windows results for the logged calls not yet probed."""
        for kind, arg, own in calls:
            self.glibc[(kind, arg)] = own
        wanted = sorted({(k, a) for k, a, _ in calls} - set(self.probed))
        if not wanted:
            return
        # sincos is probed as one call; its two halves come back as two lines.
        asks = sorted({("sincos" if k.startswith("sincos_") else k, a) for k, a in wanted})
        text = "".join(f"{k} {a}\n" for k, a in asks)
        p = subprocess.run([self.wine, self.probe], input=text.encode(), capture_output=True, timeout=300)
        if p.returncode != 0:
            raise RuntimeError(f"mathprobe.exe failed: {p.stderr.decode(errors='replace')}")
        for line in p.stdout.decode().splitlines():
            kind, arg, out = line.split()
            self.probed[(kind, arg)] = out


def numbers_of(output, fmt):
    """The figures of an output, as (name, text) pairs in order."""
    text = output.decode("utf-8", errors="replace")
    if fmt == "json":
        try:
            data = json.loads(text)
        except ValueError:
            return None
        out = []

        def walk(v, path):
            if isinstance(v, dict):
                for k, x in v.items():
                    walk(x, f"{path}.{k}" if path else k)
            elif isinstance(v, list):
                for i, x in enumerate(v):
                    walk(x, f"{path}[{i}]")
            elif isinstance(v, (int, float)) and not isinstance(v, bool):
                out.append((path, repr(v)))
        walk(data, "")
        return out
    if fmt == "csv":
        lines = text.splitlines()
        if not lines:
            return []
        header = lines[0].split(",")
        out = []
        for r, line in enumerate(lines[1:], start=1):
            for name, cell in zip(header, line.split(",")):
                out.append((f"{name} row {r}", cell))
        return out
    out = []
    for n, line in enumerate(text.splitlines(), start=1):
        for i, tok in enumerate(line.replace(",", " ").replace(":", " ").split()):
            out.append((f"line {n} word {i + 1}", tok))
    return out


def as_float(s):
    try:
        return float(s)
    except ValueError:
        return None


def report_text(output, argv):
    """The window's five-line report in an output, or None."""
    if not argv or argv[0] != "spectrometer":
        return None
    text = output.decode("utf-8", errors="replace")
    if "--format" in argv and argv[argv.index("--format") + 1] == "json":
        try:
            return json.loads(text).get("report")
        except ValueError:
            return None
    if "--format" in argv and argv[argv.index("--format") + 1] == "csv":
        return None
    return "\n".join(text.splitlines()[:5])


def fmt_of(argv):
    return argv[argv.index("--format") + 1] if "--format" in argv else "text"


def compare(runner, name, argv, stats, log):
    lin, _ = runner.run_linux(argv)
    win = runner.run_windows(argv)
    if win != lin:
        # The program is deterministic; two runs that differ tell of Wine starting it (seen once
        # in many runs on a loaded machine: status 1 and no output). That run is logged and
        # the second one is compared.
        again = runner.run_windows(argv)
        if again != win:
            log.write(f"{name}: two Windows runs differ; the first (status {win[2]}):\n"
                      f"  stdout {win[0][:2000]!r}\n  stderr {win[1][:2000]!r}\n")
            print(f"note {name}: two Windows runs differ, the second is compared (see the log)")
            win = again
    failures = []
    rl, rw = report_text(lin[0], argv), report_text(win[0], argv)
    if rl != rw:
        failures.append(f"the report differs:\n--- linux\n{rl}\n--- windows\n{rw}")
    if lin[2] != win[2]:
        failures.append(f"exit status {lin[2]} on Linux, {win[2]} on Windows")
    if lin[1] != win[1]:
        failures.append(f"stderr differs:\n--- linux\n{lin[1]!r}\n--- windows\n{win[1]!r}")
    figures_l = numbers_of(lin[0], fmt_of(argv)) or []
    figures_w = numbers_of(win[0], fmt_of(argv)) or []
    stats["figures"] += sum(1 for _, t in figures_l if as_float(t) is not None)
    if lin[0] == win[0]:
        stats["cases_identical"] += 1
        return failures
    stats["cases_differing"] += 1
    # Name each differing figure and how far apart it is.
    if len(figures_l) != len(figures_w):
        failures.append("the outputs hold different numbers of figures")
    differing = []
    for (fname, tl), (_, tw) in zip(figures_l, figures_w):
        if tl == tw:
            continue
        a, b = as_float(tl), as_float(tw)
        d = ulps(a, b) if a is not None and b is not None else None
        differing.append((fname, tl, tw, d))
        stats["figures_differing"] += 1
        key = "1 ulp" if d == 1 else "2-32 ulp" if d is not None and d <= 32 else "over 32 ulp" if d else "text"
        stats["distance"][key] = stats["distance"].get(key, 0) + 1
        stats["max_ulp"] = max(stats["max_ulp"], d or 0)
    # Recompute on Linux with the Windows function results until no new argument appears.
    table = {}
    for _ in range(10):
        out, calls = runner.run_linux(argv, table)
        runner.probe_calls(calls)
        new = {}
        for kind, arg, _ in set(calls):
            if (kind, arg) not in table:
                new[(kind, arg)] = runner.probed[(kind, arg)]
        if not new:
            break
        table.update(new)
    far = []
    for (kind, arg), out_bits in table.items():
        d = ulps(bits_value(out_bits), bits_value(runner.glibc[(kind, arg)]))
        if d is None or d > 1:
            far.append(f"{kind}({bits_value(arg)!r}) = {bits_value(out_bits)!r} on Windows, "
                       f"{bits_value(runner.glibc[(kind, arg)])!r} on Linux")
    if far:
        failures.append("function results more than 1 ulp apart:\n  " + "\n  ".join(far[:20]))
    if out != win:
        failures.append("the Windows output is not the core's formulas with the Windows function results "
                        "(a formula, grouping or another function differs)")
    moved = sum(1 for k, v in table.items() if v != runner.glibc[k])
    log.write(f"{name}: {len(differing)} figures differ; recomputed with {moved} of {len(table)} function "
              f"results moved by 1 ulp: {'the same bytes' if out == win else 'NOT the same bytes'}\n")
    for fname, tl, tw, d in differing:
        log.write(f"  {fname}: linux {tl}, windows {tw} ({d} ulp)\n")
    return failures


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--linux", required=True)
    ap.add_argument("--windows", required=True)
    ap.add_argument("--wine", default="wine")
    ap.add_argument("--probe", required=True)
    ap.add_argument("--shim", required=True)
    ap.add_argument("--log", required=True)
    ap.add_argument("--sweep", action="store_true")
    args = ap.parse_args()
    stats = {"figures": 0, "figures_differing": 0, "cases_identical": 0, "cases_differing": 0,
             "distance": {}, "max_ulp": 0}
    passed = failed = 0
    with tempfile.TemporaryDirectory() as work, open(args.log, "w", encoding="utf-8") as log:
        runner = Runner(args, work)
        cases = CASES + (sweep_cases() if args.sweep else [])
        for name, argv in cases:
            try:
                failures = compare(runner, name, argv, stats, log)
            except (subprocess.TimeoutExpired, RuntimeError, KeyError) as e:
                failures = [f"could not be compared: {e}"]
            if failures:
                failed += 1
                print(f"FAIL {name}: sorvane-calc {' '.join(argv)}")
                for f in failures:
                    print("  " + f.replace("\n", "\n  "))
            else:
                passed += 1
        calls = len(runner.probed)
        moved = sum(1 for k, v in runner.probed.items() if v != runner.glibc[k])
        by_kind = {}
        for (kind, _), v in runner.probed.items():
            by_kind.setdefault(kind, [0, 0])[0] += 1
        for k, v in runner.probed.items():
            if v != runner.glibc[k]:
                by_kind[k[0]][1] += 1
        summary = (f"cases: {stats['cases_identical']} identical, {stats['cases_differing']} differing; "
                   f"figures: {stats['figures_differing']} of {stats['figures']} differ "
                   f"({100.0 * stats['figures_differing'] / max(stats['figures'], 1):.2f} %), "
                   f"by distance {stats['distance']}, at most {stats['max_ulp']} ulp; "
                   f"function results (distinct arguments probed in differing cases): {moved} of {calls} moved, "
                   + ", ".join(f"{k} {m}/{n}" for k, (n, m) in sorted(by_kind.items())))
        log.write(summary + "\n")
        print(summary)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
