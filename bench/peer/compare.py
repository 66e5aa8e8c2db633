#!/usr/bin/env python3
"""The report of the same rows as a PDF file: vrk --print-pdf against a
spreadsheet's landscape, fit-to-width PDF export of the same rows as CSV.

Whole processes, start-up included, in interleaved rounds; prints each time,
the medians and, as its last line, the ratio of the medians. The rows are
real-looking (varied descriptions, bills, amounts and dates), or with
--uniform the repeated rows of earlier measurements. Both outputs are
checked: landscape A4 pages, both lists on our first page, and the counted
word as often in each PDF's text as in the rows.

usage: compare.py BUILD_DIR [--rows N] [--rounds R] [--uniform]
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


def pdf_text(path, first=None, last=None):
    command = ["pdftotext", "-raw", "-enc", "UTF-8"]
    if first:
        command += ["-f", str(first), "-l", str(last)]
    return subprocess.run(command + [path, "-"], capture_output=True, text=True, check=True).stdout


def pdf_page_size(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Page size:"):
            return line.split(":", 1)[1].strip()
    return ""


def check_output(name, path, word, expected, lists_on_first_page):
    """The failures of one output's checks, as lines."""
    failures = []
    size = pdf_page_size(path)
    parts = size.split()
    if len(parts) < 3 or not (abs(float(parts[0]) - 842) < 2 and abs(float(parts[2]) - 595) < 2):
        failures.append(f"{name}: pages are {size!r}, not landscape A4")
    if lists_on_first_page:
        first = pdf_text(path, 1, 1)
        for heading in ("รายรับ", "รายจ่าย"):
            if heading not in first:
                failures.append(f"{name}: no {heading} on page 1")
    found = pdf_text(path).count(word)
    if found != expected:
        failures.append(f"{name}: {word} {found} times in the text, {expected} in the rows")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rows", type=int, default=65535)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--uniform", action="store_true", help="the repeated rows of earlier measurements")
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
        subprocess.run([rows_tool] + (["--uniform"] if args.uniform else []) + [str(args.rows), doc], check=True)
        subprocess.run([vrk, "--export-csv", doc, csv], check=True, env=env)
        word = "สินค้า"
        with open(csv, encoding="utf-8-sig") as rows:
            expected = rows.read().count(word)
        ours, theirs = [], []
        for r in range(args.rounds):
            ours.append(timed([vrk, "--print-pdf", doc, os.path.join(tmp, "vrk.pdf")], env))
            line = f"round {r + 1}: vrk {ours[-1]:.2f} s"
            if has_peer:
                theirs.append(timed([uno_python, os.path.join(HERE, "calc_pdf.py"), soffice, csv,
                                     os.path.join(tmp, "calc.pdf"), os.path.join(tmp, "profile")]))
                line += f", spreadsheet {theirs[-1]:.2f} s"
            print(line, flush=True)
        kind = "uniform" if args.uniform else "varied"
        print(f"{kind} rows {args.rows} + {args.rows}: vrk {pdf_pages(os.path.join(tmp, 'vrk.pdf'))} pages, "
              f"median {statistics.median(ours):.2f} s")
        failures = check_output("vrk", os.path.join(tmp, "vrk.pdf"), word, expected, True)
        if has_peer:
            print(f"spreadsheet {pdf_pages(os.path.join(tmp, 'calc.pdf'))} pages, "
                  f"median {statistics.median(theirs):.2f} s")
            # The spreadsheet prints the lists one after the other, as the CSV has them.
            failures += check_output("spreadsheet", os.path.join(tmp, "calc.pdf"), word, expected, False)
        for failure in failures:
            print("CHECK FAILED: " + failure)
        if not has_peer:
            print("no spreadsheet to compare with (scripts/bench-peer installs one)")
        else:
            print(f"ratio {statistics.median(theirs) / statistics.median(ours):.2f}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
