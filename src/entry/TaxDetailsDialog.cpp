#include "entry/TaxDetailsDialog.h"

#include "model/PartyDirectory.h"
#include "model/TaxNumber.h"
#include "platform/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>

namespace vrk {
namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QString Shown(const TaxParty& party)
{
    return Text(party.Name) + QStringLiteral("  ") + Text(party.Tin) + QStringLiteral("  ") +
           (party.Branch == "00000" ? QStringLiteral("สำนักงานใหญ่")
                                    : QStringLiteral("สาขา ") + Text(party.Branch));
}

QString OwnMonth(const TEntryRec& entry)
{
    return QStringLiteral("%1/%2")
        .arg(entry.Month, 2, 10, QLatin1Char('0'))
        .arg(entry.Year, 4, 10, QLatin1Char('0'));
}

} // namespace

TaxDetailsDialog::TaxDetailsDialog(TEntryKind list, const TEntryRec& entry, const TaxDetail* detail,
                                   QWidget* parent)
    : QDialog(parent), m_list(list), m_entry(entry)
{
    setObjectName("TaxDetailsDialog");
    setWindowTitle(QStringLiteral("ข้อมูลใบกำกับภาษี"));
    const TaxDetail shown = detail ? *detail : TaxDetail{};
    const Fingerprint fp = FingerprintOf(entry);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("รายการ:"), new QLabel(QStringLiteral("%1 วันที่ %2 เลขที่ %3")
                                                           .arg(list == ekRcp ? "รายรับ" : "รายจ่าย")
                                                           .arg(Text(fp.Date), Text(fp.Bill))));

    m_name = new QLineEdit(Text(shown.Party.Name), this);
    m_name->setObjectName("partyName");
    form->addRow(list == ekRcp ? QStringLiteral("ชื่อผู้ซื้อ:") : QStringLiteral("ชื่อผู้ขาย:"), m_name);
    m_tin = new QLineEdit(Text(shown.Party.Tin), this);
    m_tin->setObjectName("partyTin");
    m_tin->setMaxLength(20); // 13 digits with the spaces or dashes a user types
    form->addRow(QStringLiteral("เลขประจำตัวผู้เสียภาษี:"), m_tin);

    auto* branchRow = new QHBoxLayout;
    m_headOffice = new QCheckBox(QStringLiteral("สำนักงานใหญ่"), this);
    m_headOffice->setObjectName("partyHeadOffice");
    m_branch = new QLineEdit(this);
    m_branch->setObjectName("partyBranch");
    m_branch->setMaxLength(5);
    m_branch->setInputMask(QString());
    const bool headOffice = shown.Party.Branch.empty() || shown.Party.Branch == "00000";
    m_headOffice->setChecked(headOffice);
    m_branch->setText(headOffice ? QString() : Text(shown.Party.Branch));
    m_branch->setEnabled(!headOffice);
    connect(m_headOffice, &QCheckBox::toggled, m_branch, [this](bool on) { m_branch->setEnabled(!on); });
    branchRow->addWidget(m_headOffice);
    branchRow->addWidget(new QLabel(QStringLiteral("สาขาที่"), this));
    branchRow->addWidget(m_branch);
    form->addRow(QStringLiteral("สาขา:"), branchRow);

    m_invoice = new QLineEdit(Text(shown.Invoice.empty() ? fp.Bill : shown.Invoice), this);
    m_invoice->setObjectName("invoiceNumber");
    form->addRow(QStringLiteral("เลขที่ใบกำกับภาษี:"), m_invoice);

    if (list == ekRcp) {
        m_saleKind = new QComboBox(this);
        m_saleKind->setObjectName("saleKind");
        m_saleKind->addItems(
            {QStringLiteral("ต้องเสียภาษี"), QStringLiteral("อัตราศูนย์ (ร้อยละ 0)"), QStringLiteral("ยกเว้นภาษี")});
        const SaleKind kind =
            shown.Sale.value_or(entry.Rate > Currency() ? SaleKind::Taxable : SaleKind::ZeroRated);
        m_saleKind->setCurrentIndex(static_cast<int>(kind));
        form->addRow(QStringLiteral("ประเภทการขาย:"), m_saleKind);
    } else {
        m_claimMonth =
            new QLineEdit(shown.ClaimMonth.empty() ? OwnMonth(entry) : Text(shown.ClaimMonth), this);
        m_claimMonth->setObjectName("claimMonth");
        m_claimMonth->setToolTip(QStringLiteral("เดือนของใบกำกับภาษี หรือภายในหกเดือนถัดไป (ดด/ปปปป)"));
        form->addRow(QStringLiteral("เดือนภาษีที่ขอเครดิต:"), m_claimMonth);
        m_noCredit = new QCheckBox(QStringLiteral("ไม่ขอเครดิตภาษีซื้อ"), this);
        m_noCredit->setObjectName("noInputCredit");
        m_noCredit->setChecked(!shown.InputCredit);
        form->addRow(QString(), m_noCredit);
    }

    try {
        m_parties = std::make_unique<PartyDirectory>(PartyDirectoryPath());
    } catch (const IoError&) {
        // The directory only offers what was typed before: without it the dialog works as it is.
    }
    if (m_parties) {
        m_offeredModel = new QStringListModel(this);
        for (QLineEdit* field : {m_name, m_tin}) {
            auto* completer = new QCompleter(m_offeredModel, field);
            completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
            field->setCompleter(completer);
            connect(field, &QLineEdit::textEdited, this,
                    [this](const QString& typed) { OfferParties(typed); });
            connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
                    [this](const QString& shown) { TakeParty(shown); });
        }
    }

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("ตกลง"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ยกเลิก"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    m_result = shown;
}

TaxDetailsDialog::~TaxDetailsDialog() = default;

void TaxDetailsDialog::OfferParties(const QString& typed)
{
    m_offered.clear();
    QStringList shown;
    if (typed.trimmed().size() >= 2) {
        try {
            m_offered = m_parties->Matches(typed.trimmed().toStdString());
        } catch (const IoError&) {
        }
    }
    for (const TaxParty& party : m_offered)
        shown << Shown(party);
    m_offeredModel->setStringList(shown);
}

void TaxDetailsDialog::TakeParty(const QString& shown)
{
    for (const TaxParty& party : m_offered)
        if (Shown(party) == shown) {
            // The completer puts the whole choice in the field after this: fill it after that.
            QMetaObject::invokeMethod(
                this, [this, party] { Fill(party); }, Qt::QueuedConnection);
            return;
        }
}

void TaxDetailsDialog::Fill(const TaxParty& party)
{
    m_name->setText(Text(party.Name));
    m_tin->setText(Text(party.Tin));
    const bool headOffice = party.Branch.empty() || party.Branch == "00000";
    m_headOffice->setChecked(headOffice);
    m_branch->setText(headOffice ? QString() : Text(party.Branch));
}

void TaxDetailsDialog::accept()
{
    const auto refuse = [this](QLineEdit* field, const std::string& message) {
        Ui().MessageBox(windowTitle(), QString::fromStdString(message), MsgIcon::Warning, MsgButtons::Ok);
        field->setFocus();
        field->selectAll();
    };
    TaxDetail d = m_result;
    d.Party.Name = m_name->text().trimmed().toStdString();
    d.Party.Tin.clear();
    if (!m_tin->text().trimmed().isEmpty()) {
        const TaxNumberCheck check = CheckTaxNumber(m_tin->text().toStdString());
        if (!check.Ok())
            return refuse(m_tin, check.Error);
        d.Party.Tin = check.Digits;
    }
    d.Party.Branch = "00000";
    if (!m_headOffice->isChecked()) {
        const std::string branch = m_branch->text().trimmed().toStdString();
        if (std::string error = BranchError(branch); !error.empty() || branch == "00000")
            return refuse(m_branch, error.empty() ? "เลขที่สาขา 00000 คือสำนักงานใหญ่: ให้เลือกสำนักงานใหญ่" : error);
        d.Party.Branch = branch;
    }
    const std::string invoice = m_invoice->text().trimmed().toStdString();
    d.Invoice = invoice == FingerprintOf(m_entry).Bill ? std::string() : invoice;
    if (m_saleKind) {
        // Kept only when it is not what the rate says, so that a later change of the rate still counts.
        const auto kind = static_cast<SaleKind>(m_saleKind->currentIndex());
        const SaleKind byRate = m_entry.Rate > Currency() ? SaleKind::Taxable : SaleKind::ZeroRated;
        d.Sale = kind == byRate ? std::nullopt : std::optional<SaleKind>(kind);
    }
    if (m_claimMonth) {
        const std::string month = m_claimMonth->text().trimmed().toStdString();
        if (std::string error = ClaimMonthError(m_entry.Month, m_entry.Year, month); !error.empty())
            return refuse(m_claimMonth, error);
        d.ClaimMonth = month == OwnMonth(m_entry).toStdString() ? std::string() : month;
        d.InputCredit = !m_noCredit->isChecked();
    }
    m_result = d;
    if (m_parties) {
        try {
            m_parties->Remember(d.Party);
        } catch (const IoError&) {
            // The details are the document's and go with it; only the offer next time is missed.
        }
    }
    QDialog::accept();
}

} // namespace vrk
