"""Builds libortula.so.1 with CMake and puts it inside the Python package.

Used by `pip install --no-build-isolation ./python`; the metadata is in
pyproject.toml. The library's sources are those of the tree this folder
lies in. Needs cmake and a C++ compiler (scripts/setup build).
"""

import os
import shutil
import subprocess

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(SOURCE, "build-python-package")
SONAME = "libortula.so.1"


class BuildWithLibrary(build_py):
    def run(self):
        super().run()
        subprocess.check_call(
            ["cmake", "-S", SOURCE, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
             "-DORTULA_BUILD_TESTS=OFF", "-DORTULA_BUILD_TOOLS=OFF"]
        )
        subprocess.check_call(["cmake", "--build", BUILD, "--target", "ortula_shared", "-j2"])
        target = os.path.join(self.build_lib, "ortula", SONAME)
        shutil.copyfile(os.path.realpath(os.path.join(BUILD, SONAME)), target)
        os.chmod(target, 0o755)


class BinaryDistribution(Distribution):
    """The wheel carries a shared library, so it is tied to the platform."""

    def has_ext_modules(self):
        return True


setup(
    cmdclass={"build_py": BuildWithLibrary},
    distclass=BinaryDistribution,
    # setuptools' own build tree beside the CMake one, not in ./build
    options={"build": {"build_base": os.path.join(BUILD, "setuptools")}},
)
