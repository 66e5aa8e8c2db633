#!/usr/bin/env python3
"""The report of the same rows as a PDF file: vrk --print-pdf against a
spreadsheet's landscape, fit-to-width PDF export of the same rows as CSV.

Whole processes, start-up included, in interleaved rounds; prints each time,
the medians and, as its last line, the ratio of the medians.

usage: compare.py BUILD_DIR [--rows N] [--rounds R]
The spreadsheet part runs when LibreOffice Calc and its Python UNO bridge are
installed (scripts/bench-peer installs them); otherwise only vrk is timed.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(command, env=None):
    start = time.perf_counter()
    subprocess.run(command, check=True, env=env, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def pdf_pages(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rows", type=int, default=65535)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    vrk = os.path.join(args.build, "src", "vrk")
    rows_tool = os.path.join(args.build, "bench", "vrk-peer-rows")
    soffice = shutil.which("soffice")
    uno_python = "/usr/bin/python3"
    has_peer = soffice is not None and subprocess.run(
        [uno_python, "-c", "import uno"], capture_output=True).returncode == 0

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory(prefix="vrk-peer-") as tmp:
        doc = os.path.join(tmp, "rows.vx")
        csv = os.path.join(tmp, "rows.csv")
        subprocess.run([rows_tool, str(args.rows), doc], check=True)
        subprocess.run([vrk, "--export-csv", doc, csv], check=True, env=env)
        ours, theirs = [], []
        for r in range(args.rounds):
            ours.append(timed([vrk, "--print-pdf", doc, os.path.join(tmp, "vrk.pdf")], env))
            line = f"round {r + 1}: vrk {ours[-1]:.2f} s"
            if has_peer:
                theirs.append(timed([uno_python, os.path.join(HERE, "calc_pdf.py"), soffice, csv,
                                     os.path.join(tmp, "calc.pdf"), os.path.join(tmp, "profile")]))
                line += f", spreadsheet {theirs[-1]:.2f} s"
            print(line, flush=True)
        print(f"rows {args.rows} + {args.rows}: vrk {pdf_pages(os.path.join(tmp, 'vrk.pdf'))} pages, "
              f"median {statistics.median(ours):.2f} s")
        if not has_peer:
            print("no spreadsheet to compare with (scripts/bench-peer installs one)")
            return 0
        print(f"spreadsheet {pdf_pages(os.path.join(tmp, 'calc.pdf'))} pages, "
              f"median {statistics.median(theirs):.2f} s")
        print(f"ratio {statistics.median(theirs) / statistics.median(ours):.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
