#include "docwin/CriteriaFields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace vrk {

std::optional<EntryDate> ParseEntryDate(const QString& text)
{
    static const QRegularExpression date(
        QStringLiteral(R"(^\s*(\d{1,2})\s*[/-]\s*(\d{1,2})\s*[/-]\s*(\d{4})\s*$)"));
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const EntryDate d{m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()};
    if (d.Day < 1 || d.Day > 31 || d.Month < 1 || d.Month > 12)
        return std::nullopt;
    return d;
}

CriteriaFields::CriteriaFields(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A field is named by its label and hint ("จำนวนเงิน ตั้งแต่", "จำนวนเงิน ถึง"),
    // so that a screen reader tells the two ends of a range apart.
    QString group;
    auto edit = [this, layout, &group](const char* name, const char* label, const char* hint, int width) {
        auto* field = new QLineEdit(this);
        if (label[0] != '\0') {
            group = QString::fromUtf8(label);
            auto* caption = new QLabel(group, this);
            caption->setBuddy(field);
            layout->addWidget(caption);
        }
        field->setObjectName(name);
        field->setPlaceholderText(QString::fromUtf8(hint));
        field->setAccessibleName(group + QLatin1Char(' ') + QString::fromUtf8(hint));
        if (width > 0)
            field->setFixedWidth(width);
        layout->addWidget(field, width > 0 ? 0 : 1);
        connect(field, &QLineEdit::textChanged, this, &CriteriaFields::edited);
        return field;
    };
    edtText = edit("edtText", "ข้อความ", "เลขที่ หรือ รายการ", 0);
    edtAmountFrom = edit("edtAmountFrom", "จำนวนเงิน", "ตั้งแต่", 80);
    edtAmountTo = edit("edtAmountTo", "", "ถึง", 80);
    cmbColumn = new QComboBox(this);
    cmbColumn->setObjectName("cmbColumn");
    cmbColumn->setAccessibleName(QStringLiteral("ช่องของจำนวนเงิน"));
    cmbColumn->addItems({QStringLiteral("ทุกช่อง"), QStringLiteral("จำนวนเงิน"), QStringLiteral("ภาษี"),
                         QStringLiteral("รวมเงิน")});
    layout->addWidget(cmbColumn);
    connect(cmbColumn, &QComboBox::currentIndexChanged, this, &CriteriaFields::edited);
    edtDateFrom = edit("edtDateFrom", "วันที่", "วว/ดด/ปปปป", 80);
    edtDateTo = edit("edtDateTo", "", "ถึง", 80);
}

std::optional<EntryCriteria> CriteriaFields::Read(QString& error, bool focusWrongField) const
{
    EntryCriteria c;
    c.Text = edtText->text().toStdString();
    auto amount = [&](QLineEdit* field, std::optional<std::int64_t>& into) {
        if (field->text().trimmed().isEmpty())
            return true;
        into = ParseSatang(field->text().toStdString());
        if (!into) {
            error =
                QStringLiteral("จำนวนเงิน \"%1\" ไม่ถูกต้อง พิมพ์เป็นตัวเลข เช่น 1,250.50 หรือ -80").arg(field->text());
            if (focusWrongField)
                field->setFocus();
        }
        return into.has_value();
    };
    auto date = [&](QLineEdit* field, std::optional<EntryDate>& into) {
        if (field->text().trimmed().isEmpty())
            return true;
        into = ParseEntryDate(field->text());
        if (!into) {
            error =
                QStringLiteral("วันที่ \"%1\" ไม่ถูกต้อง พิมพ์เป็น วัน/เดือน/ปี พ.ศ. เช่น 5/3/2567").arg(field->text());
            if (focusWrongField)
                field->setFocus();
        }
        return into.has_value();
    };
    if (!amount(edtAmountFrom, c.SatangFrom) || !amount(edtAmountTo, c.SatangTo) ||
        !date(edtDateFrom, c.DateFrom) || !date(edtDateTo, c.DateTo))
        return std::nullopt;
    c.Column = static_cast<AmountColumn>(cmbColumn->currentIndex());
    return c;
}

void CriteriaFields::Clear()
{
    const QSignalBlocker blocker(this);
    for (QLineEdit* field : {edtText, edtAmountFrom, edtAmountTo, edtDateFrom, edtDateTo})
        field->clear();
    cmbColumn->setCurrentIndex(0);
}

} // namespace vrk
