#include "print/TaxReportPage.h"

#include "print/PagedReport.h"

#include <algorithm>

namespace vrk {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kHeadingLine = kTaxReportFirstRowLine - 1;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

class ReportWriter {
  public:
    ReportWriter(ReportCanvas& canvas, const TaxPageMedium& m)
        : m_canvas(canvas), m_m(m), m_cols(TaxReportColumns(m.Width))
    {
    }

    QRect Cell(int line, int a, int b) const
    {
        return QRect(m_m.Ox + Col(a), m_m.Oy + line * m_m.LineHeight + m_m.Nudge, Col(b) - Col(a),
                     m_m.LineHeight);
    }
    void Text(int line, int a, int b, int alignment, const QString& text)
    {
        m_canvas.DrawText(Cell(line, a, b), alignment, text);
    }
    void Money(int line, int column, Currency value)
    {
        DrawTaxAmount(m_canvas, m_m, Cell(line, column, column + 1), value);
    }
    void Row(int line, const TaxReportRow& row)
    {
        Text(line, 0, 1, kCentre, QString::number(row.Sequence));
        Text(line, 1, 2, kCentre, TaxDateText(row.Date));
        // A space at each end keeps a condensed text off the rules.
        Text(line, 2, 3, kLeft, QLatin1Char(' ') + Q(row.Invoice) + QLatin1Char(' '));
        Text(line, 3, 4, kLeft, QLatin1Char(' ') + Q(row.Party) + QLatin1Char(' '));
        Text(line, 4, 5, kCentre, Q(row.Tin));
        Text(line, 5, 6, kCentre, Q(row.Establishment));
        Money(line, 6, row.Value);
        Money(line, 7, row.Vat);
    }
    void Total(int line, const QString& label, Currency value, Currency vat)
    {
        Text(line, 0, 6, kRight, label + QLatin1Char(' '));
        Money(line, 6, value);
        Money(line, 7, vat);
        Across(line + 1, 0, 8);
        Down(6, line, line + 1);
        Down(7, line, line + 1);
        Down(0, line, line + 1);
        Down(8, line, line + 1);
    }
    void Across(int line, int a, int b)
    {
        const int y = Y(line);
        m_canvas.DrawLine(QPoint(m_m.Ox + Col(a), y), QPoint(m_m.Ox + Col(b), y));
    }
    void Down(int column, int fromLine, int toLine)
    {
        const int x = m_m.Ox + Col(column);
        m_canvas.DrawLine(QPoint(x, Y(fromLine)), QPoint(x, Y(toLine)));
    }

  private:
    int Col(int i) const { return m_cols[static_cast<std::size_t>(i)]; }
    int Y(int line) const { return m_m.Oy + line * m_m.LineHeight; }

    ReportCanvas& m_canvas;
    const TaxPageMedium& m_m;
    std::array<int, 9> m_cols;
};

} // namespace

int TaxReportRowsPerPage(int pageHeight, int lineHeight)
{
    return RowsPerPage(pageHeight, lineHeight, kTaxReportFixedLines);
}

int TaxReportPageCount(std::size_t rows, int rowsPerPage)
{
    return PagesFor(rows, rowsPerPage);
}

std::array<int, 9> TaxReportColumns(int width)
{
    // Units of each column: the party's name takes what the figures leave.
    static constexpr int kUnits[8] = {6, 10, 14, 34, 15, 13, 15, 14};
    int total = 0;
    for (int u : kUnits)
        total += u;
    std::array<int, 9> cols{};
    int sum = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        cols[i] = static_cast<int>(static_cast<long long>(width) * sum / total);
        sum += kUnits[i];
    }
    cols[8] = width;
    return cols;
}

QString TaxReportName(TaxReportKind kind)
{
    return kind == TaxReportKind::Sales ? QStringLiteral("รายงานภาษีขาย") : QStringLiteral("รายงานภาษีซื้อ");
}

void DrawTaxReportPage(ReportCanvas& canvas, const TaxPageMedium& m, const std::optional<ShopProfile>& shop,
                       const TaxReport& report, int rowsPerPage, int page, int pageCount)
{
    ReportWriter w(canvas, m);
    const ShopProfile none;
    const ShopProfile& s = shop ? *shop : none;

    canvas.DrawText(TaxLineRect(m, 1), kCentre, TaxReportName(report.Kind));
    canvas.DrawText(TaxLineRect(m, 1), kRight,
                    QStringLiteral("หน้า ") + QString::number(page) + QStringLiteral(" / ") +
                        QString::number(pageCount));
    canvas.DrawText(TaxLineRect(m, 2), kCentre, TaxMonthHeading(report.Month));
    canvas.DrawText(TaxLineLeft(m, 3), kLeft, QStringLiteral("ชื่อผู้ประกอบการ  ") + Q(s.Name));
    canvas.DrawText(TaxLineRight(m, 3), kRight, QStringLiteral("เลขประจำตัวผู้เสียภาษีอากร  ") + Q(s.Tin));
    canvas.DrawText(TaxLineLeft(m, 4), kLeft, QStringLiteral("ชื่อสถานประกอบการ  ") + Q(s.Establishment));
    canvas.DrawText(TaxLineRight(m, 4), kRight, Q(EstablishmentText(s.Branch)));

    const QString party = report.Kind == TaxReportKind::Sales ? QStringLiteral("ชื่อผู้ซื้อสินค้า/ผู้รับบริการ")
                                                              : QStringLiteral("ชื่อผู้ขายสินค้า/ผู้ให้บริการ");
    const QString headings[8] = {QStringLiteral("ลำดับที่"),
                                 QStringLiteral("วัน เดือน ปี"),
                                 QStringLiteral("เลขที่ใบกำกับภาษี"),
                                 party,
                                 QStringLiteral("เลขประจำตัวผู้เสียภาษีอากร"),
                                 QStringLiteral("สถานประกอบการ"),
                                 QStringLiteral("มูลค่าสินค้าหรือบริการ"),
                                 QStringLiteral("จำนวนเงินภาษีมูลค่าเพิ่ม")};
    for (int i = 0; i < 8; ++i)
        w.Text(kHeadingLine, i, i + 1, kCentre, headings[i]);

    const std::size_t per = static_cast<std::size_t>(std::max(rowsPerPage, 0));
    const std::size_t first = static_cast<std::size_t>(std::max(page - 1, 0)) * per;
    const std::size_t last = std::min(report.Rows.size(), first + per);
    int line = kTaxReportFirstRowLine;
    Currency pageValue{};
    Currency pageVat{};
    for (std::size_t i = first; i < last; ++i) {
        const TaxReportRow& row = report.Rows[i];
        w.Row(line++, row);
        pageValue += row.Value;
        pageVat += row.Vat;
    }

    canvas.SetPenWidth(1);
    w.Across(kHeadingLine, 0, 8);
    w.Across(kTaxReportFirstRowLine, 0, 8);
    w.Across(line, 0, 8);
    for (int c = 0; c <= 8; ++c)
        w.Down(c, kHeadingLine, line);
    w.Total(line, QStringLiteral("รวมหน้านี้"), pageValue, pageVat);
    if (page == pageCount)
        w.Total(line + 1, QStringLiteral("รวมทั้งสิ้น"), report.TotalValue, report.TotalVat);
}

} // namespace vrk
