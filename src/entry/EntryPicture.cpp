#include "entry/EntryPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vrk {

namespace {

const QColor kInk(46, 84, 72);
const QColor kPaper(253, 252, 244);
const QColor kRule(176, 206, 196);
const QColor kCoin(222, 178, 64);
const QColor kCoinEdge(160, 118, 32);

// A coin seen slightly from above.
void DrawCoin(QPainter& p, const QRectF& face, qreal thickness)
{
    p.setPen(QPen(kCoinEdge, 1));
    p.setBrush(kCoinEdge);
    p.drawEllipse(face.translated(0, thickness));
    p.drawRect(QRectF(face.left(), face.center().y(), face.width(), thickness));
    p.setBrush(kCoin);
    p.drawEllipse(face);
    p.setPen(QPen(kCoinEdge.lighter(115), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(face.adjusted(3, 1.5, -3, -1.5));
}

} // namespace

TEntryPicture::TEntryPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName("Image1");
}

void TEntryPicture::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 129 × 237 plan and stretched to the widget, as a picture is.
    p.scale(width() / 129.0, height() / 237.0);

    QLinearGradient sky(0, 0, 0, 237);
    sky.setColorAt(0, QColor(214, 236, 226));
    sky.setColorAt(1, QColor(150, 196, 178));
    p.setPen(QPen(kInk.lighter(140), 1));
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0.5, 0.5, 128, 236), 6, 6);

    // The receipt book, tilted a little, with ruled lines and a margin.
    p.save();
    p.translate(64, 92);
    p.rotate(-6);
    const QRectF page(-40, -62, 80, 118);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(page.translated(3, 4), 3, 3);
    p.setBrush(kInk);
    p.drawRoundedRect(page.adjusted(-4, -4, 4, 4), 4, 4);
    p.setBrush(kPaper);
    p.drawRect(page);
    p.setPen(QPen(kRule, 1));
    for (qreal y = page.top() + 22; y < page.bottom() - 6; y += 11)
        p.drawLine(QPointF(page.left() + 6, y), QPointF(page.right() - 6, y));
    p.setPen(QPen(QColor(214, 120, 120), 1));
    p.drawLine(QPointF(page.left() + 16, page.top() + 4), QPointF(page.left() + 16, page.bottom() - 4));
    // A heading bar and a few written figures.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk.lighter(130));
    p.drawRect(QRectF(page.left() + 20, page.top() + 8, 40, 6));
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
    const qreal widths[] = {34, 22, 28, 16, 30, 24, 20};
    qreal y = page.top() + 20;
    for (const qreal w : widths) {
        p.drawLine(QPointF(page.right() - 8 - w, y), QPointF(page.right() - 8, y));
        y += 11;
    }
    // The total, underlined twice.
    p.drawLine(QPointF(page.right() - 44, page.bottom() - 12), QPointF(page.right() - 8, page.bottom() - 12));
    p.drawLine(QPointF(page.right() - 44, page.bottom() - 9), QPointF(page.right() - 8, page.bottom() - 9));
    p.restore();

    // A pencil across the book.
    p.save();
    p.translate(86, 150);
    p.rotate(-58);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(246, 196, 72));
    p.drawRect(QRectF(-30, -3.5, 52, 7));
    p.setBrush(QColor(232, 150, 150));
    p.drawRect(QRectF(-37, -3.5, 7, 7));
    QPainterPath tip;
    tip.moveTo(22, -3.5);
    tip.lineTo(32, 0);
    tip.lineTo(22, 3.5);
    tip.closeSubpath();
    p.setBrush(QColor(236, 214, 170));
    p.drawPath(tip);
    p.restore();

    // A short stack of coins and one lying beside it.
    for (int i = 0; i < 4; ++i)
        DrawCoin(p, QRectF(22, 206 - i * 6, 40, 14), 4);
    DrawCoin(p, QRectF(68, 210, 36, 12), 3);
}

} // namespace vrk
