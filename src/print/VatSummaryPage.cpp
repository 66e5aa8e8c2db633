#include "print/VatSummaryPage.h"

#include "model/BahtText.h"
#include "model/Book.h"
#include "model/VatSummaryCsv.h"
#include "print/PagedReport.h"

#include <algorithm>

namespace vrk {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kFirstRowLine = 5;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

class PageWriter {
  public:
    PageWriter(ReportCanvas& canvas, const VatSummaryMedium& m)
        : m_canvas(canvas), m_m(m), m_cols(VatColumns(m.Width))
    {
    }

    QRect Rect(int line, int a, int b) const
    {
        return QRect(m_m.Ox + m_cols[static_cast<std::size_t>(a)], m_m.Oy + line * m_m.LineHeight + m_m.Nudge,
                     m_cols[static_cast<std::size_t>(b)] - m_cols[static_cast<std::size_t>(a)],
                     m_m.LineHeight);
    }
    QRect Whole(int line) const
    {
        return QRect(m_m.Ox, m_m.Oy + line * m_m.LineHeight + m_m.Nudge, m_m.Width, m_m.LineHeight);
    }

    void Text(int line, int a, int b, int alignment, const QString& text)
    {
        m_canvas.DrawText(Rect(line, a, b), alignment, text);
    }

    void Money(int line, int column, Currency value)
    {
        const bool red = m_m.ColourNegatives && PrintedSatang(value) < Currency();
        const QColor before = m_canvas.TextColor();
        if (red)
            m_canvas.SetTextColor(QColor(255, 0, 0));
        Text(line, column, column + 1, kRight, Q(FormatAmount(value)) + QLatin1Char(' '));
        if (red)
            m_canvas.SetTextColor(before);
    }

    void Row(int line, const VatMonth& month)
    {
        Text(line, 0, 1, kCentre, Q(VatMonthText(month)));
        const Currency values[] = {month.Sales.Base,     month.Sales.WithoutVat,
                                   month.Sales.Vat,      month.Sales.Contained,
                                   month.Purchases.Base, month.Purchases.WithoutVat,
                                   month.Purchases.Vat,  month.Purchases.Contained,
                                   month.ToPay,          month.Excess};
        for (int i = 0; i < 10; ++i)
            Money(line, i + 1, values[i]);
    }

    void Rule(int line, int a, int b)
    {
        const int y = m_m.Oy + line * m_m.LineHeight;
        m_canvas.DrawLine(QPoint(m_m.Ox + m_cols[static_cast<std::size_t>(a)], y),
                          QPoint(m_m.Ox + m_cols[static_cast<std::size_t>(b)], y));
    }

    void Column(int column, int fromLine, int toLine)
    {
        const int x = m_m.Ox + m_cols[static_cast<std::size_t>(column)];
        m_canvas.DrawLine(QPoint(x, m_m.Oy + fromLine * m_m.LineHeight),
                          QPoint(x, m_m.Oy + toLine * m_m.LineHeight));
    }

    ReportCanvas& Canvas() { return m_canvas; }

  private:
    ReportCanvas& m_canvas;
    const VatSummaryMedium& m_m;
    std::array<int, 12> m_cols;
};

} // namespace

int VatRowsPerPage(int pageHeight, int lineHeight)
{
    return RowsPerPage(pageHeight, lineHeight, kVatSummaryFixedLines);
}

int VatPageCount(std::size_t months, int rowsPerPage)
{
    return PagesFor(months, rowsPerPage);
}

std::array<int, 12> VatColumns(int width)
{
    constexpr int kUnits = 9 + 10 * 11;
    std::array<int, 12> cols{};
    for (int i = 1; i < 12; ++i)
        cols[static_cast<std::size_t>(i)] =
            static_cast<int>(static_cast<long long>(width) * (9 + (i - 1) * 11) / kUnits);
    cols[11] = width;
    return cols;
}

void DrawVatSummaryPage(ReportCanvas& canvas, const VatSummaryMedium& medium, const TVrkObj& doc,
                        const VatSummary& summary, int rowsPerPage, int page, int pageCount)
{
    PageWriter w(canvas, medium);

    QString right = Q(doc.GetHeaderRight());
    if (doc.GetPrintPageNo())
        right +=
            QLatin1Char(' ') + QString::number(page) + QStringLiteral(" / ") + QString::number(pageCount);
    canvas.DrawText(w.Whole(1), kLeft, Q(doc.GetHeaderLeft()));
    canvas.DrawText(w.Whole(1), kCentre, Q(doc.GetHeaderCenter()));
    canvas.DrawText(w.Whole(1), kRight, right);
    canvas.DrawText(w.Whole(2), kCentre, QStringLiteral("สรุปภาษีมูลค่าเพิ่ม"));

    w.Text(3, 1, 5, kCentre, QStringLiteral("ขาย (รายรับ)"));
    w.Text(3, 5, 9, kCentre, QStringLiteral("ซื้อ (รายจ่าย)"));
    w.Text(3, 9, 11, kCentre, QStringLiteral("ภาษีขาย − ภาษีซื้อ"));
    const char* const headings[] = {"เดือน",   "ยอดขาย", "ไม่มีภาษี",    "ภาษีขาย",  "ภาษีที่รวมอยู่", "ยอดซื้อ",
                                    "ไม่มีภาษี", "ภาษีซื้อ",  "ภาษีที่รวมอยู่", "ต้องชำระ", "ชำระเกิน"};
    for (int i = 0; i < 11; ++i)
        w.Text(4, i, i + 1, kCentre, QString::fromUtf8(headings[i]));

    const std::size_t first =
        static_cast<std::size_t>(std::max(page - 1, 0)) * static_cast<std::size_t>(std::max(rowsPerPage, 0));
    const std::size_t last =
        std::min(summary.Months.size(), first + static_cast<std::size_t>(std::max(rowsPerPage, 0)));
    int line = kFirstRowLine;
    for (std::size_t i = first; i < last; ++i)
        w.Row(line++, summary.Months[i]);

    canvas.SetPenWidth(1);
    const int top = 3;
    int bottom = line;
    if (page == pageCount) {
        w.Rule(line, 0, 11);
        w.Row(line++, summary.Total);
        bottom = line;
        // The tax to pay, and the excess when some month had one.
        const VatMonth& t = summary.Total;
        auto sentence = [&](const QString& label, Currency value) {
            canvas.DrawText(w.Whole(++line), kLeft,
                            label + Q(FormatAmount(value)) + QStringLiteral(" บาท (") + Q(BahtText(value)) +
                                QLatin1Char(')'));
        };
        if (t.ToPay != Currency() || t.Excess == Currency())
            sentence(QStringLiteral("ภาษีที่ต้องชำระ "), t.ToPay);
        if (t.Excess != Currency())
            sentence(QStringLiteral("ภาษีที่ชำระเกิน "), t.Excess);
    }
    w.Rule(top, 0, 11);
    w.Rule(4, 0, 11);
    w.Rule(kFirstRowLine, 0, 11);
    w.Rule(bottom, 0, 11);
    for (int c : {0, 11})
        w.Column(c, top, bottom);
    for (int c : {1, 5, 9})
        w.Column(c, top, bottom);
    for (int c : {2, 3, 4, 6, 7, 8, 10})
        w.Column(c, 4, bottom);
}

} // namespace vrk
