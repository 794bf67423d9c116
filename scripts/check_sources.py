# The parse of scripts/check-sources.sh: every unit of a compile_commands.json
# through clang's -fsyntax-only, over a precompiled header of the external
# headers made once per set of language options.
import json
import os
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

commands, root, build, jobs, under = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
external_header = os.path.join(root, "cmake", "PrecompiledQt.h")


class Unit:
    def __init__(self, source, directory, args):
        self.source = source
        self.directory = directory
        self.compiler = args[0]
        self.defines, self.system_dirs, self.project_args, self.language = [], [], [], []
        take = None
        for a in args[1:]:
            if take is not None:
                take.append(a)
                take = None
            elif a in ("-o",):
                take = []  # the object file goes
            elif a == "-c" or os.path.realpath(a) == source:
                pass
            elif a == "-isystem":
                take = self.system_dirs
            elif a.startswith("-D"):
                self.defines.append(a)
            elif a.startswith("-I"):
                self.project_args.append(a)
            else:
                self.language.append(a)
        self.tests = "-DGTEST_HAS_PTHREAD=1" in self.defines

    def key(self):
        # A precompiled header serves only units with the same language options.
        return (self.compiler, tuple(self.language), self.tests)


def read_units():
    units = []
    for entry in json.load(open(commands)):
        source = os.path.realpath(entry["file"])
        # Files the build generates (moc, resources) exist only after a build.
        if source.startswith(os.path.realpath(build) + os.sep):
            continue
        if under and not source.startswith(os.path.join(root, under) + os.sep):
            continue
        units.append(Unit(source, entry["directory"], shlex.split(entry["command"])))
    return units


def make_header(group_index, units):
    """The precompiled header of one group: the definitions every unit of the
    group has (clang refuses a header made under one its user lacks) and every
    system folder any of them reads."""
    first = units[0]
    defines = [d for d in first.defines if all(d in u.defines for u in units)]
    dirs = []
    for u in units:
        for d in u.system_dirs:
            if d not in dirs:
                dirs.append(d)
    folder = os.path.join(build, "check-pch")
    os.makedirs(folder, exist_ok=True)
    header = os.path.join(folder, f"external{group_index}.h")
    with open(header, "w") as f:
        f.write(f'#include "{external_header}"\n')
        if first.tests:
            f.write("#include <gtest/gtest.h>\n")
    pch = header + ".pch"
    args = [first.compiler, *first.language, *defines, *sum((["-isystem", d] for d in dirs), []),
            "-x", "c++-header", header, "-o", pch]
    run = subprocess.run(args, capture_output=True, text=True)
    if run.returncode != 0:
        # No shared header for this group: its units are parsed whole.
        print(f"(no precompiled header for {len(units)} units: {run.stderr.strip()[:300]})", flush=True)
        return None
    return pch


def check(unit, pch):
    args = [unit.compiler, "-fsyntax-only", *unit.defines, *unit.project_args,
            *sum((["-isystem", d] for d in unit.system_dirs), []), *unit.language]
    if pch:
        args += ["-include-pch", pch]
    run = subprocess.run(args + [unit.source], cwd=unit.directory, capture_output=True, text=True)
    return unit.source, run.returncode, run.stderr


start = time.monotonic()
units = read_units()
groups = {}
for u in units:
    groups.setdefault(u.key(), []).append(u)
with ThreadPoolExecutor(max_workers=jobs) as pool:
    headers = dict(zip(groups, pool.map(lambda item: make_header(*item), enumerate(groups.values()))))
    failed = 0
    for source, code, stderr in pool.map(lambda u: check(u, headers[u.key()]), units):
        if code != 0:
            failed += 1
            print(f"== {os.path.relpath(source, root)}\n{stderr}", flush=True)
print(f"{len(units) - failed} of {len(units)} sources parse on their own with clang "
      f"({time.monotonic() - start:.0f} s, {jobs} at once, {len(groups)} precompiled headers)")
sys.exit(1 if failed else 0)
