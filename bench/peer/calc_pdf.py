#!/usr/bin/python3
"""One whole spreadsheet run: start LibreOffice headless, open a CSV file,
set its pages landscape A4 and fit to one page wide, export PDF, quit.

usage: calc_pdf.py SOFFICE IN.csv OUT.pdf PROFILE_DIR
"""
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def main():
    soffice, csv, pdf, profile = sys.argv[1:5]
    pipe = "vrkpeer%d" % os.getpid()
    office = subprocess.Popen([soffice, "--headless", "--invisible", "--norestore", "--nologo",
                               "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
                               "--accept=pipe,name=%s;urp;" % pipe])
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(600):
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                time.sleep(0.05)
        else:
            raise SystemExit("the spreadsheet did not start")
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        # Comma separated, double quotes, UTF-8, from line 1.
        doc = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(csv)), "_blank", 0,
            (prop("Hidden", True), prop("FilterName", "Text - txt - csv (StarCalc)"),
             prop("FilterOptions", "44,34,76,1")))
        for style in doc.StyleFamilies.getByName("PageStyles").ElementNames:
            page = doc.StyleFamilies.getByName("PageStyles").getByName(style)
            page.IsLandscape = True
            page.Width, page.Height = 29700, 21000
            page.ScaleToPagesX = 1
            page.ScaleToPagesY = 0
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(pdf)),
                       (prop("FilterName", "calc_pdf_Export"),))
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge goes down with the office
    finally:
        try:
            office.wait(timeout=60)
        except subprocess.TimeoutExpired:
            office.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
