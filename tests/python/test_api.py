"""The module's surface: the stub editors read matches the compiled module, and the examples in
the docstrings run."""
import ast
import doctest
import inspect
import os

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
    classes = {n.name: {m.name: m for m in n.body if isinstance(m, ast.FunctionDef)}
               for n in tree.body if isinstance(n, ast.ClassDef)}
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
    assert set(classes) == {"Coverage", "SpectrometerResult"}
    for name, members in classes.items():
        cls = getattr(sorvane, name)
        runtime = {m for m in vars(cls) if not m.startswith("_")}
        assert set(members) == runtime, name
        for member, node in members.items():
            if isinstance(vars(cls)[member], property):
                assert any(isinstance(d, ast.Name) and d.id == "property" for d in node.decorator_list), member
            else:
                assert parameters(node.args) == runtime_parameters(getattr(cls, member)), member


def test_docstring_examples_run():
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    tests = [t for t in finder.find(sorvane, globs={"sorvane": sorvane}) if t.examples]
    assert len(tests) >= 3
    for t in tests:
        runner.run(t)
    assert runner.failures == 0


def test_every_public_name_is_documented_with_units_where_it_has_any():
    for name in ["spectrometer", "pixel_table", "solve_grating", "convert", "model", "ccd", "models", "ccds"]:
        doc = getattr(sorvane, name).__doc__
        assert "Returns\n-------" in doc, name
    assert "lines/mm" in sorvane.spectrometer.__doc__ and "µm" in sorvane.spectrometer.__doc__
    for cls in (sorvane.SpectrometerResult, sorvane.Coverage):
        for member, value in vars(cls).items():
            if isinstance(value, property):
                assert value.__doc__, member
    assert sorvane.__version__ == "1.0.0"
