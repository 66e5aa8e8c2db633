// The report layout of the active document, printing it, and printer setup.
#include "app/Guard.h"
#include "app/Vrku.h"
#include "docwin/VrkChild.h"
#include "platform/FontFaces.h"
#include "platform/Printer.h"
#include "print/PainterCanvas.h"
#include "print/ReportPage.h"
#include "print/VrkPrint.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

namespace vrk {

namespace {

const QString kFontTooLarge = QStringLiteral(
    "ตัวอักษรใหญ่เกินไป ไม่สามารถจัดหน้ารายงานได้\rกรุณาเลือกตัวอักษรให้เล็กลง");

// The same face, style and point size as on the screen. A font sized in
// pixels is turned into points at the screen's pixels per inch, so that the
// printer's own resolution scales it to paper.
QFont PrinterFontOf(const QFont& screenFont, int screenPpi)
{
    QFont font = screenFont;
    if (font.pixelSize() > 0 && screenPpi > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / screenPpi);
    return font;
}

// Clears the page routines' drawing surface however the job ends.
class CanvasInUse final {
    Q_DISABLE_COPY_MOVE(CanvasInUse)
public:
    CanvasInUse(ReportCanvas*& slot, ReportCanvas& canvas) : m_slot(slot) { m_slot = &canvas; }
    ~CanvasInUse() { m_slot = nullptr; }

private:
    ReportCanvas*& m_slot;
};

} // namespace

void TfrmMain::CalcLayout()
{
    TfrmChild* child = ActiveChild();
    if (!child)
        return;
    TPrinter printer(Printer());
    printer.SetLandscape();
    const PrinterMetrics metrics{printer.PhysicalWidth(),   printer.PhysicalHeight(),
                                 printer.PageWidth(),       printer.PageHeight(),
                                 printer.PhysicalOffsetX(), printer.PhysicalOffsetY(),
                                 printer.DpiX(),            printer.DpiY()};
    const int screenPpi = logicalDpiY();
    // The font's full line height on the window's surface, as a line of
    // report text occupies it.
    const QFont reportFont = StandInFont(font());
    const int lineHeightScr = QFontMetrics(reportFont, this).height();
    Layout = ComputeLayout(metrics, screenPpi, lineHeightScr, child->Doc.CountRcp(),
                           child->Doc.CountPmt());
    m_printFont = ReportFont{PrinterFontOf(reportFont, screenPpi), m_reportColor};
}

bool TfrmMain::LayoutUsable()
{
    if (Layout.LinesPerPage >= 1)
        return true;
    Ui().PlainMessage(kFontTooLarge);
    return false;
}

void TfrmMain::PrintReport()
{
    if (!ActiveChild() || Layout.LinesPerPage < 1)
        return;
    TPrinter printer(Printer());
    try {
        if (!printer.BeginDoc())
            return;
        QPainter& painter = printer.Canvas();
        painter.setBrush(Qt::NoBrush);
        painter.setFont(m_printFont.Font);
        PainterCanvas canvas(painter, m_printFont.Color);
        CanvasInUse inUse(m_printCanvas, canvas);
        bool sheetsOk = true;
        if (Layout.PageCount == 0) {
            PrintPageHeader(0);
            PrintPageFrame();
        }
        for (int page = 1; page <= Layout.PageCount && sheetsOk; ++page) {
            PrintPageHeader(page);
            PrintPageBody(page);
            PrintPageFrame();
            if (page < Layout.PageCount)
                sheetsOk = printer.NewPage();
        }
        if (!sheetsOk || !printer.EndDoc())
            printer.Abort();
    } catch (...) {
        // Printing fails quietly: the job is thrown away and the program goes on.
        printer.Abort();
    }
}

void TfrmMain::PrintPageHeader(int page)
{
    DrawPageHeader(*m_printCanvas, PaperMedium(Layout), ActiveChild()->Doc, Layout.LinesPerPage,
                   page, Layout.PageCount);
}

void TfrmMain::PrintPageBody(int page)
{
    const TVrkObj& doc = ActiveChild()->Doc;
    const ReportMedium medium = PaperMedium(Layout);
    DrawPageEntries(*m_printCanvas, medium, doc, Layout.LinesPerPage, page);
    if (page == Layout.PageCount)
        DrawPageTotals(*m_printCanvas, medium, doc, Layout.LinesPerPage);
}

void TfrmMain::PrintPageFrame()
{
    DrawPageFrame(*m_printCanvas, PaperMedium(Layout), Layout.LinesPerPage);
}

TfrmChild* TfrmMain::ChildForReport()
{
    TfrmChild* child = ActiveChild();
    if (!child) {
        Ui().Beep();
        return nullptr;
    }
    CalcLayout();
    return LayoutUsable() ? child : nullptr;
}

void TfrmMain::spbPrintClick()
{
    Guarded([this] {
        TfrmChild* child = ChildForReport();
        if (!child)
            return;
        frmPrint->lblFile->setText(QString::fromStdString(child->Doc.FileName()));
        if (frmPrint->exec() != QDialog::Accepted)
            return;
        PrintReport();
    });
}

void TfrmMain::spbPrintSetupClick()
{
    Guarded([this] {
        if (!Ui().PrintSetup(this, Printer()))
            return;
        if (ActiveChild())
            CalcLayout();
    });
}

} // namespace vrk
