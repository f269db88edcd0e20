#!/usr/bin/env python3
"""Writes the OBD trouble-code text tables resources/Dtc_eng.csv and
resources/Dtc_pl.csv from code families of the generic (SAE J2012 /
ISO 15031-6) ranges, described in our own words.

Each line is "<code>; <description>". The English table is plain ASCII, the
Polish one UTF-8 with a byte-order mark, as the program reads them.

  dtc_tables.py --write   rewrite both tables
  dtc_tables.py --check   fail when the committed tables differ from the output
"""
import os
import sys

sys.dont_write_bytecode = True  # the check runs in the source tree

import dtc_chassis_body_network
import dtc_hex_numbered
import dtc_p0_control
import dtc_p0_engine
import dtc_p0_transmission
import dtc_p2

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "resources")
# The hex-numbered codes come last: they fill in what the families before them leave out.
FAMILIES = (dtc_p0_engine, dtc_p0_control, dtc_p0_transmission, dtc_p2, dtc_chassis_body_network, dtc_hex_numbered)
LETTERS = "PCBU"


def code_value(key):
    """The code as the OBD reply carries it (letter in bits 15-14); None when it is no valid code text."""
    if len(key) != 5 or key[0] not in LETTERS or key[1] not in "0123":
        return None
    try:
        return (LETTERS.index(key[0]) << 14) | int(key[1:], 16)
    except ValueError:
        return None


def tables():
    t = []
    for family in FAMILIES:
        family.families(t)
    seen = {}
    for key, en, pl in t:
        if code_value(key) is None:
            raise SystemExit(f"bad code {key}")
        if key in seen and seen[key] != (en, pl):
            raise SystemExit(f"code {key} described twice")
        seen[key] = (en, pl)
    order = sorted(seen, key=code_value)
    eng = "".join(f"{k}; {seen[k][0][0].upper()}{seen[k][0][1:]}\n" for k in order)
    pol = "\ufeff" + "".join(f"{k}; {seen[k][1][0].upper()}{seen[k][1][1:]}\n" for k in order)
    return {"Dtc_eng.csv": eng.encode("ascii"), "Dtc_pl.csv": pol.encode("utf-8")}


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "--check"
    stale = []
    for name, data in tables().items():
        path = os.path.join(RESOURCES, name)
        if mode == "--write":
            with open(path, "wb") as f:
                f.write(data)
        else:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
    if stale:
        print("out of date (run tools/dtc/dtc_tables.py --write): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
