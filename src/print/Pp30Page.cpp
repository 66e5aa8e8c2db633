#include "print/Pp30Page.h"

namespace vrk {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

QString Pp30FieldLabel(int field)
{
    static const char* const kLabels[16] = {
        "ยอดขายในเดือนนี้",
        "หัก ยอดขายที่เสียภาษีในอัตราร้อยละ 0",
        "หัก ยอดขายที่ได้รับยกเว้น",
        "ยอดขายที่ต้องเสียภาษี (1. - 2. - 3.)",
        "ภาษีขายเดือนนี้",
        "ยอดซื้อที่มีสิทธินำภาษีซื้อมาหักในการคำนวณภาษีเดือนนี้",
        "ภาษีซื้อเดือนนี้",
        "ภาษีที่ต้องชำระเดือนนี้ (ถ้า 5. มากกว่า 7.)",
        "ภาษีที่ชำระเกินเดือนนี้ (ถ้า 5. น้อยกว่า 7.)",
        "ภาษีที่ชำระเกินยกมา",
        "ต้องชำระ (ถ้า 8. มากกว่า 10.)",
        "ชำระเกิน (ถ้า 10. มากกว่า 8. หรือ 9. รวมกับ 10.)",
        "เงินเพิ่ม",
        "เบี้ยปรับ",
        "รวมภาษี เงินเพิ่ม และเบี้ยปรับที่ต้องชำระ (11. + 13. + 14.)",
        "รวมภาษีที่ชำระเกินหลังคำนวณเงินเพิ่มและเบี้ยปรับ (12. - 13. - 14.)",
    };
    return field >= 1 && field <= 16 ? QString::fromUtf8(kLabels[field - 1]) : QString();
}

bool Pp30Fits(int pageHeight, int lineHeight)
{
    return lineHeight >= 1 && (pageHeight - 1) / lineHeight >= kPp30Lines;
}

void DrawPp30Page(ReportCanvas& canvas, const TaxPageMedium& m, const std::optional<ShopProfile>& shop,
                  const Pp30& form, const std::optional<Pp30Filing>& filing)
{
    const ShopProfile none;
    const ShopProfile& s = shop ? *shop : none;
    const auto line = [&m](int n) { return TaxLineRect(m, n); };

    canvas.DrawText(line(1), kCentre, QStringLiteral("แบบ ภ.พ.30  แบบแสดงรายการภาษีมูลค่าเพิ่ม (ใบคำนวณ)"));
    canvas.DrawText(line(2), kCentre, TaxMonthHeading(form.Month));
    canvas.DrawText(line(3), kLeft, QStringLiteral("ชื่อผู้ประกอบการ  ") + Q(s.Name));
    canvas.DrawText(TaxLineLeft(m, 4), kLeft, QStringLiteral("เลขประจำตัวผู้เสียภาษีอากร  ") + Q(s.Tin));
    canvas.DrawText(TaxLineRight(m, 4), kRight, Q(EstablishmentText(s.Branch)));
    canvas.DrawText(line(5), kLeft, QStringLiteral("ชื่อสถานประกอบการ  ") + Q(s.Establishment));
    if (filing && form.Due) {
        canvas.DrawText(TaxLineLeft(m, 6), kLeft,
                        QStringLiteral("ยื่นแบบวันที่  ") + TaxDateText(filing->Filed) +
                            (filing->Online ? QStringLiteral("  (ยื่นทางอินเทอร์เน็ต)") : QString()));
        canvas.DrawText(TaxLineRight(m, 6), kRight,
                        QStringLiteral("กำหนดยื่นภายในวันที่  ") + TaxDateText(*form.Due));
    }

    // Number, label and amount: the amount column holds the widest sum.
    const int numberWidth = m.Width * 6 / 100;
    const int amountWidth = m.Width * 24 / 100;
    const int labelWidth = m.Width - numberWidth - amountWidth;
    const int top = kPp30FirstFieldLine;
    for (int field = 1; field <= 16; ++field) {
        const QRect r = line(top + field - 1);
        canvas.DrawText(QRect(r.x(), r.y(), numberWidth, r.height()), kCentre,
                        QString::number(field) + QLatin1Char('.'));
        canvas.DrawText(QRect(r.x() + numberWidth, r.y(), labelWidth, r.height()), kLeft,
                        QLatin1Char(' ') + Pp30FieldLabel(field));
        DrawTaxAmount(canvas, m, QRect(r.x() + numberWidth + labelWidth, r.y(), amountWidth, r.height()),
                      form.Field[static_cast<std::size_t>(field)]);
    }
    const bool toPay = form.Field[15] > Currency();
    canvas.DrawText(line(top + 17), kLeft,
                    (toPay ? QStringLiteral("จำนวนเงินที่ต้องชำระ (ตัวอักษร)  ")
                           : QStringLiteral("จำนวนเงินที่ชำระเกิน (ตัวอักษร)  ")) +
                        QLatin1Char('(') + Q(form.Words) + QLatin1Char(')'));

    canvas.SetPenWidth(1);
    const auto y = [&m](int n) { return m.Oy + n * m.LineHeight; };
    const int left = m.Ox;
    const int right = m.Ox + m.Width;
    for (int n = top; n <= top + 16; ++n)
        canvas.DrawLine(QPoint(left, y(n)), QPoint(right, y(n)));
    for (int x : {left, left + numberWidth, left + numberWidth + labelWidth, right})
        canvas.DrawLine(QPoint(x, y(top)), QPoint(x, y(top + 16)));
}

} // namespace vrk
