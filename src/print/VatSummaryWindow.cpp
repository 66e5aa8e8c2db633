#include "print/VatSummaryWindow.h"

#include "docwin/DocumentWindow.h"
#include "model/BahtText.h"
#include "model/Book.h"
#include "model/VatSummaryCsv.h"
#include "platform/Printer.h"
#include "platform/StatusMessage.h"
#include "print/ReportJob.h"
#include "print/VatSummaryJob.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace vrk {

namespace {

const char* const kHeadings[] = {
    "เดือน",          "ยอดขาย", "ยอดขาย\nไม่มีภาษี",     "ภาษีขาย",        "ภาษีที่รวมอยู่\nในยอดขาย", "ยอดซื้อ",
    "ยอดซื้อ\nไม่มีภาษี", "ภาษีซื้อ",  "ภาษีที่รวมอยู่\nในยอดซื้อ", "ภาษีที่\nต้องชำระ", "ภาษีที่\nชำระเกิน"};

int ScreenPpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QString PdfNameOf(const TfrmChild& child)
{
    const QString file = QString::fromStdString(child.Doc.FileName());
    if (file.isEmpty())
        return child.windowTitle() + QStringLiteral(" ภาษี.pdf");
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(" ภาษี.pdf"));
}

// The pages of the summary as pictures, one under another.
class TfrmVatPreview final : public QDialog {
  public:
    TfrmVatPreview(const std::vector<QImage>& pages, QWidget* parent) : QDialog(parent)
    {
        setObjectName("frmVatPreview");
        setWindowTitle(QStringLiteral("ตัวอย่างก่อนพิมพ์สรุปภาษีมูลค่าเพิ่ม"));
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName("scrPages");
        auto* sheets = new QWidget;
        auto* column = new QVBoxLayout(sheets);
        for (const QImage& page : pages) {
            auto* sheet = new QLabel;
            // The whole sheet in the width of the window.
            sheet->setPixmap(QPixmap::fromImage(page.scaledToWidth(940, Qt::SmoothTransformation)));
            sheet->setFrameShape(QFrame::Box);
            column->addWidget(sheet, 0, Qt::AlignHCenter);
        }
        scroll->setWidget(sheets);
        scroll->setBackgroundRole(QPalette::Dark);
        auto* close = new QPushButton(QStringLiteral("ปิด"), this);
        close->setObjectName("btnClose");
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(scroll);
        layout->addWidget(close, 0, Qt::AlignRight);
        resize(1000, 700);
    }
};

} // namespace

VatSummaryWindow::VatSummaryWindow(const TVrkObj& doc, const QString& pdfName, QPrinter& printer,
                                   const ReportFont& reportFont, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_summary(SummariseVat(doc)), m_pdfName(pdfName), m_printer(printer),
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
    const bool intoPdf = NoPrinterInstalled(m_printer);
    if (intoPdf) {
        const std::optional<QString> chosen = Ui().SavePdfFileName(this, m_pdfName);
        if (!chosen)
            return;
        m_printer.setOutputFileName(*chosen);
    }
    const VatSummaryJob job = PrepareVatSummary(m_printer, m_summary, m_reportFont, ScreenPpi());
    if (job.RowsPerPage < 1)
        Ui().PlainMessage(kFontTooLargeMessage);
    else if (!PrintVatSummaryPages(m_printer, m_doc, m_summary, job))
        Ui().PlainMessage(QStringLiteral("พิมพ์สรุปภาษีมูลค่าเพิ่มไม่สำเร็จ"));
    else if (!m_printer.outputFileName().isEmpty())
        ShowFileWritten(parentWidget(), m_printer.outputFileName());
    if (intoPdf)
        m_printer.setOutputFileName(QString());
}

void VatSummaryWindow::Preview()
{
    const std::vector<QImage> pages = VatSummaryPreviewPages(m_doc, m_summary, m_reportFont, ScreenPpi());
    if (pages.empty()) {
        Ui().PlainMessage(kFontTooLargeMessage);
        return;
    }
    TfrmVatPreview preview(pages, this);
    preview.exec();
}

void ShowVatSummary(const TfrmChild* child, QPrinter& printer, const ReportFont& reportFont, QWidget* owner)
{
    if (child == nullptr) {
        Ui().Beep();
        return;
    }
    VatSummaryWindow window(child->Doc, PdfNameOf(*child), printer, reportFont, owner);
    window.exec();
}

} // namespace vrk
