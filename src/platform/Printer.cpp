#include "platform/Printer.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace vrk {

bool NoPrinterInstalled(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty() &&
           printer.printerName().isEmpty();
}

std::unique_ptr<QPrinter> MakeRunPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (NoPrinterInstalled(*printer))
        printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

TPrinter::TPrinter(QPrinter& printer) : m_printer(printer) {}

TPrinter::~TPrinter()
{
    if (Printing())
        Abort();
}

void TPrinter::SetLandscape()
{
    m_printer.setPageOrientation(QPageLayout::Landscape);
}

int TPrinter::PhysicalWidth() const
{
    return m_printer.paperRect(QPrinter::DevicePixel).toRect().width();
}

int TPrinter::PhysicalHeight() const
{
    return m_printer.paperRect(QPrinter::DevicePixel).toRect().height();
}

int TPrinter::PageWidth() const
{
    return m_printer.pageRect(QPrinter::DevicePixel).toRect().width();
}

int TPrinter::PageHeight() const
{
    return m_printer.pageRect(QPrinter::DevicePixel).toRect().height();
}

int TPrinter::PhysicalOffsetX() const
{
    return m_printer.pageRect(QPrinter::DevicePixel).toRect().x();
}

int TPrinter::PhysicalOffsetY() const
{
    return m_printer.pageRect(QPrinter::DevicePixel).toRect().y();
}

int TPrinter::DpiX() const
{
    return m_printer.logicalDpiX();
}

int TPrinter::DpiY() const
{
    return m_printer.logicalDpiY();
}

bool TPrinter::BeginDoc()
{
    if (Printing())
        return false;
    // In Qt's standard (not full-page) mode the painter's origin is the
    // printable area's corner.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&m_printer))
        return false;
    m_painter = std::move(painter);
    return true;
}

QPainter& TPrinter::Canvas()
{
    Q_ASSERT(m_painter);
    return *m_painter;
}

bool TPrinter::NewPage()
{
    return Printing() && m_printer.newPage();
}

bool TPrinter::EndDoc()
{
    if (!Printing())
        return false;
    const bool ended = m_painter->end();
    m_painter.reset();
    return ended && m_printer.printerState() != QPrinter::Error;
}

void TPrinter::Abort()
{
    if (Printing()) {
        // Qt's PDF and CUPS engines cannot abort a job; ending the painter
        // is the only way to close it.
        m_printer.abort();
        m_painter->end();
        m_painter.reset();
    }
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

} // namespace vrk
