#include "docwin/FindDialog.h"

#include "docwin/CriteriaFields.h"
#include "platform/UiServices.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vrk {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("FindDialog");
    setWindowTitle(QStringLiteral("ค้นหา"));
    auto* layout = new QVBoxLayout(this);
    Fields = new CriteriaFields(this);
    layout->addWidget(Fields);
    auto* where = new QHBoxLayout;
    rdbThisList = new QRadioButton(QStringLiteral("เฉพาะรายการที่แสดงอยู่"), this);
    rdbThisList->setObjectName("rdbThisList");
    rdbBothLists = new QRadioButton(QStringLiteral("ทั้งรายรับและรายจ่าย"), this);
    rdbBothLists->setObjectName("rdbBothLists");
    rdbThisList->setChecked(true);
    where->addWidget(rdbThisList);
    where->addWidget(rdbBothLists);
    where->addStretch(1);
    layout->addLayout(where);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ค้นหา"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnFind");
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ยกเลิก"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &FindDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FindDialog::reject);
    Fields->edtText->setFocus();
}

void FindDialog::accept()
{
    QString error;
    const std::optional<EntryCriteria> criteria = Fields->Read(error, true);
    if (!criteria) {
        Ui().PlainMessage(error);
        return; // the dialog stays, with the field to put right
    }
    if (criteria->IsEmpty()) {
        Ui().PlainMessage(QStringLiteral("พิมพ์ข้อความ จำนวนเงิน หรือวันที่ที่ต้องการค้นหา"));
        return;
    }
    m_criteria = *criteria;
    QDialog::accept();
}

} // namespace vrk
