#!/usr/bin/env python3
"""Keeps the Declare statements of windows/vba/Ortula.bas honest.

No Office runs here, so the module is read as the VBA compiler would read
it, once for each of its three worlds:

  vba7-win64   64-bit Office (VBA7 and Win64 true)  -> ORTULA64.DLL
  vba7-win32   32-bit Office 2010 and later (VBA7)   -> ORTULA32.DLL
  vb6          VB6 and Office before 2010            -> ORTULA32.DLL

and in each of them

  - every Declare names (by its Alias, or its own name) a function the DLL
    it binds exports: the eight of ortula32.h for ORTULA32.DLL and
    ORTULA64.DLL (read from the built DLLs with --dll32/--dll64), kernel32's
    from Wine's kernel32.dll (--kernel32-32/--kernel32-64);
  - the eight are declared once each, against the DLL of that world;
  - each one's arguments match its prototype in ortula32.h in number, order
    and type: ByVal Integer for the 16-bit numbers, ByVal Double for double,
    ByRef Double for double*, Long for the logical result, and for the text
    pointers LongPtr under VBA7 (Long in VB6);
  - PtrSafe is there under VBA7 and absent in VB6.

Its numeric constants named ORTULA_... are the macros of ortula32.h of the
same name and value (ORTULA_UTM_GRID is ORTULA_UTM: the module's worksheet
function ORTULA_UTM takes that name, and VBA names ignore case), in every
branch of the module's #If blocks.

--generate FILE writes the declarations of the two VBA7 worlds as a C
header, so that vba_client.c calls the DLLs exactly as they describe.

  check_declares.py [--dll32 DLL] [--dll64 DLL] [--kernel32-32 DLL]
                    [--kernel32-64 DLL] [--generate HEADER] Ortula.bas ortula32.h

Exits 1 and names each mismatch when the module and the header disagree.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

WORLDS = {
    "vba7-win64": {"VBA7": True, "WIN64": True, "dll": "ORTULA64.DLL"},
    "vba7-win32": {"VBA7": True, "WIN64": False, "dll": "ORTULA32.DLL"},
    "vb6": {"VBA7": False, "WIN64": False, "dll": "ORTULA32.DLL"},
}

ORTULA_DLLS = ("ORTULA32.DLL", "ORTULA64.DLL")

# kernel32's functions the module may declare, as (mode, type) per argument
# and the result type; "ptr" is LongPtr under VBA7 and Long in VB6.
KERNEL32 = {
    "lstrlenA": ([("ByVal", "ptr")], "Long"),
    "RtlMoveMemory": ([("ByRef", "Any"), ("ByVal", "ptr"), ("ByVal", "ptr")], None),
    "LoadLibraryA": ([("ByVal", "String")], "ptr"),
}

# C types of ortula32.h and what a Declare gives for them.
C_ARGUMENTS = {
    "double": ("ByVal", "Double"),
    "double*": ("ByRef", "Double"),
    "ortula_number": ("ByVal", "Integer"),
}
C_RESULTS = {"ortula_logical": "Long", "const char*": "ptr"}

errors = []


def fail(message):
    errors.append(message)
    print("FAIL: " + message)


# --- ortula32.h -------------------------------------------------------------


def read_prototypes(header_path):
    """{name: ([c_type, ...], result_type)} of the exported functions."""
    text = open(header_path, encoding="latin-1").read()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    prototypes = {}
    for m in re.finditer(r"^ORTULA_API\s+([\w ]+\*?)\s*ORTULA_CALL\s+(\w+)\s*\(([^)]*)\)\s*;", text, re.M):
        result = " ".join(m.group(1).split()).replace(" *", "*")
        arguments = []
        for argument in m.group(3).split(","):
            argument = " ".join(argument.split())
            if argument in ("", "void"):
                continue
            c_type = re.sub(r"\w+$", "", argument)  # drop the parameter name
            arguments.append(c_type.replace(" ", "").replace("const", "const "))
        prototypes[m.group(2)] = (arguments, result)
    return prototypes


def read_macros(header_path):
    """{name: value} of the header's #define NAME <whole number>."""
    text = open(header_path, encoding="latin-1").read()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return {m.group(1): int(m.group(2))
            for m in re.finditer(r"^\s*#\s*define\s+(\w+)\s+(-?\d+)\s*$", text, re.M)}


# --- Ortula.bas --------------------------------------------------------------


def logical_lines(bas_path):
    """The module's lines with continuations joined and comments removed."""
    raw = open(bas_path, encoding="latin-1").read().replace("\r\n", "\n").split("\n")
    lines, pending, first = [], "", None
    for number, line in enumerate(raw, 1):
        line = strip_comment(line)
        if first is None:
            first = number
        if line.endswith(" _"):
            pending += line[:-2] + " "
            continue
        lines.append((first, pending + line))
        pending, first = "", None
    return lines


def strip_comment(line):
    in_string = False
    for i, ch in enumerate(line):
        if ch == '"':
            in_string = not in_string
        elif ch == "'" and not in_string:
            return line[:i].rstrip()
    stripped = line.rstrip()
    if re.match(r"\s*Rem\b", stripped, re.I):
        return ""
    return stripped


def evaluate(condition, world):
    """A #If condition over VBA7 and Win64 (Not, And, Or)."""
    tokens = re.findall(r"\w+|\(|\)", condition)
    python = []
    for token in tokens:
        upper = token.upper()
        if upper in ("VBA7", "WIN64"):
            python.append(str(world[upper]))
        elif upper in ("VBA6", "WIN32"):
            python.append("True")
        elif upper in ("MAC",):
            python.append("False")
        elif upper in ("NOT", "AND", "OR"):
            python.append(upper.lower())
        elif token in "()":
            python.append(token)
        else:
            raise ValueError("unknown compiler constant " + token)
    return bool(eval(" ".join(python), {"__builtins__": {}}))


def active_lines(lines, world, bas_path):
    """The lines the VBA compiler sees in `world`."""
    stack = []  # (this branch active, some branch taken, enclosing active)
    active = True
    seen = []
    for number, line in lines:
        directive = re.match(r"\s*#(If|ElseIf|Else|End If)\b(.*?)(\bThen)?\s*$", line, re.I)
        if directive:
            kind = directive.group(1).lower()
            if kind == "if":
                taken = active and evaluate(directive.group(2), world)
                stack.append((taken, taken, active))
            elif kind == "elseif":
                _, done, outer = stack.pop()
                taken = outer and not done and evaluate(directive.group(2), world)
                stack.append((taken, done or taken, outer))
            elif kind == "else":
                _, done, outer = stack.pop()
                stack.append((outer and not done, True, outer))
            else:
                stack.pop()
            active = stack[-1][0] if stack else True
            continue
        if active:
            seen.append((number, line))
    if stack:
        fail("%s: #If without #End If" % bas_path)
    return seen


DECLARE = re.compile(
    r"^\s*(?:(?:Public|Private)\s+)?Declare\s+(PtrSafe\s+)?(Function|Sub)\s+(\w+)\s+"
    r'Lib\s+"([^"]+)"(?:\s+Alias\s+"([^"]+)")?\s*\((.*)\)(?:\s+As\s+(\w+))?\s*$',
    re.I,
)
PARAMETER = re.compile(r"^(?:Optional\s+)?(ByVal\s+|ByRef\s+)?(\w+)\s+As\s+(\w+)$", re.I)


def declares(lines):
    found = []
    for number, line in lines:
        if not re.search(r"\bDeclare\b", line):
            continue
        m = DECLARE.match(line)
        if not m:
            fail("line %d: Declare not understood: %s" % (number, line.strip()))
            continue
        parameters = []
        for text in filter(None, (p.strip() for p in m.group(6).split(","))):
            p = PARAMETER.match(text)
            if not p:
                fail("line %d: parameter not understood: %s" % (number, text))
                continue
            mode = (p.group(1) or "ByRef").strip()  # VBA passes ByRef unless told
            parameters.append((mode.capitalize().replace("Byval", "ByVal").replace("Byref", "ByRef"),
                               p.group(2), p.group(3)))
        found.append({
            "line": number,
            "ptrsafe": bool(m.group(1)),
            "sub": m.group(2).lower() == "sub",
            "name": m.group(3),
            "lib": m.group(4),
            "entry": m.group(5) or m.group(3),
            "parameters": parameters,
            "result": m.group(7),
        })
    return found


CONSTANT = re.compile(
    r"^\s*(?:(?:Public|Private|Global)\s+)?Const\s+(\w+)(?:\s+As\s+(\w+))?\s*=\s*(.+?)\s*$",
    re.I,
)
VBA_NUMBER = re.compile(r"^(-?)(?:(\d+)|&H([0-9A-F]+))([&%]?)$", re.I)


def vba_number(m):
    """The value of a VBA literal: &H literals without the Long suffix & are
    Integers up to FFFF (&HFFFF is -1), Longs above."""
    if m.group(2):
        magnitude = int(m.group(2))
    else:
        magnitude = int(m.group(3), 16)
        if m.group(4) != "&" and 0x7FFF < magnitude <= 0xFFFF:
            magnitude -= 0x10000
        elif 0x7FFFFFFF < magnitude <= 0xFFFFFFFF:
            magnitude -= 0x100000000
    return -magnitude if m.group(1) else magnitude

# Constants of the module whose macro in C has another name.
C_NAME_OF_VBA = {"ORTULA_UTM_GRID": "ORTULA_UTM"}


def constants(lines):
    """[(line, name, value)] of the module's numeric ORTULA_ constants, all
    branches of its #If blocks included."""
    found = []
    for number, line in lines:
        m = CONSTANT.match(line)
        if not m or not m.group(1).upper().startswith("ORTULA_"):
            continue
        value = VBA_NUMBER.match(m.group(3))
        if value is None:
            if not m.group(3).startswith('"'):
                fail("line %d: constant %s = %s not understood" % (number, m.group(1), m.group(3)))
            continue
        found.append((number, m.group(1), vba_number(value)))
    return found


def check_constants(found, macros, header_path):
    header = os.path.basename(header_path)
    for number, name, value in found:
        c_name = C_NAME_OF_VBA.get(name.upper(), name.upper())
        shown = name if c_name == name.upper() else "%s (%s in C)" % (name, c_name)
        at = "line %d, constant %s: " % (number, shown)
        if c_name not in macros:
            fail(at + "%s has no macro of that name" % header)
        elif macros[c_name] != value:
            fail(at + "%d, %s defines %d" % (value, header, macros[c_name]))


# --- export tables -----------------------------------------------------------


def exports(dll_path):
    objdump = shutil.which("objdump") or shutil.which("x86_64-w64-mingw32-objdump")
    out = subprocess.run([objdump, "-p", dll_path], capture_output=True, text=True, check=True)
    names, inside = set(), False
    for line in out.stdout.splitlines():
        if line.startswith("[Ordinal/Name Pointer] Table"):
            inside = True
        elif inside and not line.strip():
            inside = False
        elif inside:
            names.add(line.split()[-1])
    return names


# --- checks ------------------------------------------------------------------


def expected_type(vba_type, world):
    if vba_type == "ptr":
        return "LongPtr" if world["VBA7"] else "Long"
    return vba_type


def check_world(name, world, found, prototypes, tables):
    where = "[%s] " % name
    bound = {}
    for d in found:
        at = "%sline %d, %s: " % (where, d["line"], d["name"])
        if d["ptrsafe"] != world["VBA7"]:
            fail(at + ("PtrSafe missing under VBA7" if world["VBA7"] else "PtrSafe in VB6"))
        lib = d["lib"].upper()
        if lib in ORTULA_DLLS:
            if lib != world["dll"]:
                fail(at + "binds %s, this world needs %s" % (d["lib"], world["dll"]))
            if d["entry"] not in prototypes:
                fail(at + '"%s" is not a function of ortula32.h' % d["entry"])
                continue
            if d["entry"] in bound:
                fail(at + '"%s" declared twice' % d["entry"])
            bound[d["entry"]] = d
            arguments, result = prototypes[d["entry"]]
            want = [C_ARGUMENTS[c] for c in arguments]
            want_result = expected_type(C_RESULTS[result], world)
        elif lib in ("KERNEL32", "KERNEL32.DLL"):
            lib = "KERNEL32"
            if d["entry"] not in KERNEL32:
                fail(at + 'kernel32 function "%s" has no expected signature here' % d["entry"])
                continue
            want, want_result = KERNEL32[d["entry"]]
            want_result = want_result and expected_type(want_result, world)
        else:
            fail(at + "binds the unknown DLL " + d["lib"])
            continue
        table = tables.get((lib, world["dll"]))
        if table is not None and d["entry"] not in table:
            fail(at + '"%s" is not exported by %s' % (d["entry"], d["lib"]))
        got = [(mode, vba_type) for mode, _, vba_type in d["parameters"]]
        want = [(mode, expected_type(t, world)) for mode, t in want]
        if len(got) != len(want):
            fail(at + "%d arguments, the function takes %d" % (len(got), len(want)))
        for k, (g, w) in enumerate(zip(got, want)):
            if g[0].lower() != w[0].lower() or g[1].lower() != w[1].lower():
                fail(at + "argument %d (%s) is %s %s, expected %s %s"
                     % (k + 1, d["parameters"][k][1], g[0], g[1], w[0], w[1]))
        if want_result is None and not d["sub"]:
            fail(at + "declared as a Function, the function returns nothing")
        if want_result is not None:
            if d["sub"] or not d["result"] or d["result"].lower() != want_result.lower():
                fail(at + "result %s, expected As %s" % (d["result"] or "missing", want_result))
    for entry in prototypes:
        if entry not in bound:
            fail(where + '"%s" of %s is not declared' % (entry, world["dll"]))


# --- the C header for vba_client.c ------------------------------------------

C_OF_VBA = {
    ("ByVal", "double"): "double",
    ("ByRef", "double"): "double*",
    ("ByVal", "integer"): "vba_integer",
    ("ByVal", "long"): "int32_t",
    ("ByVal", "longptr"): "intptr_t",
    ("ByRef", "any"): "void*",
    ("ByVal", "string"): "const char*",
}
C_RESULT_OF_VBA = {"long": "int32_t", "longptr": "intptr_t"}


def c_declarations(found):
    out = []
    for d in found:
        arguments = ", ".join(C_OF_VBA[(m, t.lower())] for m, _, t in d["parameters"]) or "void"
        result = "void" if d["sub"] else C_RESULT_OF_VBA[d["result"].lower()]
        out.append("typedef %s(VBA_CALL* vba_%s_fn)(%s);" % (result, d["name"], arguments))
    out.append("struct vba_api {")
    out += ["    vba_%s_fn %s;" % (d["name"], d["name"]) for d in found]
    out.append("};")
    out.append("/* Binds every declaration through resolve(lib, entry); 0 when one fails. */")
    out.append("static int vba_bind(struct vba_api* api, FARPROC (*resolve)(const char*, const char*)) {")
    out.append("    FARPROC fn;")
    for d in found:
        out.append('    if (!(fn = resolve("%s", "%s"))) return 0;' % (d["lib"], d["entry"]))
        out.append("    api->%s = (vba_%s_fn)(void (*)(void))fn;" % (d["name"], d["name"]))
    out.append("    return 1;")
    out.append("}")
    out.append('#define VBA_DLL "%s"' % next(d["lib"] for d in found if d["lib"].upper() in ORTULA_DLLS))
    return out


def write_header(path, per_world):
    lines = [
        "/* Written by windows/check_declares.py from windows/vba/Ortula.bas: its",
        " * Declare statements as C, for vba_client.c.  Do not edit. */",
        "#ifndef ORTULA_VBA_DECLARES_H",
        "#define ORTULA_VBA_DECLARES_H",
        "#include <windows.h>",
        "#include <stdint.h>",
        "/* winnt.h makes this one a macro for memmove; here it is the Declare. */",
        "#undef RtlMoveMemory",
        "",
        "/* A VBA Integer passed ByVal: 16 bits, sign-extended into a whole",
        " * argument slot. */",
        "typedef intptr_t vba_integer;",
        "#define VBA_CALL __stdcall",
        "",
        "#if defined(_WIN64)",
    ]
    lines += c_declarations(per_world["vba7-win64"])
    lines.append("#else")
    lines += c_declarations(per_world["vba7-win32"])
    lines += ["#endif", "", "#endif"]
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("bas")
    parser.add_argument("header")
    parser.add_argument("--dll32")
    parser.add_argument("--dll64")
    parser.add_argument("--kernel32-32", dest="kernel32_32")
    parser.add_argument("--kernel32-64", dest="kernel32_64")
    parser.add_argument("--generate")
    args = parser.parse_args()

    prototypes = read_prototypes(args.header)
    if len(prototypes) != 8:
        fail("%s: %d exported prototypes found, expected 8" % (args.header, len(prototypes)))
    tables = {}
    for lib, dll, path in (("ORTULA32.DLL", "ORTULA32.DLL", args.dll32),
                           ("ORTULA64.DLL", "ORTULA64.DLL", args.dll64),
                           ("KERNEL32", "ORTULA32.DLL", args.kernel32_32),
                           ("KERNEL32", "ORTULA64.DLL", args.kernel32_64)):
        if path:
            tables[(lib, dll)] = exports(path)
    for lib in ORTULA_DLLS:
        if (lib, lib) in tables and tables[(lib, lib)] != set(prototypes):
            fail("%s exports %s, ortula32.h declares %s"
                 % (lib, sorted(tables[(lib, lib)]), sorted(prototypes)))

    lines = logical_lines(args.bas)
    found_constants = constants(lines)
    check_constants(found_constants, read_macros(args.header), args.header)
    print("%-11s %2d constants" % ("constants", len(found_constants)))
    per_world = {}
    for name, world in WORLDS.items():
        per_world[name] = declares(active_lines(lines, world, args.bas))
        check_world(name, world, per_world[name], prototypes, tables)
        print("%-11s %2d Declares, %s" % (name, len(per_world[name]), world["dll"]))

    if args.generate and not errors:
        write_header(args.generate, per_world)
    if errors:
        print("check_declares: %d mismatches" % len(errors))
        return 1
    checked = ", ".join(sorted(path for path in (args.dll32, args.dll64, args.kernel32_32,
                                                  args.kernel32_64) if path)) or "no DLLs"
    print("check_declares: the Declares and constants match ortula32.h (export tables: %s)"
          % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
