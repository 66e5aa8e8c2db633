#include "entry/CsvImportDialog.h"

#include "entry/CsvMappingStore.h"
#include "entry/CsvPreviewModel.h"
#include "platform/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vrk {
namespace {

const QString kCaption = QStringLiteral("นำเข้า CSV");

// What each of the file's columns can be, in the order the combos offer them.
const struct {
    CsvColumn Column;
    const char* Text;
} kColumnChoices[] = {
    {CsvColumn::Ignore, "— ไม่ใช้ —"},
    {CsvColumn::Date, "วันที่"},
    {CsvColumn::Bill, "เลขที่"},
    {CsvColumn::Desc, "รายการ"},
    {CsvColumn::Amount, "จำนวนเงิน"},
    {CsvColumn::Rate, "อัตราภาษี"},
    {CsvColumn::Vat, "ภาษี"},
    {CsvColumn::Total, "รวม"},
    {CsvColumn::VatKind, "ภาษีรวม/แยก"},
    {CsvColumn::List, "รายรับ/รายจ่าย"},
    {CsvColumn::Position, "ลำดับ (ไม่ใช้)"},
    {CsvColumn::Party, "ชื่อคู่ค้า"},
    {CsvColumn::Tin, "เลขประจำตัวผู้เสียภาษี"},
    {CsvColumn::Branch, "สาขา"},
    {CsvColumn::Invoice, "เลขที่ใบกำกับภาษี"},
    {CsvColumn::SaleKind, "ประเภทการขาย"},
    {CsvColumn::ClaimMonth, "เดือนที่ใช้สิทธิ"},
    {CsvColumn::InputCredit, "ขอเครดิตภาษีซื้อ"},
};

QString ListName(TEntryKind list)
{
    return list == ekRcp ? QStringLiteral("รายรับ") : QStringLiteral("รายจ่าย");
}

QComboBox* Combo(QWidget* parent, const char* name,
                 std::initializer_list<std::pair<const char*, QVariant>> items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    for (const auto& [text, data] : items)
        combo->addItem(QString::fromUtf8(text), data);
    return combo;
}

void Select(QComboBox* combo, const QVariant& data)
{
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(std::max(0, combo->findData(data)));
}

// How many of the file's columns the mapping shows side by side.
constexpr int kMappingsPerRow = 5;

// The list choice: a list, or -1 for the file's list column.
constexpr int kByFile = -1;

} // namespace

CsvImportDialog::CsvImportDialog(std::string bytes, const QString& name, const TVrkObj& into, TEntryKind list,
                                 QWidget* parent)
    : QDialog(parent), m_bytes(std::move(bytes)), m_into(into)
{
    setObjectName("CsvImportDialog");
    setWindowTitle(kCaption + QStringLiteral(" - ") + name);
    auto* layout = new QVBoxLayout(this);

    auto* reading = new QHBoxLayout;
    m_encoding =
        Combo(this, "encodingBox",
              {{"UTF-8", int(CsvEncoding::Utf8)}, {"TIS-620 (รหัสหน้า 874)", int(CsvEncoding::Cp874)}});
    m_separator = Combo(this, "separatorBox",
                        {{"จุลภาค ( , )", int(',')}, {"อัฒภาค ( ; )", int(';')}, {"แท็บ", int('\t')}});
    m_years = Combo(this, "yearBox", {{"พ.ศ.", true}, {"ค.ศ.", false}});
    const std::pair<QString, QComboBox*> readingFields[] = {
        {QStringLiteral("การเข้ารหัส:"), m_encoding},
        {QStringLiteral("ตัวคั่น:"), m_separator},
        {QStringLiteral("ปี 2 หลักเป็น:"), m_years},
    };
    for (const auto& [label, field] : readingFields) {
        auto* caption = new QLabel(label, this);
        caption->setBuddy(field);
        reading->addWidget(caption);
        reading->addWidget(field);
        reading->addSpacing(12);
    }
    reading->addStretch();
    layout->addLayout(reading);

    auto* target = new QHBoxLayout;
    m_list =
        Combo(this, "listBox", {{"รายรับ", int(ekRcp)}, {"รายจ่าย", int(ekPmt)}, {"ตามคอลัมน์ในแฟ้ม", kByFile}});
    auto* listLabel = new QLabel(QStringLiteral("นำเข้าเป็น:"), this);
    listLabel->setBuddy(m_list);
    target->addWidget(listLabel);
    target->addWidget(m_list);
    target->addSpacing(12);
    m_cut = new QCheckBox(QStringLiteral("ตัดรายการที่ยาวเกิน 25 ตัวอักษรให้พอดี (แทนที่จะไม่รับ)"), this);
    m_cut->setObjectName("cutBox");
    target->addWidget(m_cut);
    target->addStretch();
    layout->addLayout(target);

    layout->addWidget(new QLabel(QStringLiteral("คอลัมน์ในแฟ้ม:"), this));
    m_columnsArea = new QScrollArea(this);
    m_columnsArea->setObjectName("mappingArea");
    m_columnsArea->setWidgetResizable(true);
    auto* columns = new QWidget(m_columnsArea);
    m_columns = new QGridLayout(columns);
    m_columnsArea->setWidget(columns);
    layout->addWidget(m_columnsArea);

    m_preview = new CsvPreviewModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName("previewGrid");
    m_grid->setModel(m_preview);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // The notes take the width left and wrap, so that a reason shows whole.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setWordWrap(true);
    m_grid->setAccessibleName(QStringLiteral("รายการที่จะนำเข้า"));
    layout->addWidget(m_grid, 1);

    m_summary = new QLabel(this);
    m_summary->setObjectName("summaryLabel");
    layout->addWidget(m_summary);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("นำเข้า"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(QStringLiteral("ยกเลิก"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    ReadTable(true);
    Select(m_encoding, int(m_table.Encoding));
    Select(m_separator, int(m_table.Separator));
    const bool byFile = std::find(m_mapping.begin(), m_mapping.end(), CsvColumn::List) != m_mapping.end();
    Select(m_list, byFile ? kByFile : int(list));
    Replan();

    const auto reread = [this] {
        ReadTable(false);
        Replan();
    };
    connect(m_encoding, &QComboBox::currentIndexChanged, this, reread);
    connect(m_separator, &QComboBox::currentIndexChanged, this, reread);
    connect(m_years, &QComboBox::currentIndexChanged, this, [this] { Replan(); });
    connect(m_list, &QComboBox::currentIndexChanged, this, [this] { Replan(); });
    connect(m_cut, &QCheckBox::toggled, this, [this] { Replan(); });
    connect(m_preview, &CsvPreviewModel::ticksChanged, this, [this] { ShowSummary(); });
    resize(1120, 700);
}

CsvImportDialog::~CsvImportDialog() = default;

void CsvImportDialog::ReadTable(bool detect)
{
    std::optional<CsvEncoding> encoding;
    std::optional<char> separator;
    if (!detect) {
        encoding = static_cast<CsvEncoding>(m_encoding->currentData().toInt());
        separator = static_cast<char>(m_separator->currentData().toInt());
    }
    m_table = ReadCsv(m_bytes, encoding, separator);
    const std::vector<std::string> header =
        m_table.Rows.empty() ? std::vector<std::string>{} : m_table.Rows[0];
    m_mapping = RememberedCsvMapping(header).value_or(GuessCsvMapping(header));
    m_mapping.resize(header.size(), CsvColumn::Ignore);
    m_preview->ForgetTicks();
    ShowMapping();
}

void CsvImportDialog::ShowMapping()
{
    while (QLayoutItem* item = m_columns->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* holder = m_columns->parentWidget();
    const std::vector<std::string> header =
        m_table.Rows.empty() ? std::vector<std::string>{} : m_table.Rows[0];
    for (std::size_t i = 0; i < header.size(); ++i) {
        const int col = static_cast<int>(i);
        auto* title = new QLabel(QString::fromStdString(header[i]), holder);
        title->setObjectName(QStringLiteral("mapTitle%1").arg(col));
        auto* combo = new QComboBox(holder);
        combo->setObjectName(QStringLiteral("mapColumn%1").arg(col));
        for (const auto& choice : kColumnChoices)
            combo->addItem(QString::fromUtf8(choice.Text), int(choice.Column));
        Select(combo, int(m_mapping[i]));
        combo->setAccessibleName(QStringLiteral("คอลัมน์ %1 %2").arg(col + 1).arg(title->text()));
        title->setBuddy(combo);
        // A few to a row, so that every title and choice shows whole.
        const int row = 2 * (col / kMappingsPerRow);
        m_columns->addWidget(title, row, col % kMappingsPerRow);
        m_columns->addWidget(combo, row + 1, col % kMappingsPerRow);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i, combo] {
            m_mapping[i] = static_cast<CsvColumn>(combo->currentData().toInt());
            Replan();
        });
    }
    for (int c = 0; c < kMappingsPerRow; ++c)
        m_columns->setColumnStretch(c, 1);
    // Two rows of columns show; more scroll.
    const QMargins margins = m_columns->contentsMargins();
    int cellRow = 0;
    if (m_columns->count() >= 2)
        cellRow = m_columns->itemAt(0)->sizeHint().height() + m_columns->itemAt(1)->sizeHint().height() +
                  2 * m_columns->verticalSpacing();
    const int rows = std::min(2, (static_cast<int>(header.size()) + kMappingsPerRow - 1) / kMappingsPerRow);
    m_columnsArea->setFixedHeight(rows * cellRow + margins.top() + margins.bottom() +
                                  2 * m_columnsArea->frameWidth());
}

void CsvImportDialog::Replan()
{
    CsvImportOptions options;
    const int list = m_list->currentData().toInt();
    if (list != kByFile)
        options.List = static_cast<TEntryKind>(list);
    options.TwoDigitYearsBuddhist = m_years->currentData().toBool();
    options.CutLongDescriptions = m_cut->isChecked();
    m_preview->SetRows(PlanCsvImport(m_table, m_mapping, options, m_into), m_table, m_mapping);
    m_grid->resizeColumnsToContents();
    m_grid->setColumnWidth(CsvPreviewModel::Note, 1); // the rest of the width
    FitRowHeights();
    ShowSummary();
}

void CsvImportDialog::FitRowHeights()
{
    // Rows grow for a wrapped note; measuring every row of a very large file
    // would cost seconds at each choice, so those keep one line (the note is
    // then the row's tooltip).
    constexpr int kMeasuredRows = 1000;
    QHeaderView* rows = m_grid->verticalHeader();
    rows->setSectionResizeMode(m_preview->rowCount() <= kMeasuredRows ? QHeaderView::ResizeToContents
                                                                      : QHeaderView::Interactive);
}

void CsvImportDialog::ShowSummary()
{
    int ticked = 0, refused = 0, duplicate = 0;
    for (const CsvImportRow& row : m_preview->Rows()) {
        ticked += row.Ticked && row.Problem.empty() ? 1 : 0;
        refused += row.Problem.empty() ? 0 : 1;
        duplicate += row.Problem.empty() && !row.Duplicate.empty() ? 1 : 0;
    }
    m_summary->setText(QStringLiteral("จะนำเข้า %1 รายการ   ไม่รับ %2 รายการ   ซ้ำ %3 รายการ   (จากทั้งหมด %4 แถว)")
                           .arg(ticked)
                           .arg(refused)
                           .arg(duplicate)
                           .arg(m_preview->Rows().size()));
    m_ok->setEnabled(ticked > 0);
}

std::vector<NewEntry> CsvImportDialog::Ticked() const
{
    std::vector<NewEntry> entries;
    for (const CsvImportRow& row : m_preview->Rows())
        if (row.Ticked && row.Problem.empty())
            entries.push_back(NewEntry{row.List, row.Entry, row.Detail});
    return entries;
}

bool CsvImportDialog::FitIntoLists(std::vector<NewEntry>& entries) const
{
    std::array<std::size_t, 2> wanted{}, room{};
    for (const NewEntry& e : entries)
        ++wanted[e.List];
    QStringList over;
    for (TEntryKind kind : {ekRcp, ekPmt}) {
        room[kind] = kMaxEntries - m_into.Count(kind);
        if (wanted[kind] > room[kind])
            over << QStringLiteral("รายการ%1เลือกไว้ %2 รายการ แต่รับได้อีกเพียง %3 รายการ")
                        .arg(ListName(kind))
                        .arg(wanted[kind])
                        .arg(room[kind]);
    }
    if (over.isEmpty())
        return true;
    const QString told =
        QStringLiteral("แต่ละด้านเก็บได้ไม่เกิน 65535 รายการ\r\r") + over.join(QStringLiteral("\r"));
    const std::size_t fitting = std::min(wanted[ekRcp], room[ekRcp]) + std::min(wanted[ekPmt], room[ekPmt]);
    if (fitting == 0) {
        Ui().MessageBox(kCaption, told + QStringLiteral("\r\rไม่ได้นำเข้ารายการใด"), MsgIcon::Warning,
                        MsgButtons::Ok);
        return false;
    }
    if (Ui().MessageBox(
            kCaption,
            told + QStringLiteral("\r\rนำเข้าเฉพาะ %1 รายการแรกที่รับได้หรือไม่?\r(ไม่ใช่: ยังไม่นำเข้า กลับไปเลือกรายการ)")
                       .arg(fitting),
            MsgIcon::Question, MsgButtons::YesNoCancelNoDefault) != MsgAnswer::Yes)
        return false;
    std::vector<NewEntry> fit;
    for (NewEntry& e : entries)
        if (room[e.List] > 0) {
            --room[e.List];
            fit.push_back(std::move(e));
        }
    entries = std::move(fit);
    return true;
}

void CsvImportDialog::accept()
{
    std::vector<NewEntry> entries = Ticked();
    if (entries.empty() || !FitIntoLists(entries))
        return;
    if (!m_table.Rows.empty())
        RememberCsvMapping(m_table.Rows[0], m_mapping);
    m_result = std::move(entries);
    QDialog::accept();
}

} // namespace vrk
