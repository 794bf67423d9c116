#!/usr/bin/env python3
"""Slowest GoogleTest cases from the JSON reports of a run.

Run the suite with GTEST_OUTPUT=json:DIR/ (each test program writes
DIR/<program>.json), then: scripts/slowest-tests.py DIR [COUNT]
"""
import json
import pathlib
import sys


def cases(folder):
    for report in sorted(pathlib.Path(folder).glob("*.json")):
        data = json.loads(report.read_text())
        for suite in data.get("testsuites", []):
            for case in suite.get("testsuite", []):
                seconds = float(case.get("time", "0s").rstrip("s"))
                yield seconds, f"{suite['name']}.{case['name']}", report.stem


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    found = sorted(cases(folder), reverse=True)
    total = sum(seconds for seconds, _, _ in found)
    print(f"{len(found)} cases, {total:.1f} s in all")
    for seconds, name, program in found[:count]:
        print(f"{seconds:8.2f} s  {name}  ({program})")


if __name__ == "__main__":
    main()
