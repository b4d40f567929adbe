"""The module's surface: the stub editors read matches the compiled module, and the examples in
the docstrings run."""
import ast
import doctest
import inspect
import os
import subprocess
import sys

import pytest

import sorvane

STUB = os.path.join(os.path.dirname(sorvane.__file__), "sorvane.pyi")


def runtime_parameters(function):
    """(name, keyword-only, default) of each parameter, as inspect reads the module's signatures."""
    out = []
    for p in inspect.signature(function).parameters.values():
        default = "<required>" if p.default is inspect.Parameter.empty else p.default
        out.append((p.name, p.kind is inspect.Parameter.KEYWORD_ONLY, default))
    return [p for p in out if p[0] != "self"]


def parameters(args):
    out = []
    positional = args.posonlyargs + args.args
    defaults = [None] * (len(positional) - len(args.defaults)) + args.defaults
    for a, d in zip(positional, defaults):
        out.append((a.arg, False, ast.literal_eval(d) if d is not None else "<required>"))
    for a, d in zip(args.kwonlyargs, args.kw_defaults):
        out.append((a.arg, True, ast.literal_eval(d) if d is not None else "<required>"))
    return [p for p in out if p[0] != "self"]


@pytest.fixture(scope="module")
def stub():
    with open(STUB, encoding="utf-8") as f:
        tree = ast.parse(f.read())
    functions = {n.name: n for n in tree.body if isinstance(n, ast.FunctionDef)}
    classes = {n.name: {m.name: m for m in n.body if isinstance(m, ast.FunctionDef) and not m.name.startswith("_")}
               for n in tree.body if isinstance(n, ast.ClassDef) and not n.name.startswith("_")}
    return functions, classes


def test_stub_lies_next_to_the_module():
    assert os.path.isfile(STUB)


def test_stub_functions_match_the_module(stub):
    functions, _ = stub
    public = {name for name in dir(sorvane) if not name.startswith("_") and callable(getattr(sorvane, name))
              and not isinstance(getattr(sorvane, name), type)}
    assert set(functions) == public
    for name, node in functions.items():
        assert parameters(node.args) == runtime_parameters(getattr(sorvane, name)), name


def test_stub_classes_match_the_module(stub):
    _, classes = stub
    assert set(classes) == {"Coverage", "SpectrometerResult", "Plan", "PlanTarget", "PlanWindow", "Calibration"}
    for name, members in classes.items():
        cls = getattr(sorvane, name)
        runtime = {m for m in vars(cls) if not m.startswith("_")}
        assert set(members) == runtime, name
        for member, node in members.items():
            if isinstance(vars(cls)[member], property):
                assert any(isinstance(d, ast.Name) and d.id == "property" for d in node.decorator_list), member
            else:
                assert parameters(node.args) == runtime_parameters(getattr(cls, member)), member


def stubtest_allowlist():
    """The entries the stub's header comment lists as pybind11's own doing."""
    with open(STUB, encoding="utf-8") as f:
        header = [line for line in f.read().split("\n\n")[0].splitlines()]
    return [line[1:].split()[0] for line in header if line.startswith("#   sorvane.")]


def test_stubtest_finds_only_what_pybind11_causes(tmp_path):
    # stubtest compares the stub with the module as the interpreter imports it: every name,
    # parameter, default and kind; the allowlist is the header's, and an entry that no longer
    # shows fails too.
    allowlist = tmp_path / "allowlist"
    allowlist.write_text("\n".join(stubtest_allowlist()) + "\n")
    config = tmp_path / "mypy.ini"
    config.write_text("[mypy]\ncache_dir = %s\n" % (tmp_path / "cache"))
    module_dir = os.path.dirname(sorvane.__file__)
    env = dict(os.environ, MYPYPATH=module_dir, PYTHONPATH=module_dir)
    run = subprocess.run([sys.executable, "-m", "mypy.stubtest", "sorvane", "--allowlist", str(allowlist),
                          "--mypy-config-file", str(config)],
                         cwd=tmp_path, env=env, capture_output=True, text=True, timeout=600)
    assert run.returncode == 0, run.stdout + run.stderr
    assert len(stubtest_allowlist()) == 12


def test_a_type_checker_sees_each_columns_dtype(tmp_path):
    # t["wavelength_nm"] * 2 was an error while the stub typed every column NDArray[generic].
    script = tmp_path / "use.py"
    script.write_text(
        "import numpy\n"
        "import numpy.typing\n"
        "import sorvane\n"
        "t = sorvane.pixel_table(laser=532)\n"
        "doubled: numpy.typing.NDArray[numpy.float64] = t['wavelength_nm'] * 2\n"
        "pixels: numpy.typing.NDArray[numpy.int64] = t['pixel'] + 1\n"
        "shift = t.get('shift_cm1')\n"
        "r = sorvane.spectrometer()\n"
        "again: sorvane.SpectrometerResult = r.__copy__()\n"
        "c = r.coverage(532).higher_order\n"
        "top: float = c['to'] if c else 0.0\n"
        "wrong: numpy.typing.NDArray[numpy.int64] = t['x_mm']  # E\n")
    config = tmp_path / "mypy.ini"
    config.write_text("[mypy]\ncache_dir = %s\n" % (tmp_path / "cache"))
    env = dict(os.environ, MYPYPATH=os.path.dirname(sorvane.__file__))
    run = subprocess.run([sys.executable, "-m", "mypy", "--config-file", str(config), str(script)],
                         cwd=tmp_path, env=env, capture_output=True, text=True, timeout=600)
    errors = [line for line in run.stdout.splitlines() if ": error:" in line]
    assert len(errors) == 1 and "use.py:12:" in errors[0], run.stdout + run.stderr


def test_docstring_examples_run():
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    tests = [t for t in finder.find(sorvane, globs={"sorvane": sorvane}) if t.examples]
    assert len(tests) >= 3
    for t in tests:
        runner.run(t)
    assert runner.failures == 0


def test_every_public_name_is_documented_with_units_where_it_has_any():
    for name in ["spectrometer", "pixel_table", "solve_grating", "convert", "model", "ccd", "models", "ccds", "plan"]:
        doc = getattr(sorvane, name).__doc__
        assert "Returns\n-------" in doc, name
    assert "lines/mm" in sorvane.spectrometer.__doc__ and "µm" in sorvane.spectrometer.__doc__
    for cls in (sorvane.SpectrometerResult, sorvane.Coverage, sorvane.Plan, sorvane.PlanTarget, sorvane.PlanWindow):
        for member, value in vars(cls).items():
            if isinstance(value, property):
                assert value.__doc__, member
    assert sorvane.__version__ == "1.0.0"
