#include "print/TaxMonthDialog.h"

#include "platform/UiServices.h"
#include "print/TaxInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace vrk {

TaxMonthDialog::TaxMonthDialog(const QString& title, const std::vector<TaxMonth>& months, bool withFiling,
                               QWidget* parent)
    : QDialog(parent), m_months(months)
{
    setObjectName("TaxMonthDialog");
    setWindowTitle(title);
    auto* form = new QFormLayout(this);
    cmbMonth = new QComboBox(this);
    cmbMonth->setObjectName("cmbMonth");
    for (const TaxMonth& month : months)
        cmbMonth->addItem(QString::fromUtf8(ThaiMonthName(month.Month)) + QLatin1Char(' ') +
                          QString::number(month.Year));
    cmbMonth->setCurrentIndex(cmbMonth->count() - 1);
    form->addRow(QStringLiteral("เดือน&ภาษี:"), cmbMonth);

    if (withFiling) {
        chkFiled = new QCheckBox(QStringLiteral("&ยื่นแบบวันที่ (วว/ดด/ปปปป):"), this);
        chkFiled->setObjectName("chkFiled");
        edtFiled = new QLineEdit(this);
        edtFiled->setObjectName("edtFiled");
        edtFiled->setAccessibleName(QStringLiteral("วันที่ยื่นแบบ"));
        edtFiled->setEnabled(false);
        form->addRow(chkFiled, edtFiled);
        chkOnline = new QCheckBox(QStringLiteral("ยื่นทาง&อินเทอร์เน็ต"), this);
        chkOnline->setObjectName("chkOnline");
        chkOnline->setEnabled(false);
        form->addRow(QString(), chkOnline);
        edtPenalty = new QLineEdit(this);
        edtPenalty->setObjectName("edtPenalty");
        edtPenalty->setEnabled(false);
        form->addRow(QStringLiteral("เบี้ยป&รับ (บาท):"), edtPenalty);
        connect(chkFiled, &QCheckBox::toggled, this, [this](bool on) {
            edtFiled->setEnabled(on);
            chkOnline->setEnabled(on);
            edtPenalty->setEnabled(on);
            if (on)
                edtFiled->setFocus();
        });
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ตกลง"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOk");
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ยกเลิก"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

TaxMonth TaxMonthDialog::Month() const
{
    const int i = cmbMonth->currentIndex();
    return i >= 0 ? m_months[static_cast<std::size_t>(i)] : TaxMonth{};
}

void TaxMonthDialog::accept()
{
    m_filing.reset();
    if (chkFiled && chkFiled->isChecked()) {
        const std::optional<TaxDate> filed = ParseFilingDate(edtFiled->text());
        if (!filed) {
            Ui().PlainMessage(QStringLiteral("วันที่ยื่นแบบไม่ถูกต้อง\rกรุณาพิมพ์เป็น วว/ดด/ปปปป (ปีพุทธศักราช)"));
            edtFiled->setFocus();
            return;
        }
        Pp30Filing filing{*filed, chkOnline->isChecked(), Currency()};
        if (!edtPenalty->text().trimmed().isEmpty()) {
            const std::optional<Currency> penalty = ParsePenalty(edtPenalty->text());
            if (!penalty) {
                Ui().PlainMessage(QStringLiteral("เบี้ยปรับไม่ถูกต้อง\rกรุณาพิมพ์จำนวนเงินไม่ติดลบ ทศนิยมไม่เกิน 2 ตำแหน่ง"));
                edtPenalty->setFocus();
                return;
            }
            filing.Penalty = *penalty;
        }
        m_filing = filing;
    }
    QDialog::accept();
}

} // namespace vrk
