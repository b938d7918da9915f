"""Where the package looks for its C library, on Windows and on Linux.

There is no Windows Python here, so the Windows search runs on Linux with
os.name set to "nt" and a stand-in for ctypes.CDLL that loads only the
names the test says exist; the files "beside the package" are real files
in a temporary folder.  Each case gives the order the names are tried in
and the one loaded: ortula.dll beside the package, then ORTULA_LIBRARY,
then the DLL search path (the bare name, then ctypes' search of PATH).
"""

import ctypes.util
import os
import sys

import pytest

from ortula import _library


class StandIn:
    """ctypes.CDLL that records every name and loads those in `loadable`."""

    def __init__(self, loadable):
        self.loadable = set(loadable)
        self.tried = []

    def __call__(self, name):
        self.tried.append(name)
        if name not in self.loadable:
            raise OSError("cannot load " + name)
        return "loaded " + name


@pytest.fixture
def windows(monkeypatch, tmp_path):
    """A package folder `tmp_path/ortula`, with Windows' names and no PATH hit."""
    monkeypatch.setattr(os, "name", "nt")
    monkeypatch.setattr(sys, "platform", "win32")
    monkeypatch.delenv("ORTULA_LIBRARY", raising=False)
    monkeypatch.setattr(ctypes.util, "find_library", lambda name: None)
    package = tmp_path / "ortula"
    package.mkdir()
    return package


def test_windows_takes_the_dll_beside_the_package_first(windows, monkeypatch, tmp_path):
    beside = windows / "ortula.dll"
    beside.write_bytes(b"MZ")
    named = tmp_path / "elsewhere.dll"
    named.write_bytes(b"MZ")
    monkeypatch.setenv("ORTULA_LIBRARY", str(named))
    cdll = StandIn([str(beside), str(named), "ortula.dll"])
    assert _library._load(str(windows), cdll) == "loaded " + str(beside)
    assert cdll.tried == [str(beside)]


def test_windows_then_ortula_library(windows, monkeypatch, tmp_path):
    named = tmp_path / "lib" / "ortula.dll"
    named.parent.mkdir()
    named.write_bytes(b"MZ")
    monkeypatch.setenv("ORTULA_LIBRARY", str(named))
    cdll = StandIn([str(named), "ortula.dll"])
    assert _library._load(str(windows), cdll) == "loaded " + str(named)
    # The missing file beside the package is not handed to LoadLibrary.
    assert cdll.tried == [str(named)]


def test_windows_then_the_dll_search_path(windows):
    cdll = StandIn(["ortula.dll"])
    assert _library._load(str(windows), cdll) == "loaded ortula.dll"
    assert cdll.tried == ["ortula.dll"]


def test_windows_last_the_directories_of_path(windows, monkeypatch, tmp_path):
    # Python 3.8 and later leave PATH out of LoadLibrary's search of a bare
    # name; ctypes.util.find_library still walks it.
    on_path = str(tmp_path / "bin" / "ortula.dll")
    os.makedirs(os.path.dirname(on_path))
    open(on_path, "wb").close()
    monkeypatch.setattr(
        ctypes.util, "find_library", lambda name: on_path if name == "ortula" else None
    )
    cdll = StandIn([on_path])
    assert _library._load(str(windows), cdll) == "loaded " + on_path
    assert cdll.tried == ["ortula.dll", on_path]


def test_windows_says_where_it_looked(windows, monkeypatch, tmp_path):
    monkeypatch.setenv("ORTULA_LIBRARY", str(tmp_path / "missing.dll"))
    with pytest.raises(ImportError) as refused:
        _library._load(str(windows), StandIn([]))
    text = str(refused.value)
    assert "cannot load ortula.dll" in text
    assert str(windows / "ortula.dll") + " (missing)" in text
    assert str(tmp_path / "missing.dll") + " (missing)" in text
    assert "ortula.dll (cannot load ortula.dll)" in text
    assert "ORTULA_LIBRARY" in text and "PATH" in text


def test_windows_never_tries_the_linux_names(windows):
    names = _library._candidates(str(windows))
    assert not [n for n in names if "libortula" in n or n.endswith(".so.1")]


def test_linux_keeps_its_order(monkeypatch, tmp_path):
    # ORTULA_LIBRARY, when set, is the only name tried.
    monkeypatch.setenv("ORTULA_LIBRARY", "/opt/ortula/libortula.so.1")
    assert _library._candidates(str(tmp_path)) == ["/opt/ortula/libortula.so.1"]
    monkeypatch.delenv("ORTULA_LIBRARY")
    names = _library._candidates(str(tmp_path))
    assert names[0] == str(tmp_path / "libortula.so.1")
    assert names[-1] == "libortula.so.1"
    assert not [n for n in names if n.endswith(".dll")]
