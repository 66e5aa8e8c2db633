#include "print/TaxReportCommands.h"

#include "docwin/Document.h"
#include "model/TaxReport.h"
#include "print/Pp30Paper.h"
#include "print/Preview.h"
#include "print/ReportCommands.h"
#include "print/ReportJob.h"
#include "print/TaxMonthDialog.h"
#include "print/TaxReportPaper.h"

#include <memory>

namespace vrk {

namespace {

QString PaperName(TaxPaper paper)
{
    switch (paper) {
    case TaxPaper::SalesReport:
        return QStringLiteral("รายงานภาษีขาย");
    case TaxPaper::PurchaseReport:
        return QStringLiteral("รายงานภาษีซื้อ");
    case TaxPaper::Pp30:
        break;
    }
    return QStringLiteral("แบบ ภ.พ.30");
}

void Preview(const PagedReport& report, QPrinter& printer, const Document& doc, const QString& name,
             TaxMonth month, QWidget* owner)
{
    const QString monthText = QString::fromStdString(TaxMonthText(month));
    QString fileMonth = monthText;
    fileMonth.replace(QLatin1Char('/'), QLatin1Char('-'));
    ShowPreview(std::make_unique<PrintingPreview>(
                    report, printer, PdfNameFor(doc, QLatin1Char(' ') + name + QLatin1Char(' ') + fileMonth)),
                QStringLiteral("ตัวอย่างก่อนพิมพ์") + name + QLatin1Char(' ') + monthText, owner);
}

} // namespace

void ShowTaxPaper(const Document* doc, TaxPaper paper, QPrinter& printer, const ReportFont& reportFont,
                  QWidget* owner)
{
    if (doc == nullptr) {
        Ui().Beep();
        return;
    }
    const std::vector<TaxSource> sources{TaxSource{&doc->Book(), &doc->Tax()}};
    const std::vector<TaxMonth> months = TaxMonths(sources);
    const QString name = PaperName(paper);
    if (months.empty()) {
        Ui().PlainMessage(QStringLiteral("ไม่มีเดือนภาษีในแฟ้มนี้\rยังไม่มีรายรับหรือรายจ่ายที่เข้าเดือนภาษีใด จึงทำ") + name +
                          QStringLiteral("ไม่ได้"));
        return;
    }
    TaxMonthDialog dialog(name, months, paper == TaxPaper::Pp30, owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TaxMonth month = dialog.Month();
    const ShopOfSources shop = ShopOf(sources);
    if (paper == TaxPaper::Pp30) {
        const Pp30Paper report = PreparePp30(printer, {BuildPp30(sources, month, dialog.Filing())}, shop.Shop,
                                             dialog.Filing(), reportFont, ScreenPpi());
        if (!report.Fits()) {
            Ui().PlainMessage(kFontTooLargeMessage);
            return;
        }
        Preview(report, printer, *doc, name, month, owner);
        return;
    }
    const TaxReportKind kind =
        paper == TaxPaper::SalesReport ? TaxReportKind::Sales : TaxReportKind::Purchases;
    const TaxReportPaper report =
        PrepareTaxReport(printer, {BuildTaxReport(sources, kind, month)}, shop.Shop, reportFont, ScreenPpi());
    if (report.RowsPerPage() < 1) {
        Ui().PlainMessage(kFontTooLargeMessage);
        return;
    }
    Preview(report, printer, *doc, name, month, owner);
}

} // namespace vrk
