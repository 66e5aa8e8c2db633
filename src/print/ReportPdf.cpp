#include "print/ReportPdf.h"

#include "model/SafeWrite.h"
#include "pdf/PdfCanvas.h"
#include "pdf/PdfFile.h"
#include "pdf/SafeWriteSink.h"
#include "print/PagedReport.h"
#include "print/ReportJob.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstdio>

namespace vrk {
namespace {

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Qt's writer prints into a scratch file of its own (it writes only to a
// named file); a whole one ends with the end-of-file marker.
bool EndsAsPdf(QFile& file)
{
    if (file.size() < 8 || !file.seek(file.size() - 8))
        return false;
    return file.read(8).contains("%%EOF");
}

// Qt's writer into the scratch file, then the scratch file into target.
bool CopyQtsPdfInto(QPrinter& printer, const PagedReport& report, SafeWrite& target)
{
    QTemporaryFile scratch(QDir::temp().filePath(QStringLiteral("vrk-XXXXXX.pdf")));
    if (!scratch.open())
        return false;
    const QString path = printer.outputFileName();
    printer.setOutputFileName(scratch.fileName());
    const bool printed = PrintPagesWith(printer, report.Font(PageSurface::Paper), report.PageCount(),
                                        [&](ReportCanvas& canvas, QPainter&, TPrinter&, int page) {
                                            report.DrawPage(canvas, PageSurface::Paper, page);
                                        });
    printer.setOutputFileName(path);
    QFile written(scratch.fileName());
    if (!printed || !written.open(QIODevice::ReadOnly) || !EndsAsPdf(written) || !written.seek(0))
        return false;
    while (!written.atEnd()) {
        const QByteArray piece = written.read(1 << 20);
        if (piece.isEmpty())
            return false;
        target.Write(piece.constData(), static_cast<std::size_t>(piece.size()));
    }
    return true;
}

} // namespace

bool OurPdfWriterTakes(const QPrinter& printer)
{
    return printer.pdfVersion() == QPrinter::PdfVersion_1_4 && printer.colorMode() == QPrinter::Color;
}

std::string PdfPageTransform(const QPrinter& printer)
{
    // Printer pixels from the printable area's corner, y downwards, onto
    // points from the sheet's lower left.
    const int dpi = printer.resolution();
    const QPageLayout page = printer.pageLayout();
    const QRect sheet = page.fullRectPoints();
    const QRect printable = page.paintRectPixels(dpi);
    const double scale = 72.0 / dpi;
    char transform[128];
    std::snprintf(transform, sizeof transform, "%.9g 0 0 %.9g %.9g %.9g", scale, -scale,
                  printable.left() * scale, sheet.height() - printable.top() * scale);
    return transform;
}

bool WritePagedPdf(QPrinter& printer, const PagedReport& report, ByteSink& sink)
{
    const QRect sheet = printer.pageLayout().fullRectPoints();
    const ReportFont font = report.Font(PageSurface::Paper);
    PdfFile file(sink, sheet.width(), sheet.height());
    file.SetTitle(printer.docName());
    file.SetProducer(QStringLiteral("vrk"));
    try {
        PdfCanvas canvas(file, QFont(font.Font, &printer), font.Color, PdfPageTransform(printer),
                         printer.resolution());
        const int pages = report.PageCount();
        for (int p = pages == 0 ? 0 : 1; p <= pages; ++p) {
            canvas.BeginPage();
            report.DrawPage(canvas, PageSurface::Paper, p);
            canvas.EndPage();
        }
        file.EndPages();
        canvas.WriteFonts();
    } catch (const PdfFontUnsupported&) {
        return false;
    }
    file.Finish();
    return true;
}

bool WritePdfFile(QPrinter& printer, const PagedReport& report)
{
    const QString path = printer.outputFileName();
    if (OurPdfWriterTakes(printer)) {
        SafeWrite target(Native(path), path.toStdString());
        SafeWriteSink sink(target);
        if (WritePagedPdf(printer, report, sink)) {
            sink.Commit();
            return true;
        }
    }
    SafeWrite target(Native(path), path.toStdString());
    if (!CopyQtsPdfInto(printer, report, target))
        return false;
    target.Commit();
    return true;
}

} // namespace vrk
