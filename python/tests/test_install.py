"""The two ways of installing the package give a working `import ortula`
outside the source tree, with the library found without ORTULA_LIBRARY:

- `cmake --install` of a build configured with -DORTULA_BUILD_PYTHON=ON
  (the build directory comes from ORTULA_BUILD_DIR; skipped without it);
- `pip install --no-build-isolation --no-index ./python` into a virtual
  environment that sees Debian's numpy, offline.

Expected value: 9 E, 50 N on DHDN in Gauss-Krueger strip 3 is
3500000.000 5540279.542 (the C library's README example)."""

import os
import subprocess
import sys

import pytest

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECK = (
    "import ortula, sys\n"
    "x, y = ortula.Transformer(from_='geo', to='gk3').transform(9.0, 50.0)\n"
    "assert x == 3500000.0 and abs(y - 5540279.542) < 5e-4, (x, y)\n"
    "print(ortula.library_path)\n"
)


def run_outside_tree(python, tmp_path, extra_env=None):
    env = {k: v for k, v in os.environ.items() if k not in ("ORTULA_LIBRARY", "PYTHONPATH")}
    env.update(extra_env or {})
    return subprocess.run([python, "-c", CHECK], cwd=str(tmp_path), env=env, check=True,
                          capture_output=True, text=True).stdout.strip()


def test_cmake_install(tmp_path):
    build = os.environ.get("ORTULA_BUILD_DIR")
    if not build:
        pytest.skip("ORTULA_BUILD_DIR (a build with -DORTULA_BUILD_PYTHON=ON) not set")
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "--install", build, "--prefix", str(prefix)], check=True,
                   capture_output=True)
    packages = list(prefix.glob("lib*/python3*/*-packages/ortula/__init__.py"))
    assert len(packages) == 1
    library = run_outside_tree(sys.executable, tmp_path,
                               {"PYTHONPATH": str(packages[0].parent.parent)})
    assert library.startswith(str(prefix)) and library.endswith("libortula.so.1")


def test_pip_install_offline(tmp_path):
    pytest.importorskip("pip")
    venv = tmp_path / "venv"
    try:
        subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                       check=True, capture_output=True)
    except subprocess.CalledProcessError:
        pytest.skip("no venv module (python3-venv)")
    python = str(venv / "bin" / "python")
    subprocess.run([python, "-m", "pip", "install", "--no-build-isolation", "--no-index",
                    "--disable-pip-version-check", "--quiet", os.path.join(REPO, "python")],
                   check=True, capture_output=True, cwd=str(tmp_path))
    library = run_outside_tree(python, tmp_path)
    assert library.startswith(str(venv)) and library.endswith("ortula/libortula.so.1")
