#include "platform/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vrk {
namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(250, 250, 245);
const QColor kBlue(40, 90, 170);
const QColor kGreen(40, 140, 60);
const QColor kRed(190, 40, 40);
const QColor kYellow(230, 190, 60);

void Page(QPainter& p, QRectF r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
}

void Lines(QPainter& p, qreal x1, qreal x2, qreal y, int count, qreal step = 3)
{
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x1, y + i * step), QPointF(x2, y + i * step));
}

void Printer(QPainter& p)
{
    Page(p, QRectF(7.5, 2.5, 10, 8));
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(190, 190, 195));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(6.5, 15.5, 11, 6));
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(18, 12), 1.2, 1.2);
}

void Window(QPainter& p, QRectF r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(kBlue);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 3));
}

void Arrow(QPainter& p, bool right, QColor colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPolygonF poly;
    if (right)
        poly << QPointF(5, 9) << QPointF(12, 9) << QPointF(12, 4) << QPointF(20, 12) << QPointF(12, 20)
             << QPointF(12, 15) << QPointF(5, 15);
    else
        poly << QPointF(19, 9) << QPointF(12, 9) << QPointF(12, 4) << QPointF(4, 12) << QPointF(12, 20)
             << QPointF(12, 15) << QPointF(19, 15);
    p.drawPolygon(poly);
}

void Draw(QPainter& p, const QString& name)
{
    if (name == "new") {
        Page(p, QRectF(5.5, 2.5, 13, 19));
        p.setPen(QPen(kYellow, 2));
        p.drawLine(QPointF(17, 3), QPointF(21, 7));
        p.drawLine(QPointF(21, 3), QPointF(17, 7));
    } else if (name == "open") {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(220, 170, 60));
        p.drawRect(QRectF(2.5, 6.5, 17, 13));
        p.setBrush(kYellow);
        QPolygonF lid;
        lid << QPointF(2.5, 19.5) << QPointF(6.5, 10.5) << QPointF(22.5, 10.5) << QPointF(19.5, 19.5);
        p.drawPolygon(lid);
    } else if (name == "save") {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 3.5, 11, 7));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(7.5, 14.5, 9, 6));
    } else if (name == "print") {
        Printer(p);
    } else if (name == "preview") {
        Page(p, QRectF(3.5, 2.5, 13, 18));
        Lines(p, 6, 13, 7, 4);
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(200, 225, 255, 200));
        p.drawEllipse(QPointF(14, 13), 4.5, 4.5);
        p.drawLine(QPointF(17.5, 16.5), QPointF(21.5, 20.5));
    } else if (name == "printsetup") {
        Printer(p);
        p.setPen(QPen(kBlue, 2));
        p.drawLine(QPointF(15, 3), QPointF(21, 9));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(15, 3), 2, 2);
    } else if (name == "exit") {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(QRectF(4.5, 2.5, 10, 19));
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(12, 12), 1, 1);
        Arrow(p, true, kRed);
    } else if (name == "option") {
        Page(p, QRectF(4.5, 2.5, 15, 19));
        p.setPen(QPen(kBlue, 2));
        p.drawLine(QPointF(7, 6), QPointF(10, 6));
        p.drawLine(QPointF(11, 6), QPointF(13, 6));
        p.drawLine(QPointF(14, 6), QPointF(17, 6));
        Lines(p, 7, 17, 11, 4);
    } else if (name == "font") {
        // Letters drawn as strokes: a text here would load a face at start.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 20), QPointF(8, 3.5), QPointF(13.5, 20)}));
        p.drawLine(QPointF(4.8, 14), QPointF(11.2, 14));
        p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawEllipse(QPointF(18, 17.2), 2.6, 2.8);
        p.drawLine(QPointF(20.6, 14.4), QPointF(20.6, 20));
    } else if (name == "cascade") {
        Window(p, QRectF(2.5, 2.5, 12, 10));
        Window(p, QRectF(6.5, 6.5, 12, 10));
        Window(p, QRectF(10.5, 10.5, 11, 10));
    } else if (name == "tile") {
        Window(p, QRectF(2.5, 2.5, 19, 8));
        Window(p, QRectF(2.5, 12.5, 19, 8));
    } else if (name == "add" || name == "insert" || name == "edit" || name == "delete") {
        Page(p, QRectF(2.5, 2.5, 14, 19));
        Lines(p, 5, 14, 7, 4, 3);
        if (name == "add") {
            p.setPen(QPen(kGreen, 3));
            p.drawLine(QPointF(17, 12), QPointF(17, 22));
            p.drawLine(QPointF(12, 17), QPointF(22, 17));
        } else if (name == "insert") {
            p.setPen(QPen(kGreen, 2));
            p.drawLine(QPointF(22, 11), QPointF(14, 11));
            p.setBrush(kGreen);
            QPolygonF head;
            head << QPointF(12, 11) << QPointF(16, 7.5) << QPointF(16, 14.5);
            p.drawPolygon(head);
        } else if (name == "edit") {
            p.setPen(QPen(kYellow.darker(130), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(11, 20), QPointF(21, 10));
            p.setPen(QPen(kInk, 1));
            p.drawLine(QPointF(10, 21), QPointF(12, 19));
        } else {
            p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(13, 13), QPointF(21, 21));
            p.drawLine(QPointF(21, 13), QPointF(13, 21));
        }
    } else if (name == "back") {
        Arrow(p, false, kBlue);
    } else if (name == "next") {
        Arrow(p, true, kBlue);
    } else if (name == "close") {
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    } else if (name == "vatsummary") {
        // A return sheet: ruled lines of figures above a red per cent sign.
        Page(p, QRectF(3.5, 1.5, 15, 20));
        Lines(p, 6, 16, 5.5, 3);
        p.setPen(QPen(kRed, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8.5, 14), 1.6, 1.6);
        p.drawEllipse(QPointF(14.5, 19), 1.6, 1.6);
        p.drawLine(QPointF(15.5, 13), QPointF(7.5, 20));
    } else if (name == "taxdetails") {
        // A tax invoice: ruled lines above a blue box for the buyer's number.
        Page(p, QRectF(3.5, 1.5, 15, 20));
        Lines(p, 6, 16, 5.5, 3);
        p.setPen(QPen(kBlue, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6.5, 14.5, 9, 4));
    } else if (name == "salestax" || name == "purchasetax") {
        // A landscape report of rows: money in (green, up) or out (red, down).
        Page(p, QRectF(1.5, 4.5, 21, 15));
        Lines(p, 4, 14, 8.5, 4);
        const bool sales = name == "salestax";
        p.setPen(QPen(sales ? kGreen : kRed, 2));
        const qreal tip = sales ? 8 : 17;
        const qreal tail = sales ? 17 : 8;
        p.drawLine(QPointF(18, tail), QPointF(18, tip));
        p.drawLine(QPointF(15.5, tip + (sales ? 2.5 : -2.5)), QPointF(18, tip));
        p.drawLine(QPointF(20.5, tip + (sales ? 2.5 : -2.5)), QPointF(18, tip));
    } else if (name == "pp30") {
        // The return form: numbered lines with their amounts in a blue column.
        Page(p, QRectF(3.5, 1.5, 17, 21));
        Lines(p, 6, 12, 6.5, 5);
        p.setPen(QPen(kBlue, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(13.5, 5, 5, 13));
    }
}

} // namespace

QIcon ToolIcon(const QString& name)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, name);
    painter.end();
    return QIcon(pixmap);
}

} // namespace vrk
