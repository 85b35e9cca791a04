#!/usr/bin/env python3
"""The layer check: every #include "..." of src/, tools/ and bench/ points down
a layer, never up or sideways, and nothing outside src/jet reaches into the
engine's inside (it includes jet/Jet.h; the few places that inspect the
inside name what they include below). Run from anywhere; exits 1 and lists
each fault, exits 0 with a summary when there is none.

  python3 tools/check-layers.py [ROOT]
"""
import os
import re
import sys

# The folders of src/ from the bottom up; a folder may include its own files
# and those of a lower rank. Folders of one rank do not include each other.
SRC_LAYERS = {
    "text": 0,
    "jet": 1,
    "platform": 2,
    "settings": 3,
    "lang": 3,
    "dictionary": 3,
    "userdata": 3,
    "ui/common": 4,
    "ui/about": 5,
    "ui/editor": 5,
    "ui/splash": 5,
    "ui/words": 5,
    "ui/main": 6,
    "app": 7,
}

# The engine's own layers, from the bottom up (Jet.h at the top of them).
JET_LAYERS = {
    "base": 0,
    "os": 1,
    "storage": 2,
    "format": 3,
    "index": 4,
    "read": 5,
    "write": 6,
    "create": 7,
}

# The rooms of src/dictionary, from the bottom up. The files at its top
# (Field.h) are the vocabulary every room shares.
DICTIONARY_ROOMS = {
    "": 0,
    "import": 1,
    "pivot": 2,
    "search": 1,
    "forms": 2,
    "store": 2,
    "session": 3,
}
# The rooms that use the engine (through jet/Jet.h).
DICTIONARY_ENGINE_ROOMS = {"store", "import"}

# Outside src/jet, the engine is used through its public face only ...
PUBLIC_FACE = "jet/Jet.h"
# ... except where a program inspects or builds the inside itself.
INSIDE_ALLOWED = {
    # lexara-mdb's check, recover, import and write commands.
    "tools/lexara-mdb/": {
        "jet/base/Error.h",
        "jet/create/DatabaseCreator.h",
        "jet/format/TextEncoder.h",
        "jet/os/LockWait.h",
        "jet/os/OsFile.h",
        "jet/read/Database.h",
        "jet/read/IndexVerifier.h",
        "jet/read/MapVerifier.h",
        "jet/storage/Journal.h",
        "jet/storage/ReadPass.h",
        "jet/write/LiveRows.h",
        "jet/write/WritableDatabase.h",
    },
    # The reading benchmark writes synthetic pages itself.
    "bench/jet-read/": {
        "jet/format/DataPage.h",
        "jet/format/UsageMap.h",
    },
    # The generator of the sort-order tables.
    "tools/sortorder-gen/": None,  # None: any engine header
}

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def src_folder(rel):
    """src/ui/main/X.cpp -> ui/main; src/jet/read/X.h -> jet; None outside src."""
    parts = rel.split("/")
    if parts[0] != "src" or len(parts) < 3:
        return None
    if parts[1] == "ui" and len(parts) > 3:
        return "ui/" + parts[2]
    return parts[1]


def sub_room(rel, top):
    """The room under src/<top>/ ("" for a file at its top)."""
    parts = rel.split("/")
    return parts[2] if len(parts) > 3 else ""


def included_rel(including, target, root):
    """The path from the root of what `target` names: the src/ path for an
    include by its folder path, else the path beside the including file."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    return "src/" + target


def check(root):
    faults = []
    counted = 0
    for top in ("src", "tools", "bench"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        counted += 1
                        fault = judge(rel, included_rel(rel, m.group(1), root), m.group(1))
                        if fault:
                            faults.append(f"{rel}:{number}: includes {m.group(1)}: {fault}")
    return faults, counted


def judge(rel, target, written):
    source, dest = src_folder(rel), src_folder(target)
    if dest is None:
        return None
    if dest not in SRC_LAYERS:
        return f"src/{dest} has no place in the layers (give it one in tools/check-layers.py)"
    if source is not None and source not in SRC_LAYERS:
        return f"src/{source} has no place in the layers (give it one in tools/check-layers.py)"

    # Into the engine.
    if dest == "jet":
        if source == "jet":
            return judge_inside_jet(rel, target)
        if source is not None and (source != "dictionary" or
                                   sub_room(rel, "dictionary") not in DICTIONARY_ENGINE_ROOMS):
            return "in src/, the engine is used by the dictionary's store/ and import/ rooms only"
        if target == "src/" + PUBLIC_FACE:
            return None
        for prefix, allowed in INSIDE_ALLOWED.items():
            if rel.startswith(prefix) and (allowed is None or written in allowed):
                return None
        return f"into the engine's inside (include {PUBLIC_FACE})"

    if source is None:  # tools/ and bench/ use any layer of src/
        return None
    if source == dest:
        if source == "dictionary":
            return judge_rooms(rel, target)
        return None
    if SRC_LAYERS[dest] >= SRC_LAYERS[source]:
        side = "sideways" if SRC_LAYERS[dest] == SRC_LAYERS[source] else "up"
        return f"points {side}: src/{source} is not above src/{dest}"
    return None


def judge_inside_jet(rel, target):
    parts, tparts = rel.split("/"), target.split("/")
    if len(tparts) == 3:  # src/jet/Jet.h: the face, for those outside
        return "the engine's own files include the layer they need, not its public face"
    if len(parts) == 3:  # Jet.h itself
        return None
    here, there = parts[2], tparts[2]
    if here not in JET_LAYERS or there not in JET_LAYERS:
        return f"jet/{here if here not in JET_LAYERS else there} has no place in the engine's layers"
    if here != there and JET_LAYERS[there] >= JET_LAYERS[here]:
        return f"points up inside the engine: jet/{here} is not above jet/{there}"
    return None


def judge_rooms(rel, target):
    here, there = sub_room(rel, "dictionary"), sub_room(target, "dictionary")
    for room in (here, there):
        if room not in DICTIONARY_ROOMS:
            return f"dictionary/{room} has no place among the rooms (give it one in tools/check-layers.py)"
    if here != there and DICTIONARY_ROOMS[there] >= DICTIONARY_ROOMS[here]:
        return f"points up or sideways between rooms: dictionary/{here} is not above dictionary/{there}"
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults, counted = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} includes break the layers")
        return 1
    print(f"{counted} includes checked: each points down a layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
