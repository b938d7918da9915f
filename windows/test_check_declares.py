"""check_declares.py refuses a VBA module whose Declares drift from ortula32.h.

Each case takes windows/vba/Ortula.bas, breaks one declaration the way a
hand edit would (the first occurrence of the text is the 64-bit Office block,
then the 32-bit VBA7 block, then VB6), and expects the checker to fail with
the message that names the fault.  Run by windows/test:

    python3 -m pytest -q windows/test_check_declares.py
"""

import os
import re
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "check_declares.py")
MODULE = os.path.join(HERE, "vba", "Ortula.bas")
HEADER = os.path.join(HERE, "..", "include", "ortula32.h")
KERNEL32_32 = "/usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll"


def run(bas_text, tmp_path, *extra):
    bas = tmp_path / "Ortula.bas"
    bas.write_bytes(bas_text.encode("latin-1"))
    return subprocess.run([sys.executable, SCRIPT, str(bas), HEADER, *extra],
                          capture_output=True, text=True)


def module_text():
    with open(MODULE, encoding="latin-1") as f:
        return f.read()


def test_the_module_as_shipped_passes(tmp_path):
    result = run(module_text(), tmp_path)
    assert result.returncode == 0, result.stdout


# (what is broken, text replaced at its first occurrence, replacement,
#  expected message)
BREAKAGES = [
    ("a 16-bit number declared Long in 64-bit Office",
     "ByVal strip As Integer) As Long", "ByVal strip As Long) As Long",
     "[vba7-win64] dllTrans: argument 11 (strip) is ByVal Long, expected ByVal Integer"),
    ("a text pointer declared Long in 64-bit Office",
     'Alias "fehler" () As LongPtr', 'Alias "fehler" () As Long',
     "dllFehler: result Long, expected As LongPtr"),
    ("an output passed ByVal",
     "ByRef eastOut As Double, ByRef northOut As Double, _\n"
     "    ByVal coordSystemOut",
     "ByVal eastOut As Double, ByRef northOut As Double, _\n"
     "    ByVal coordSystemOut",
     "argument 6 (eastOut) is ByVal Double, expected ByRef Double"),
    ("PtrSafe left out under VBA7",
     'Private Declare PtrSafe Function dllBereich Lib "ORTULA64.DLL"',
     'Private Declare Function dllBereich Lib "ORTULA64.DLL"',
     "[vba7-win64] dllBereich: PtrSafe missing under VBA7"),
    ("PtrSafe in the VB6 block",
     'Private Declare Function dllBereich Lib "ORTULA32.DLL"',
     'Private Declare PtrSafe Function dllBereich Lib "ORTULA32.DLL"',
     "[vb6] dllBereich: PtrSafe in VB6"),
    ("a misspelt entry point",
     'Alias "urheber"', 'Alias "Urheber"',
     '"Urheber" is not a function of ortula32.h'),
    ("the 64-bit DLL bound from 32-bit Office",
     'Declare PtrSafe Function dllTrans Lib "ORTULA32.DLL"',
     'Declare PtrSafe Function dllTrans Lib "ORTULA64.DLL"',
     "[vba7-win32] dllTrans: binds ORTULA64.DLL, this world needs ORTULA32.DLL"),
    ("an argument left out",
     "ByVal coordSystem As Integer, ByVal refSystem As Integer, _\n    ByVal strip As Integer) As Long",
     "ByVal coordSystem As Integer, ByVal refSystem As Integer) As Long",
     "dllMeritrans: 6 arguments, the function takes 7"),
    ("a function not declared at all in 64-bit Office",
     'Private Declare PtrSafe Function dllVersion Lib "ORTULA64.DLL" Alias "version" () As LongPtr\n',
     "",
     '[vba7-win64] "version" of ORTULA64.DLL is not declared'),
    ("the text length taken as a pointer",
     "ByVal lpString As LongPtr) As Long", "ByVal lpString As LongPtr) As LongPtr",
     "lstrlenA: result LongPtr, expected As Long"),
    ("an #If left open",
     "#End If\nPrivate Declare PtrSafe Function lstrlenA", "Private Declare PtrSafe Function lstrlenA",
     "#If without #End If"),
    ("a constant with another value than the header's",
     "Public Const ORTULA_GK6 As Long = 4", "Public Const ORTULA_GK6 As Long = 6",
     "constant ORTULA_GK6: 6, ortula32.h defines 4"),
    ("the renamed UTM constant with the value of another system",
     "Public Const ORTULA_UTM_GRID As Long = 3", "Public Const ORTULA_UTM_GRID As Long = 4",
     "constant ORTULA_UTM_GRID (ORTULA_UTM in C): 4, ortula32.h defines 3"),
    ("a constant the header does not have",
     "Public Const ORTULA_REF_USER As Long = 100", "Public Const ORTULA_REF_USR As Long = 100",
     "constant ORTULA_REF_USR: ortula32.h has no macro of that name"),
    ("a constant in hexadecimal that reads as another number",
     "Public Const ORTULA_REF_NONE As Long = 99", "Public Const ORTULA_REF_NONE As Long = &H99",
     "constant ORTULA_REF_NONE: 153, ortula32.h defines 99"),
]


@pytest.mark.parametrize("what, old, new, message", BREAKAGES, ids=[b[0] for b in BREAKAGES])
def test_a_broken_declaration_is_refused(tmp_path, what, old, new, message):
    text = module_text().replace("\r\n", "\n")
    assert old in text, "the case no longer matches the module: " + what
    result = run(text.replace(old, new, 1), tmp_path)
    assert result.returncode == 1
    # line numbers move with every edit of the module; the rest must match
    assert message in re.sub(r"line \d+, ", "", result.stdout), result.stdout


def test_constants_in_other_spellings_pass(tmp_path):
    # The same values as the header's, written as VBA also allows: a
    # hexadecimal Long, an Integer without a type.
    text = module_text().replace("\r\n", "\n")
    text = text.replace("Public Const ORTULA_REF_USER As Long = 100",
                        "Public Const ORTULA_REF_USER As Long = &H64&", 1)
    text = text.replace("Public Const ORTULA_BMN As Long = 5", "Const ORTULA_BMN = 5", 1)
    result = run(text, tmp_path)
    assert result.returncode == 0, result.stdout


@pytest.mark.skipif(not os.path.exists(KERNEL32_32), reason="Wine's kernel32.dll not installed")
def test_a_dll_without_the_eight_exports_is_refused(tmp_path):
    # kernel32.dll standing in for ORTULA32.DLL: none of the eight is there.
    result = run(module_text(), tmp_path, "--dll32", KERNEL32_32)
    assert result.returncode == 1
    assert '"trans" is not exported by ORTULA32.DLL' in result.stdout, result.stdout
