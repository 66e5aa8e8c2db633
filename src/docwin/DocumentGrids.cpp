// Drawing the two grids and keeping their current entries.
#include "docwin/DocumentWindow.h"

#include "docwin/ListFilter.h"
#include "platform/DrawGrid.h"
#include "platform/TextFit.h"

#include <QPainter>

namespace vrk {
namespace {

const char* const ColumnTitles[9] = {
    "", "วว-ดด-ปปปป", "เลขที่", "รายการ", "จำนวนเงิน", "ภาษี", "รวมเงิน", "ภาษี (%)", "ประเภท",
};

const QColor kCurrentRow(190, 236, 206);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);

// Lines from their first point up to, not including, their last point.
void EdgeLine(QPainter& p, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    if (y1 == y2)
        p.drawLine(x1, y1, x2 - 1, y2);
    else
        p.drawLine(x1, y1, x2, y2 - 1);
}

void DrawFixedCell(QPainter& p, const QRect& cell, const QString& text)
{
    // Right and bottom are exclusive, as the raised edge is described.
    const int left = cell.left();
    const int top = cell.top();
    const int right = cell.right() + 1;
    const int bottom = cell.bottom() + 1;
    p.fillRect(cell, kSilver);
    p.setPen(Qt::white);
    EdgeLine(p, left, top, right, top);
    EdgeLine(p, left, top, left, bottom);
    p.setPen(Qt::black);
    EdgeLine(p, left + 1, bottom, right, bottom);
    EdgeLine(p, right, top + 1, right, bottom);
    p.setPen(kGrey);
    EdgeLine(p, left + 1, bottom - 1, right, bottom - 1);
    EdgeLine(p, right - 1, top + 1, right - 1, bottom);
    if (!text.isEmpty()) {
        p.setPen(Qt::black);
        DrawFittedText(p, cell, Qt::AlignCenter, text);
    }
}

} // namespace

QString TfrmChild::CellText(TEntryKind kind, int col, int row) const
{
    if (row == 0)
        return col >= 1 && col <= 8 ? QString::fromUtf8(ColumnTitles[col]) : QString();
    const EntryPosition entry = Filter->EntryAt(kind, row);
    if (entry.IsNone())
        return QString();
    if (col == 0)
        return QString::number(entry.N());
    return QString::fromStdString(m_doc->Book().GetCellText(kind, entry.N(), col));
}

void TfrmChild::DrawCell(TEntryKind kind, QPainter& painter, int col, int row, const QRect& rect)
{
    TDrawGrid* grid = Grid(kind);
    // A row shows an entry, which a filter may choose; the fixed column
    // names the entry by its number in the list.
    const EntryPosition entry = Filter->EntryAt(kind, row);
    painter.setFont(grid->font());
    if (row == 0 || col == 0) {
        DrawFixedCell(painter, rect, CellText(kind, col, row));
        return;
    }
    painter.fillRect(rect, !entry.IsNone() && entry == Current(kind) ? kCurrentRow : grid->BackgroundColor());
    if (!entry.IsNone())
        DrawCellText(kind, painter, col, entry.N(), rect);
}

void TfrmChild::DrawCellText(TEntryKind kind, QPainter& painter, int col, int entry, QRect rect)
{
    const QString text = QString::fromStdString(m_doc->Book().GetCellText(kind, entry, col));
    if (text.isEmpty())
        return;
    int align = Qt::AlignLeft;
    QColor colour = Qt::black;
    switch (col) {
    case 1:
    case 2:
    case 7:
    case 8:
        align = Qt::AlignHCenter;
        break;
    case 3:
        rect.setLeft(rect.left() + 3);
        break;
    case 4:
    case 5:
    case 6:
        rect.setRight(rect.right() - 3);
        align = Qt::AlignRight;
        if (text.startsWith('-'))
            colour = QColor(255, 0, 0);
        break;
    default:
        break;
    }
    painter.setPen(colour);
    DrawFittedText(painter, rect, align | Qt::AlignVCenter, text);
}

bool TfrmChild::SelectCell(TEntryKind kind, int /*col*/, int row)
{
    TDrawGrid* grid = Grid(kind);
    const EntryPosition entry = Filter->EntryAt(kind, row);
    if (entry.IsNone())
        return false; // the blank row and the title row are never current
    if (entry == Current(kind))
        return true;
    SetCurrent(kind, entry);
    grid->Repaint();
    WritePositionText(kind);
    return true;
}

} // namespace vrk
