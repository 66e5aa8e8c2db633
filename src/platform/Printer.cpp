#include "platform/Printer.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace vrk {

PrinterError::PrinterError()
    : std::runtime_error(
          "ไม่มีเครื่องพิมพ์ที่ใช้งานได้\r\r"
          "กรุณาติดตั้งเครื่องพิมพ์ หรือเลือกพิมพ์ลงแฟ้ม (PDF) ที่คำสั่ง ตั้งเครื่องพิมพ์")
{
}

TPrinter::TPrinter(QPrinter& printer) : m_printer(printer) {}

TPrinter::~TPrinter()
{
    if (Printing())
        Abort();
}

bool TPrinter::Usable() const
{
    // Without an installed printer Qt falls back to PDF output with no file
    // name, where every job fails to start.
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        return !m_printer.outputFileName().isEmpty();
    return !m_printer.printerName().isEmpty();
}

void TPrinter::RequireUsable() const
{
    if (!Usable())
        throw PrinterError();
}

void TPrinter::SetLandscape()
{
    RequireUsable();
    m_printer.setPageOrientation(QPageLayout::Landscape);
}

int TPrinter::PhysicalWidth() const
{
    RequireUsable();
    return m_printer.paperRect(QPrinter::DevicePixel).toRect().width();
}

int TPrinter::PhysicalHeight() const
{
    RequireUsable();
    return m_printer.paperRect(QPrinter::DevicePixel).toRect().height();
}

int TPrinter::PageWidth() const
{
    RequireUsable();
    return m_printer.pageRect(QPrinter::DevicePixel).toRect().width();
}

int TPrinter::PageHeight() const
{
    RequireUsable();
    return m_printer.pageRect(QPrinter::DevicePixel).toRect().height();
}

int TPrinter::PhysicalOffsetX() const
{
    RequireUsable();
    return m_printer.pageRect(QPrinter::DevicePixel).toRect().x();
}

int TPrinter::PhysicalOffsetY() const
{
    RequireUsable();
    return m_printer.pageRect(QPrinter::DevicePixel).toRect().y();
}

int TPrinter::DpiX() const
{
    RequireUsable();
    return m_printer.logicalDpiX();
}

int TPrinter::DpiY() const
{
    RequireUsable();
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
