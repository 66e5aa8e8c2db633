#!/usr/bin/python3
"""Reads the program back over the accessibility bus, as a screen reader does.

Run on a private session bus (dbus-run-session): starts an X server of its
own, the program on a small document with accessibility on, and checks over
AT-SPI the grids' rows, headers and cells against the document's cell texts,
the totals strip's figures, and the names of the entry dialog's fields.
Every wait polls for a condition with a generous deadline.

usage: dbus-run-session -- python3 AccessibilityTest.py PATH-TO-vrk
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:
    sys.exit("python3-pyatspi is missing (scripts/install-deps --test installs it)")

DEADLINE = 90  # seconds for anything to appear

HEADERS = ["วว-ดด-ปปปป", "เลขที่", "รายการ", "จำนวนเงิน", "ภาษี", "รวมเงิน", "ภาษี (%)", "ประเภท"]
# The document's cell texts, row by row; the grid ends in one blank row.
RECEIPTS = [
    [" 5- 3-2569", "045-0012", "ขายสินค้า", "1,234.56", "123.46", "1,358.02", "10.00", "แยก"],
    ["28- 2-2569", "   -    ", "ค่าบริการ", "500.00", "", "500.00", "7.00", "รวม"],
    [""] * 8,
]
PAYMENTS = [
    [" 1- 3-2569", "100-0001", "ค่าไฟฟ้า", "-100.00", "-10.00", "-110.00", "10.00", "แยก"],
    [""] * 8,
]
RECEIPT_TOTALS = [("รวมจำนวนเงิน", "1,734.56"), ("รวมภาษีมูลค่าเพิ่ม", "123.46"), ("รวมเงิน", "1,858.02")]
ENTRY_FIELDS = ["วันที่", "เดือน", "ปี พ.ศ.", "เล่มที่-เลขที่", "รายการ", "จำนวนเงิน",
                "จำนวนภาษีมูลค่าเพิ่ม", "รวมเงิน", "อัตรา (%)"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def short_string(text, size):
    data = text.encode("cp874")
    return bytes([len(data)]) + data + bytes(size - len(data))


def entry(day, month, year, bill, desc, amount, vat, total, rate, included):
    record = struct.pack("<BBh", day, month, year) + short_string(bill, 8) + short_string(desc, 25) + b"\0"
    record += struct.pack("<qqqq", amount, vat, total, rate) + bytes([1 if included else 0]) + bytes(3)
    assert len(record) == 76
    return record


def write_document(path):
    receipts = [entry(5, 3, 2569, "045-0012", "ขายสินค้า", 12345600, 1234560, 13580160, 100000, False),
                entry(28, 2, 2569, "   -    ", "ค่าบริการ", 5000000, 0, 5000000, 70000, True)]
    payments = [entry(1, 3, 2569, "100-0001", "ค่าไฟฟ้า", -1000000, -100000, -1100000, 100000, False)]
    header = short_string("VRK", 3) + struct.pack("<H", 32109) + short_string("wtm4826", 11)
    header += struct.pack("<HH", len(receipts), len(payments)) + short_string("", 50) * 3 + b"\1"
    assert len(header) == 176
    with open(path, "wb") as out:
        out.write(header + b"".join(receipts) + b"".join(payments))


def poll(find, what):
    end = time.monotonic() + DEADLINE
    while True:
        try:
            found = find()
        except Exception:  # an object that went away while being read
            found = None
        if found:
            return found
        if time.monotonic() > end:
            sys.exit("gave up waiting for " + what)
        time.sleep(0.1)


def start_x_server():
    read, write = os.pipe()
    # -noreset: a server resets when its last client leaves and refuses
    # connections while it does.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                               "-noreset"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def walk(node, skip_tables=True):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        if skip_tables and child.getRoleName() == "table":
            yield child
            continue
        yield from walk(child, skip_tables)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and (app.name or "").startswith("VRK"):
            return app
    return None


def read_table(table):
    cells = table.queryTable()
    rows = [[cells.getAccessibleAt(r, c).name for c in range(cells.nColumns)] for r in range(cells.nRows)]
    headers = [cells.getColumnHeader(c).name for c in range(cells.nColumns)]
    row_headers = [cells.getRowHeader(r).name for r in range(cells.nRows)]
    return headers, row_headers, rows


def show_tree(node, depth=0):
    role = node.getRoleName()
    line = "  " * depth + f"{role} {node.name!r}"
    if role == "table":
        cells = node.queryTable()
        print(line + f" ({cells.nRows} rows, {cells.nColumns} columns)")
        return
    if node.description:
        line += f" = {node.description!r}"
    print(line)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None and child.getRoleName() not in ("menu bar",):
            show_tree(child, depth + 1)


def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="vrk-atspi-")
    server, display = start_x_server()
    app_process = presser = None
    try:
        document = os.path.join(work, "book.vx")
        write_document(document)
        # The accessibility bus is started on the session bus before the
        # program asks for it.
        pyatspi.Registry.getDesktop(0)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   HOME=work)
        app_process = subprocess.Popen([program, document], env=env)

        app = poll(application, "the program on the accessibility bus")
        tables = poll(lambda: [n for n in walk(app) if n.getRoleName() == "table"] or None, "the grids")
        check(len(tables) == 2, f"two grids, found {len(tables)}")
        by_name = {t.name: t for t in tables}
        check(set(by_name) == {"รายรับ", "รายจ่าย"}, f"grids named by their tabs: {sorted(by_name)}")
        for name, expected in (("รายรับ", RECEIPTS), ("รายจ่าย", PAYMENTS)):
            table = by_name.get(name)
            if table is None:
                continue
            headers, row_headers, rows = read_table(table)
            check(headers == HEADERS, f"{name} column headers {headers}")
            check(rows == expected, f"{name} cells {rows}")
            numbers = [str(i + 1) for i in range(len(expected) - 1)] + [""]
            check(row_headers == numbers, f"{name} row headers {row_headers}")
            first = table.queryTable().getAccessibleAt(0, 0)
            check(first.getState().contains(pyatspi.STATE_SELECTED), f"{name} current cell selected")
        strip = poll(lambda: next((n for n in walk(app) if n.name == "รวม"), None), "the totals strip")
        figures = [(strip.getChildAtIndex(i).name, strip.getChildAtIndex(i).description)
                   for i in range(strip.childCount)]
        check(figures == RECEIPT_TOTALS, f"totals {figures}")

        buttons = [n for n in walk(app) if n.getRoleName() == "push button"]
        check(len(buttons) >= 16 and all(n.name for n in buttons),
              f"every button named: {[n.name for n in buttons]}")
        inputs = [n for n in walk(app) if n.getRoleName() in ("text", "combo box", "spin button")]
        check(inputs and all(n.name for n in inputs),
              f"every input of the window named: {[(n.getRoleName(), n.name) for n in inputs]}")
        frame = app.getChildAtIndex(0)
        check(frame.name.startswith("VRK"), f"main window named by its title: {frame.name!r}")

        print("-- document window, as read over AT-SPI --")
        show_tree(app)

        # Edit on the tool bar opens the entry dialog; the press returns only
        # when the dialog closes, so a helper process makes it.
        presser = subprocess.Popen([sys.executable, "-c", PRESS_EDIT], env=dict(os.environ, DISPLAY=display))
        dialog = poll(lambda: next((app.getChildAtIndex(i) for i in range(app.childCount)
                                    if app.getChildAtIndex(i).getRoleName() == "dialog"), None), "the entry dialog")
        check(dialog.name == "แก้ไขรายการรายรับ - book.vx", f"dialog named by its title: {dialog.name!r}")
        # The description box is read by its text field (the box itself
        # reads as its current text, as desktop screen readers expect).
        inputs = [n for n in walk(dialog) if n.getRoleName() in ("spin button", "text")]
        named = [n.name for n in inputs]
        check(named == ENTRY_FIELDS, f"entry fields named by their labels: {named}")
        print("-- entry dialog, as read over AT-SPI --")
        show_tree(dialog)

        close = next(n for n in walk(dialog) if n.getRoleName() == "push button" and n.name == "ปิด")
        close.queryAction().doAction(0)
        # The dialog stays for the next showing; the Edit command returns when it closes.
        poll(lambda: presser.poll() is not None, "the entry dialog to close")
        check(not dialog.getState().contains(pyatspi.STATE_SHOWING), "entry dialog closed")
    finally:
        for process in (presser, app_process, server):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)

    if failures:
        print(f"0 passed, {len(failures)} failed")
        sys.exit(1)
    print("accessibility over AT-SPI: all checks passed")


PRESS_EDIT = """
import pyatspi
desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and (app.name or '').startswith('VRK'):
        break
def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None and child.getRoleName() != 'table':
            yield from walk(child)
button = next(n for n in walk(app) if n.getRoleName() == 'push button' and n.name == 'แก้ไข')
try:
    button.queryAction().doAction(0)
except Exception:
    pass  # the reply comes only when the dialog closes
"""

if __name__ == "__main__":
    main()
