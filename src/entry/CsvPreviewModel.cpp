#include "entry/CsvPreviewModel.h"

#include "model/Cp874.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

namespace vrk {

namespace {

QString Amount(Currency value)
{
    return QString::fromStdString(FormatAmount(value));
}

// The preview column that shows a column of the file, or -1.
int PreviewColumn(CsvColumn column)
{
    switch (column) {
    case CsvColumn::Date:
        return CsvPreviewModel::Date;
    case CsvColumn::Bill:
        return CsvPreviewModel::Bill;
    case CsvColumn::Desc:
        return CsvPreviewModel::Desc;
    case CsvColumn::Amount:
        return CsvPreviewModel::Amount;
    case CsvColumn::Rate:
        return CsvPreviewModel::Rate;
    case CsvColumn::Vat:
        return CsvPreviewModel::Vat;
    case CsvColumn::Total:
        return CsvPreviewModel::Total;
    case CsvColumn::VatKind:
        return CsvPreviewModel::Kind;
    default:
        return -1;
    }
}

} // namespace

CsvPreviewModel::CsvPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

void CsvPreviewModel::SetRows(std::vector<CsvImportRow> rows, const CsvTable& table,
                              const CsvMapping& mapping)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_asRead.clear();
    std::map<int, std::size_t> rowOfLine;
    for (std::size_t r = 1; r < table.Rows.size() && r < table.Lines.size(); ++r)
        rowOfLine.emplace(table.Lines[r], r);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        CsvImportRow& row = m_rows[i];
        if (!row.Problem.empty()) {
            row.Ticked = false;
            const auto found = rowOfLine.find(row.Line);
            if (found == rowOfLine.end())
                continue;
            std::array<QString, ColumnCount>& cells = m_asRead[static_cast<int>(i)];
            const std::vector<std::string>& read = table.Rows[found->second];
            for (std::size_t c = 0; c < read.size() && c < mapping.size(); ++c)
                if (const int column = PreviewColumn(mapping[c]); column >= 0)
                    cells[static_cast<std::size_t>(column)] = QString::fromStdString(read[c]);
            continue;
        }
        if (const auto user = m_userTicks.find(row.Line); user != m_userTicks.end())
            row.Ticked = user->second;
    }
    endResetModel();
}

int CsvPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CsvPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString CsvPreviewModel::Text(int index, int column) const
{
    const CsvImportRow& row = m_rows[static_cast<std::size_t>(index)];
    const TEntryRec& e = row.Entry;
    if (!row.Problem.empty() && column >= Date && column <= Kind) {
        const auto asRead = m_asRead.find(index);
        return asRead == m_asRead.end() ? QString() : asRead->second[static_cast<std::size_t>(column)];
    }
    switch (column) {
    case Line:
        return QString::number(row.Line);
    case Date:
        return QStringLiteral("%1/%2/%3")
            .arg(e.Day, 2, 10, QLatin1Char('0'))
            .arg(e.Month, 2, 10, QLatin1Char('0'))
            .arg(e.Year);
    case Bill:
        return QString::fromStdString(Cp874ToUtf8(e.Bill.Bytes()));
    case Desc:
        return QString::fromStdString(Cp874ToUtf8(e.Desc.Bytes()));
    case Amount:
        return vrk::Amount(e.Amount);
    case Rate:
        return vrk::Amount(e.Rate);
    case Vat:
        return vrk::Amount(e.Vat);
    case Total:
        return vrk::Amount(e.Total);
    case Kind:
        return e.VatIncluded != 0 ? QStringLiteral("รวม") : QStringLiteral("แยก");
    case List:
        return row.List == ekRcp ? QStringLiteral("รายรับ") : QStringLiteral("รายจ่าย");
    case Note: {
        QStringList notes;
        if (!row.Problem.empty())
            notes << QString::fromStdString(row.Problem);
        if (!row.Duplicate.empty())
            notes << QString::fromStdString(row.Duplicate);
        if (row.Cut)
            notes << QStringLiteral("ตัดรายการเหลือ 25 ตัวอักษร");
        return notes.join(QStringLiteral("; "));
    }
    default:
        return {};
    }
}

QVariant CsvPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CsvImportRow& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return Text(index.row(), index.column());
    case Qt::CheckStateRole:
        if (index.column() == Tick && row.Problem.empty())
            return row.Ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() >= Amount && index.column() <= Total)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ForegroundRole:
        if (!row.Problem.empty())
            return QBrush(index.column() == Note ? QColor(Qt::red) : QColor(Qt::gray));
        if (index.column() == Note && !row.Duplicate.empty())
            return QBrush(QColor(0xa0, 0x60, 0x00));
        return {};
    case Qt::BackgroundRole:
        // A cut description is marked where it shows.
        if (row.Cut && index.column() == Desc)
            return QBrush(QColor(0xff, 0xf0, 0xb0));
        return {};
    default:
        return {};
    }
}

QVariant CsvPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const kTitles[ColumnCount] = {"นำเข้า", "บรรทัด", "วันที่", "เลขที่", "รายการ", "จำนวนเงิน",
                                                     "อัตรา",  "ภาษี",   "รวม", "ภาษี",  "บัญชี",    "หมายเหตุ"};
    if (section < 0 || section >= ColumnCount)
        return {};
    if (section == Kind)
        return QStringLiteral("รวม/แยก");
    return QString::fromUtf8(kTitles[section]);
}

Qt::ItemFlags CsvPreviewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Tick &&
        m_rows[static_cast<std::size_t>(index.row())].Problem.empty())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool CsvPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != Tick)
        return false;
    CsvImportRow& row = m_rows[static_cast<std::size_t>(index.row())];
    if (!row.Problem.empty())
        return false;
    row.Ticked = value.toInt() == Qt::Checked;
    m_userTicks[row.Line] = row.Ticked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit ticksChanged();
    return true;
}

} // namespace vrk
