import os
import re

import pytest

import sorvane


def pytest_configure(config):
    # The module under test is the one just built, not one installed elsewhere on the path.
    where = os.environ.get("SORVANE_MODULE_DIR")
    if where:
        assert os.path.samefile(os.path.dirname(sorvane.__file__), where), sorvane.__file__


REPORT_NUMBER = re.compile(r"-?(?:\d+\.\d{4}|inf|nan)")


def report_numbers(report):
    """The six figures of a report text, as the window prints them."""
    return REPORT_NUMBER.findall(report)


@pytest.fixture
def calc_binary():
    """Path of the built sorvane-calc; the test skips while the build has none."""
    path = os.environ.get("SORVANE_CALC", "")
    if not path:
        pytest.skip("this build has no sorvane-calc")
    assert os.access(path, os.X_OK), path
    return path
