#include "docwin/CriteriaFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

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
    // The text and the ranges sit side by side when there is room, else the
    // ranges go below the text, so that no label or field is ever cut.
    m_textPart = new QWidget(this);
    m_rangePart = new QWidget(this);
    auto* textRow = new QHBoxLayout(m_textPart);
    auto* rangeRow = new QHBoxLayout(m_rangePart);
    textRow->setContentsMargins(0, 0, 0, 0);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setVerticalSpacing(2);
    // A field is named by its label and hint ("จำนวนเงิน ตั้งแต่", "จำนวนเงิน ถึง"),
    // so that a screen reader tells the two ends of a range apart.
    QString group;
    // Widths follow the font, so that a typed amount or date is seen whole; the
    // text field stretches but never shrinks below a word or two.
    auto edit = [this, &group](QHBoxLayout* row, const char* name, const char* label, const char* hint,
                               const char* sample, bool stretch) {
        auto* field = new QLineEdit(this);
        if (label[0] != '\0') {
            group = QString::fromUtf8(label);
            auto* caption = new QLabel(group, this);
            caption->setBuddy(field);
            row->addWidget(caption);
        }
        field->setObjectName(name);
        field->setPlaceholderText(QString::fromUtf8(hint));
        field->setAccessibleName(group + QLatin1Char(' ') + QString::fromUtf8(hint));
        const int width = field->fontMetrics().horizontalAdvance(QString::fromUtf8(sample)) +
                          field->fontMetrics().averageCharWidth() * 2;
        if (stretch)
            field->setMinimumWidth(width);
        else
            field->setFixedWidth(width);
        row->addWidget(field, stretch ? 1 : 0);
        connect(field, &QLineEdit::textChanged, this, &CriteriaFields::edited);
        return field;
    };
    edtText = edit(textRow, "edtText", "ข้อความ", "เลขที่ หรือ รายการ", "ขายสินค้าหน้าร้าน", true);
    edtAmountFrom = edit(rangeRow, "edtAmountFrom", "จำนวนเงิน", "ตั้งแต่", "-0,000,000.00", false);
    edtAmountTo = edit(rangeRow, "edtAmountTo", "", "ถึง", "-0,000,000.00", false);
    cmbColumn = new QComboBox(this);
    cmbColumn->setObjectName("cmbColumn");
    cmbColumn->setAccessibleName(QStringLiteral("ช่องของจำนวนเงิน"));
    cmbColumn->addItems({QStringLiteral("ทุกช่อง"), QStringLiteral("จำนวนเงิน"), QStringLiteral("ภาษี"),
                         QStringLiteral("รวมเงิน")});
    rangeRow->addWidget(cmbColumn);
    connect(cmbColumn, &QComboBox::currentIndexChanged, this, &CriteriaFields::edited);
    edtDateFrom = edit(rangeRow, "edtDateFrom", "วันที่", "วว/ดด/ปปปป", "00/00/0000", false);
    edtDateTo = edit(rangeRow, "edtDateTo", "", "ถึง", "00/00/0000", false);
    setMinimumWidth(std::max(m_textPart->minimumSizeHint().width(), m_rangePart->minimumSizeHint().width()));
    Arrange(true);
}

bool CriteriaFields::OneRowFits(int width) const
{
    return width >= m_textPart->minimumSizeHint().width() + m_grid->horizontalSpacing() +
                        m_rangePart->minimumSizeHint().width();
}

void CriteriaFields::Arrange(bool oneRow)
{
    if (m_oneRow == oneRow && m_grid->count() == 2)
        return;
    m_oneRow = oneRow;
    m_grid->removeWidget(m_textPart);
    m_grid->removeWidget(m_rangePart);
    m_grid->addWidget(m_textPart, 0, 0);
    m_grid->addWidget(m_rangePart, oneRow ? 0 : 1, oneRow ? 1 : 0, Qt::AlignLeft);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 0);
}

void CriteriaFields::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange(OneRowFits(width()));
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
