#include "print/VatSummaryWindow.h"

#include "docwin/Document.h"
#include "model/BahtText.h"
#include "model/Book.h"
#include "model/VatSummaryCsv.h"
#include "platform/Guard.h"
#include "print/Preview.h"
#include "print/ReportCommands.h"
#include "print/ReportJob.h"
#include "print/VatSummaryReport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace vrk {

namespace {

const char* const kHeadings[] = {
    "เดือน",          "ยอดขาย", "ยอดขาย\nไม่มีภาษี",     "ภาษีขาย",        "ภาษีที่รวมอยู่\nในยอดขาย", "ยอดซื้อ",
    "ยอดซื้อ\nไม่มีภาษี", "ภาษีซื้อ",  "ภาษีที่รวมอยู่\nในยอดซื้อ", "ภาษีที่\nต้องชำระ", "ภาษีที่\nชำระเกิน"};

} // namespace

VatSummaryWindow::VatSummaryWindow(const TVrkObj& doc, const TaxDetails* tax, const QString& pdfName,
                                   QPrinter& printer, const ReportFont& reportFont, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_summary(SummariseVat(doc, tax)), m_pdfName(pdfName), m_printer(printer),
      m_reportFont(reportFont)
{
    setObjectName("vatSummaryWindow");
    setWindowTitle(QStringLiteral("สรุปภาษีมูลค่าเพิ่ม"));

    grdSummary = new QTableWidget(this);
    grdSummary->setObjectName("grdSummary");
    grdSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSummary->verticalHeader()->hide();
    lblToPay = new QLabel(this);
    lblToPay->setObjectName("lblToPay");
    lblExcess = new QLabel(this);
    lblExcess->setObjectName("lblExcess");
    btnPrint = new QPushButton(QStringLiteral("&พิมพ์ ..."), this);
    btnPrint->setObjectName("btnPrint");
    btnPreview = new QPushButton(QStringLiteral("&ดูก่อนพิมพ์"), this);
    btnPreview->setObjectName("btnPreview");
    btnClose = new QPushButton(QStringLiteral("ปิด"), this);
    btnClose->setObjectName("btnClose");
    connect(btnPrint, &QPushButton::clicked, this, &VatSummaryWindow::Print);
    connect(btnPreview, &QPushButton::clicked, this, &VatSummaryWindow::Preview);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdSummary, 1);
    layout->addWidget(lblToPay);
    layout->addWidget(lblExcess);
    layout->addLayout(buttons);

    Fill();
    resize(1000, 420);
}

VatSummaryWindow::~VatSummaryWindow() = default;

void VatSummaryWindow::Fill()
{
    grdSummary->setColumnCount(11);
    grdSummary->setRowCount(static_cast<int>(m_summary.Months.size()) + 1);
    QStringList headings;
    for (const char* h : kHeadings)
        headings << QString::fromUtf8(h);
    grdSummary->setHorizontalHeaderLabels(headings);

    auto row = [this](int r, const VatMonth& m) {
        auto* month = new QTableWidgetItem(QString::fromStdString(VatMonthText(m)));
        month->setTextAlignment(Qt::AlignCenter);
        grdSummary->setItem(r, 0, month);
        const Currency values[] = {m.Sales.Base,      m.Sales.WithoutVat,    m.Sales.Vat,
                                   m.Sales.Contained, m.Purchases.Base,      m.Purchases.WithoutVat,
                                   m.Purchases.Vat,   m.Purchases.Contained, m.ToPay,
                                   m.Excess};
        for (int c = 0; c < 10; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(FormatAmount(values[c])));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (PrintedSatang(values[c]) < Currency())
                item->setForeground(QColor(255, 0, 0));
            grdSummary->setItem(r, c + 1, item);
        }
    };
    int r = 0;
    for (const VatMonth& m : m_summary.Months)
        row(r++, m);
    row(r, m_summary.Total);
    QFont bold = grdSummary->font();
    bold.setBold(true);
    for (int c = 0; c < 11; ++c)
        grdSummary->item(r, c)->setFont(bold);
    grdSummary->resizeColumnsToContents();
    grdSummary->horizontalHeader()->setMinimumSectionSize(80);

    // The tax to pay, and the excess when some month had one, each with its words.
    const VatMonth& t = m_summary.Total;
    auto sentence = [](const char* label, Currency value) {
        return QString::fromUtf8(label) + QString::fromStdString(FormatAmount(value)) +
               QStringLiteral(" บาท (") + QString::fromStdString(BahtText(value)) + QLatin1Char(')');
    };
    const bool pay = t.ToPay != Currency() || t.Excess == Currency();
    lblToPay->setVisible(pay);
    lblToPay->setText(pay ? sentence("ภาษีที่ต้องชำระ ", t.ToPay) : QString());
    lblExcess->setVisible(t.Excess != Currency());
    lblExcess->setText(t.Excess != Currency() ? sentence("ภาษีที่ชำระเกิน ", t.Excess) : QString());
}

void VatSummaryWindow::Print()
{
    Guarded([this] {
        const VatSummaryReport report =
            PrepareVatSummary(m_printer, m_doc, m_summary, m_reportFont, ScreenPpi());
        if (report.RowsPerPage() < 1)
            Ui().PlainMessage(kFontTooLargeMessage);
        else if (!PrintPaged(m_printer, report, m_pdfName, this))
            Ui().PlainMessage(QStringLiteral("พิมพ์สรุปภาษีมูลค่าเพิ่มไม่สำเร็จ"));
    });
}

void VatSummaryWindow::Preview()
{
    Guarded([this] {
        const VatSummaryReport report =
            PrepareVatSummary(m_printer, m_doc, m_summary, m_reportFont, ScreenPpi());
        if (report.RowsPerPage() < 1) {
            Ui().PlainMessage(kFontTooLargeMessage);
            return;
        }
        ShowPreview(std::make_unique<PrintingPreview>(report, m_printer, m_pdfName),
                    QStringLiteral("ตัวอย่างก่อนพิมพ์สรุปภาษีมูลค่าเพิ่ม"), this);
    });
}

void ShowVatSummary(const Document* doc, QPrinter& printer, const ReportFont& reportFont, QWidget* owner)
{
    if (doc == nullptr) {
        Ui().Beep();
        return;
    }
    VatSummaryWindow window(doc->Book(), &doc->Tax(), PdfNameFor(*doc, QStringLiteral(" ภาษี")), printer,
                            reportFont, owner);
    window.exec();
}

} // namespace vrk
