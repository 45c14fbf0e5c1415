#!/usr/bin/env python3
"""Writes seeds.sql: the statement texts of the conformance suite, the
translator's tests and the statement builders' tests, one a line, as the
starting corpus of fuzz_translate. Run from the top of the checkout:
    python3 platform/db/dialect/fuzz/extract_seeds.py
"""
import glob
import os
import re

SOURCES = (["platform/db/conformance/tst_conformance.cpp",
            "platform/db/dialect/tests/TranslateTest.cpp"]
           + sorted(glob.glob("customer/*/tests/*.cpp")))
START = re.compile(r"^\s*(SELECT|INSERT|UPDATE|DELETE|CREATE|DROP|IF|ALTER|TRUNCATE|BEGIN|COMMIT|ROLLBACK)\b",
                   re.IGNORECASE)
LITERAL = re.compile(r'(?:u8|u|L|U)?"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {"n": " ", "t": "\t", "r": " ", "\\": "\\", '"': '"', "'": "'", "0": ""}


def unescape(s):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), s)


def literals(text):
    """Runs of adjacent string literals (joined, as the compiler joins them)."""
    out, run, end = [], None, 0
    for m in LITERAL.finditer(text):
        between = text[end:m.start()]
        if run is not None and re.fullmatch(r"\s*", between):
            run += unescape(m.group(1))
        else:
            if run is not None:
                out.append(run)
            run = unescape(m.group(1))
        end = m.end()
    if run is not None:
        out.append(run)
    return out


def main():
    seen, seeds = set(), []
    for path in SOURCES:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for s in literals(text):
            s = " ".join(s.split())
            if START.match(s) and s not in seen:
                seen.add(s)
                seeds.append(s)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "seeds.sql"), "w", encoding="utf-8") as f:
        f.write("-- Seed statements of fuzz_translate, one a line; written by extract_seeds.py.\n")
        for s in seeds:
            f.write(s + "\n")
    print(len(seeds), "seeds")


if __name__ == "__main__":
    main()
