#!/usr/bin/env python3
"""Every library file the build links must belong to a Debian package that the bootstrap
installs, or to one of their dependencies (or to the base system). A machine that happens to
have a -dev package installed for another reason links fine, while a fresh machine stops at
"cannot find -lz": this test finds such a library from the link lines of any build.

Usage: link_packages_test.py BUILD_DIR BOOTSTRAP_SCRIPT
Exits 0 when every linked library is covered, 1 naming the missing packages, 77 (skipped)
where dpkg is not available.
"""

import os
import re
import shutil
import subprocess
import sys

SKIP = 77
# What the README's commands assume of a fresh machine besides the packages Debian always has.
BASE_PACKAGES = ["git", "sudo", "make", "python3"]


def _run(args):
    return subprocess.run(args, capture_output=True, text=True, check=False)


def _link_lines(build_dir):
    """The library arguments of every link step, from Ninja's or Make's build files."""
    lines = []
    ninja = os.path.join(build_dir, "build.ninja")
    if os.path.exists(ninja):
        with open(ninja, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line.startswith("LINK_LIBRARIES = "):
                    lines.append(line[len("LINK_LIBRARIES = "):])
    for root, _, files in os.walk(build_dir):
        if "link.txt" in files:
            with open(os.path.join(root, "link.txt"), encoding="utf-8") as f:
                lines.append(f.read())
    return lines


def _library_files(build_dir):
    """Absolute paths of the system libraries linked (files inside the build are our own)."""
    build_dir = os.path.realpath(build_dir)
    found = set()
    compiler = shutil.which("c++") or shutil.which("g++")
    for line in _link_lines(build_dir):
        for arg in line.split():
            if arg.startswith("-l") and len(arg) > 2 and compiler:
                name = arg[2:]
                for candidate in (f"lib{name}.so", f"lib{name}.a"):
                    path = _run([compiler, f"-print-file-name={candidate}"]).stdout.strip()
                    if os.path.isabs(path) and os.path.exists(path):
                        found.add(path)
                        break
                else:
                    found.add(arg)  # reported as not found at all
            elif os.path.isabs(arg) and re.search(r"\.(so(\.[0-9.]+)?|a)$", arg):
                if not os.path.realpath(arg).startswith(build_dir + os.sep):
                    found.add(arg)
    return sorted(found)


def _owner(path):
    """The package that owns `path` (the link itself, else what it points to)."""
    for candidate in (path, os.path.realpath(path)):
        result = _run(["dpkg-query", "-S", candidate])
        if result.returncode == 0 and result.stdout:
            first = result.stdout.splitlines()[0]
            return first.split(": ", 1)[0].split(",")[0].strip().split(":")[0]
    return None


def _installed():
    """name -> (depends, provides, essential, priority) of every installed package."""
    fmt = "${Package}\t${Status}\t${Essential}\t${Priority}\t${Pre-Depends}\t${Depends}\t${Provides}\n"
    result = _run(["dpkg-query", "-W", "-f=" + fmt])
    packages = {}
    for line in result.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) != 7 or not fields[1].endswith("installed") or "not-installed" in fields[1]:
            continue
        name, _, essential, priority, predepends, depends, provides = fields
        packages[name] = {
            "depends": ", ".join(x for x in (predepends, depends) if x),
            "provides": [p.split("(")[0].strip() for p in provides.split(",") if p.strip()],
            "base": essential == "yes" or priority == "required",
        }
    return packages


def _bare(name):
    return name.split("(")[0].strip().split(":")[0]


def _closure(roots, packages):
    """The packages apt brings in for `roots` (no recommends): for a choice "a | b", the first
    alternative, or the installed package that provides it when it is virtual."""
    providers = {}
    for name, info in packages.items():
        for virtual in info["provides"]:
            providers.setdefault(virtual, []).append(name)
    seen = set()
    todo = list(roots)
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        info = packages.get(name)
        if info is None:
            continue
        for clause in info["depends"].split(","):
            clause = clause.strip()
            if not clause:
                continue
            alternatives = [_bare(a) for a in clause.split("|")]
            first = alternatives[0]
            if first in packages:
                todo.append(first)
            elif first in providers:
                todo.extend(providers[first])
            else:
                todo.extend(a for a in alternatives[1:] if a in packages)
    return seen


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir, bootstrap = sys.argv[1], sys.argv[2]
    if not shutil.which("dpkg-query"):
        print("dpkg-query not found: not a Debian system, nothing to check")
        return SKIP
    listed = _run(["bash", bootstrap, "--list-packages"])
    if listed.returncode != 0 or not listed.stdout.strip():
        print(f"{bootstrap} --list-packages failed: {listed.stderr.strip()}")
        return 1
    bootstrap_packages = listed.stdout.split()
    libraries = _library_files(build_dir)
    if not libraries:
        print(f"no link lines found under {build_dir}")
        return 1

    packages = _installed()
    roots = bootstrap_packages + BASE_PACKAGES + [n for n, i in packages.items() if i["base"]]
    covered = _closure(roots, packages)

    missing = {}
    for library in libraries:
        if not os.path.isabs(library):
            missing.setdefault(f"(no file for {library})", []).append(library)
            continue
        owner = _owner(library)
        if owner is None:
            missing.setdefault("(owned by no package)", []).append(library)
        elif owner not in covered:
            missing.setdefault(owner, []).append(library)
    for owner, files in sorted(missing.items()):
        print(f"missing from the bootstrap's packages: {owner} (for {', '.join(files)})")
    if missing:
        return 1
    print(f"{len(libraries)} linked libraries, all from the bootstrap's packages or their dependencies")
    return 0


if __name__ == "__main__":
    sys.exit(main())
