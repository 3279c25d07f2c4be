#!/usr/bin/env python3
"""The include rules that keep the layers of the source tree apart. Each rule names a folder
and the folders (or headers) its files may not include; the test fails naming every include
that breaks one.

Usage: layering_test.py SOURCE_DIR   (the repository's src/ folder)
"""

import os
import re
import sys

# (folder under src/, forbidden include prefixes, why)
APP = ["shell/", "screens/", "integrations/", "cli/", "host/"]
RULES = [
    ("store/", APP, "the core knows nothing of the application"),
    ("effectiveness/", APP, "the core knows nothing of the application"),
    ("snapshot/", APP, "the core knows nothing of the application"),
    ("analytics/", APP, "the core knows nothing of the application"),
    # Inside the core: store, then effectiveness, then the snapshot that gathers both, then the
    # analytics over a snapshot.
    ("store/", ["effectiveness/", "snapshot/", "analytics/"],
     "the store reads and writes files; what is computed from them sits above it"),
    ("effectiveness/", ["snapshot/", "analytics/"],
     "a snapshot holds the statistics, which know nothing of it"),
    ("snapshot/", ["analytics/"], "the analytics are views of a snapshot, which knows nothing of them"),
    ("screens/", ["shell/", "cli/", "host/"],
     "pages take what they need from the application from screens/page/"),
    ("integrations/", ["shell/", "cli/", "host/"],
     "outside integrations are used by the application, not the other way round"),
    ("shell/", ["cli/", "host/"], "the programs sit on top of the application"),
]
QT_FREE = ["store/", "effectiveness/", "snapshot/", "analytics/"]

# Inside screens/, the folders below the pages and the screens folders each may include; every
# other screens/ folder is a page or panel family, which may include any of them.
BELOW_PAGES = {
    "screens/page/": (["screens/page/"], "what pages need from the application sits below every page"),
    "screens/kit/": (["screens/page/", "screens/kit/", "screens/table/"],
                     "the widget kit serves every page and includes none"),
    "screens/table/": (["screens/page/", "screens/kit/", "screens/table/"],
                       "the table machinery serves every page and includes none; pages pass their declarations"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    src = sys.argv[1]
    broken = []
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, target = match.groups()
                    if kind == "<" and any(relative.startswith(f) for f in QT_FREE) \
                            and re.match(r"Q[A-Za-z]", target):
                        broken.append(f"{relative}:{number}: includes Qt <{target}>: the core is pure C++")
                    if kind != '"':
                        continue
                    for folder, (allowed, why) in BELOW_PAGES.items():
                        if relative.startswith(folder) and target.startswith("screens/") \
                                and not any(target.startswith(a) for a in allowed):
                            broken.append(f'{relative}:{number}: includes "{target}": {why}')
                    for folder, forbidden, why in RULES:
                        if relative.startswith(folder) and any(target.startswith(p) for p in forbidden):
                            broken.append(f'{relative}:{number}: includes "{target}": {why}')
    for line in broken:
        print(line)
    if broken:
        return 1
    print("every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
