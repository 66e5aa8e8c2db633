#include "print/TaxPage.h"

#include "model/Book.h"

namespace vrk {

QString TaxAmountText(Currency value)
{
    return QString::fromStdString(FormatAmount(value));
}

QString TaxDateText(TaxDate date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.Day, 2, 10, QLatin1Char('0'))
        .arg(date.Month, 2, 10, QLatin1Char('0'))
        .arg(date.Year);
}

QString TaxMonthHeading(TaxMonth month)
{
    return QStringLiteral("เดือนภาษี ") + QString::fromUtf8(ThaiMonthName(month.Month)) +
           QStringLiteral("  ปี ") + QString::number(month.Year);
}

QRect TaxLineRect(const TaxPageMedium& m, int line)
{
    return QRect(m.Ox, m.Oy + line * m.LineHeight + m.Nudge, m.Width, m.LineHeight);
}

QRect TaxLineLeft(const TaxPageMedium& m, int line)
{
    QRect r = TaxLineRect(m, line);
    r.setWidth(m.Width * 3 / 5);
    return r;
}

QRect TaxLineRight(const TaxPageMedium& m, int line)
{
    QRect r = TaxLineRect(m, line);
    r.setLeft(r.left() + m.Width * 3 / 5);
    return r;
}

void DrawTaxAmount(ReportCanvas& canvas, const TaxPageMedium& m, const QRect& r, Currency value)
{
    const bool red = m.ColourNegatives && value < Currency();
    const QColor before = canvas.TextColor();
    if (red)
        canvas.SetTextColor(QColor(255, 0, 0));
    canvas.DrawText(r, Qt::AlignRight | Qt::AlignVCenter, TaxAmountText(value) + QLatin1Char(' '));
    if (red)
        canvas.SetTextColor(before);
}

} // namespace vrk
