#include "print/ReportPage.h"

#include "model/Book.h"

namespace vrk {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;

// Boundary index where the payments' half starts: X6 mirrors X0.
constexpr int kPmtHalf = 6;

QRect TextRect(const ReportMedium& m, int line, int a, int b)
{
    const int left = m.Ox + m.Cols[a];
    const int top = m.Oy + line * m.LineHeight + m.Nudge;
    return QRect(left, top, m.Cols[b] - m.Cols[a], m.LineHeight);
}

void Text(ReportCanvas& canvas, const ReportMedium& m, int line, int a, int b, int alignment,
          const QString& text)
{
    canvas.DrawText(TextRect(m, line, a, b), alignment, text);
}

int TotalsLine(int linesPerPage)
{
    return linesPerPage + 4;
}

Currency MoneyValue(const TVrkObj& doc, TEntryKind kind, int n, int column)
{
    switch (column) {
    case 4:
        return doc.GetAmount(kind, n);
    case 5:
        return doc.GetVat(kind, n);
    default:
        return doc.GetTotal(kind, n);
    }
}

void DrawEntryLine(ReportCanvas& canvas, const ReportMedium& m, const TVrkObj& doc, TEntryKind kind, int n,
                   int line)
{
    const int x = kind == ekRcp ? 0 : kPmtHalf;
    auto cell = [&](int column) { return QString::fromStdString(doc.GetCellText(kind, n, column)); };

    Text(canvas, m, line, x + 0, x + 1, kCentre, cell(1));
    Text(canvas, m, line, x + 1, x + 2, kCentre, cell(2));
    Text(canvas, m, line, x + 2, x + 3, kLeft, QLatin1Char(' ') + cell(3));
    for (int column = 4; column <= 6; ++column) {
        const int a = x + column - 1;
        // The value decides, not the text: a VAT-inclusive entry's VAT cell is
        // empty yet still switches the colour.
        const bool red = m.ColourNegatives && MoneyValue(doc, kind, n, column) < Currency{};
        if (red)
            canvas.SetTextColor(QColor(255, 0, 0));
        Text(canvas, m, line, a, a + 1, kRight, cell(column) + QLatin1Char(' '));
        // Black, not the font's colour: everything drawn after a red cell on
        // this sheet is black.
        if (red)
            canvas.SetTextColor(QColor(0, 0, 0));
    }
}

void DrawHalf(ReportCanvas& canvas, const ReportMedium& m, const TVrkObj& doc, TEntryKind kind, int count,
              int linesPerPage, int page)
{
    const long long first = static_cast<long long>(page - 1) * linesPerPage;
    for (int i = 1; i <= linesPerPage; ++i) {
        const long long n = first + i;
        if (n > count)
            break;
        DrawEntryLine(canvas, m, doc, kind, static_cast<int>(n), i + 3);
    }
}

} // namespace

ReportMedium PaperMedium(const TReportLayout& layout)
{
    return {0, 0, layout.LineHeightPrn, layout.ColPrn, 4, false};
}

ReportMedium PreviewMedium(const TReportLayout& layout)
{
    return {layout.OffsetXScr, layout.OffsetYScr, layout.LineHeightScr, layout.ColScr, 2, true};
}

void DrawPageHeader(ReportCanvas& canvas, const ReportMedium& m, const TVrkObj& doc, int linesPerPage,
                    int page, int pageCount)
{
    QString right = QString::fromStdString(doc.GetHeaderRight());
    if (doc.GetPrintPageNo())
        right +=
            QLatin1Char(' ') + QString::number(page) + QStringLiteral(" / ") + QString::number(pageCount);
    Text(canvas, m, 1, 0, 12, kLeft, QString::fromStdString(doc.GetHeaderLeft()));
    Text(canvas, m, 1, 0, 12, kCentre, QString::fromStdString(doc.GetHeaderCenter()));
    Text(canvas, m, 1, 0, 12, kRight, right);

    Text(canvas, m, 2, 0, 6, kCentre, QStringLiteral("รายรับ"));
    Text(canvas, m, 2, 6, 12, kCentre, QStringLiteral("รายจ่าย"));

    static const QString headings[6] = {
        QStringLiteral("วว-ดด-ปป"), QStringLiteral("เลขที่"), QStringLiteral("รายการ"),
        QStringLiteral("จำนวนเงิน"), QStringLiteral("ภาษี"),  QStringLiteral("รวมเงิน"),
    };
    for (int half : {0, kPmtHalf})
        for (int c = 0; c < 6; ++c)
            Text(canvas, m, 3, half + c, half + c + 1, kCentre, headings[c]);

    // page == pageCount holds for the empty report's page 0 of 0 as well.
    if (page == pageCount) {
        const QString label = QStringLiteral("รวมทั้งหมด ");
        Text(canvas, m, TotalsLine(linesPerPage), 2, 3, kRight, label);
        Text(canvas, m, TotalsLine(linesPerPage), 8, 9, kRight, label);
    }
}

void DrawPageEntries(ReportCanvas& canvas, const ReportMedium& m, const TVrkObj& doc, int linesPerPage,
                     int page)
{
    if (page < 1 || linesPerPage < 1)
        return;
    DrawHalf(canvas, m, doc, ekRcp, doc.CountRcp(), linesPerPage, page);
    DrawHalf(canvas, m, doc, ekPmt, doc.CountPmt(), linesPerPage, page);
}

void DrawPageTotals(ReportCanvas& canvas, const ReportMedium& m, const TVrkObj& doc, int linesPerPage)
{
    const std::array<std::string, 6> totals = doc.TotalsText();
    static constexpr int kStart[6] = {3, 4, 5, 9, 10, 11};
    for (int i = 0; i < 6; ++i)
        Text(canvas, m, TotalsLine(linesPerPage), kStart[i], kStart[i] + 1, kRight,
             QString::fromStdString(totals[i]) + QLatin1Char(' '));
}

void DrawPageFrame(ReportCanvas& canvas, const ReportMedium& m, int linesPerPage)
{
    auto x = [&m](int i) { return m.Ox + m.Cols[i]; };
    auto y = [&m](int line) { return m.Oy + line * m.LineHeight; };
    auto across = [&](int line, int a, int b) {
        canvas.DrawLine(QPoint(x(a), y(line)), QPoint(x(b), y(line)));
    };
    auto down = [&](int i, int fromLine, int toLine) {
        canvas.DrawLine(QPoint(x(i), y(fromLine)), QPoint(x(i), y(toLine)));
    };
    const int bottom = linesPerPage + 4; // under the last entry line
    const int under = linesPerPage + 5;  // under the totals

    canvas.SetPenWidth(1);
    for (int line : {2, 3, 4, bottom})
        across(line, 0, 12);
    across(under, 3, 6);
    across(under, 9, 12);
    down(0, 2, bottom);
    for (int i : {1, 2, 7, 8})
        down(i, 3, bottom);
    for (int i : {3, 4, 5, 9, 10, 11})
        down(i, 3, under);
    canvas.SetPenWidth(2);
    down(6, 2, under);
    canvas.SetPenWidth(1);
    down(12, 2, under);
}

void DrawPage(ReportCanvas& canvas, const ReportMedium& m, const TVrkObj& doc, int linesPerPage, int page,
              int pageCount)
{
    DrawPageHeader(canvas, m, doc, linesPerPage, page, pageCount);
    DrawPageEntries(canvas, m, doc, linesPerPage, page);
    if (pageCount > 0 && page == pageCount)
        DrawPageTotals(canvas, m, doc, linesPerPage);
    DrawPageFrame(canvas, m, linesPerPage);
}

} // namespace vrk
