#include "entry/EntryDialog.h"
#include "platform/DialogKeys.h"

#include "platform/WidgetStyle.h"

#include "docwin/Document.h"
#include "entry/EntryPicture.h"
#include "platform/Cp874Validator.h"
#include "platform/CurrencyEdit.h"
#include "platform/FontFaces.h"
#include "platform/MaskEdit.h"
#include "platform/SpinEdit.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace vrk {

TfrmVrkWork* frmVrkWork = nullptr;

namespace {

// The dialog's caption and OK button by mode, the list's name and file name
// following the caption text.
struct ModeTexts {
    const char* Caption;
    const char* Ok;
};

const ModeTexts kRcpTexts[4] = {
    {"เพิ่มรายการรายรับ - ", "เพิ่ม"},
    {"แทรกรายการรายรับ - ", "เพิ่ม"},
    {"แก้ไขรายการรายรับ - ", "แก้ไข"},
    {"ลบรายการรายรับ - ", "ลบ"},
};
const ModeTexts kPmtTexts[4] = {
    {"เพิ่มรายการรายจ่าย - ", "เพิ่ม"},
    {"แทรกรายการรายจ่าย - ", "เพิ่ม"},
    {"แก้ไขรายการรายจ่าย - ", "แก้ไข"},
    {"ลบรายการรายจ่าย - ", "ลบ"},
};

// A field's label, which also names the field to assistive technology.
QLabel* AddLabel(QWidget* parent, const char* text, int left, int top, int width, QWidget* field)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(left, top, width, 16);
    label->setBuddy(field);
    field->setAccessibleName(label->text().trimmed());
    return label;
}

TCurrencyEdit* AddCurrencyEdit(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* edit = new TCurrencyEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    // The field does not start at zero on its own (its value is left
    // uninitialised); setting zero puts it there unless it is there already.
    edit->SetValue(Currency());
    return edit;
}

TSpinEdit* AddSpinEdit(QWidget* parent, const char* name, int min, int max, int length, const QRect& geometry)
{
    auto* edit = new TSpinEdit(parent);
    edit->setObjectName(name);
    edit->SetMinValue(min);
    edit->SetMaxValue(max);
    edit->SetMaxLength(length);
    edit->setGeometry(geometry);
    return edit;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Neither button is the default one: Enter in a field does not press OK.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TfrmVrkWork::TfrmVrkWork(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmVrkWork");
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFont(SpecifiedPointFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(445, 259);

    CreateControls();
    SetTabOrder();
    FormCreate();
}

TfrmVrkWork::~TfrmVrkWork()
{
    if (frmVrkWork == this)
        frmVrkWork = nullptr;
}

void TfrmVrkWork::CreateControls()
{
    (new TEntryPicture(this))->setGeometry(8, 12, 129, 237);

    // The year field takes 1990 to 9999: a narrower bound would clamp today's
    // Buddhist-era year at start-up and date every new entry wrongly.
    sedtDay = AddSpinEdit(this, "sedtDay", 1, 31, 2, {156, 32, 37, 23});
    sedtMonth = AddSpinEdit(this, "sedtMonth", 1, 12, 2, {204, 32, 37, 23});
    sedtYear = AddSpinEdit(this, "sedtYear", 1990, 9999, 4, {252, 32, 49, 23});
    AddLabel(this, "วันที่", 156, 14, 45, sedtDay);
    AddLabel(this, "เดือน", 204, 14, 45, sedtMonth);
    AddLabel(this, "ปี พ.ศ.", 252, 14, 55, sedtYear);

    medtBill = new TMaskEdit(this);
    medtBill->setObjectName("medtBill");
    medtBill->setGeometry(312, 32, 53, 22);
    medtBill->setValidator(new Cp874Validator(medtBill));
    // Eight characters must fit in its 53 pixels: a narrow face for the digits.
    QFont narrow = medtBill->font();
    narrow.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                        QStringLiteral("Nimbus Sans Narrow")});
    medtBill->setFont(narrow);
    AddLabel(this, "เล่มที่-เลขที่", 312, 14, 90, medtBill);

    cbbDesc = new QComboBox(this);
    cbbDesc->setObjectName("cbbDesc");
    cbbDesc->setEditable(true);
    cbbDesc->setInsertPolicy(QComboBox::NoInsert);
    cbbDesc->setGeometry(156, 80, 213, 22);
    cbbDesc->lineEdit()->setMaxLength(25);
    cbbDesc->setValidator(new Cp874Validator(cbbDesc));
    // The suggestions are offered in the drop-down list only; the field never
    // completes what is typed on its own.
    cbbDesc->setCompleter(nullptr);
    AddLabel(this, "รายการ", 156, 62, 100, cbbDesc);
    cbbDesc->lineEdit()->setAccessibleName(cbbDesc->accessibleName());

    cedtAmo = AddCurrencyEdit(this, "cedtAmo", {156, 128, 121, 22});
    AddLabel(this, "จำนวนเงิน", 156, 110, 121, cedtAmo);
    cedtVat = AddCurrencyEdit(this, "cedtVat", {156, 176, 121, 22});
    AddLabel(this, "จำนวนภาษีมูลค่าเพิ่ม", 156, 158, 128, cedtVat);
    cedtTotal = AddCurrencyEdit(this, "cedtTotal", {156, 224, 121, 22});
    AddLabel(this, "รวมเงิน", 156, 206, 121, cedtTotal);
    cedtVat->setEnabled(false);
    cedtTotal->setEnabled(false);

    GroupBox1 = new QGroupBox(QStringLiteral(" ภาษีมูลค่าเพิ่ม "), this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(284, 120, 150, 89);
    rdoInc = new QRadioButton(QStringLiteral("รวมภาษี"), GroupBox1);
    rdoInc->setObjectName("rdoInc");
    rdoInc->setGeometry(8, 28, 61, 17);
    rdoExc = new QRadioButton(QStringLiteral("แยกภาษี"), GroupBox1);
    rdoExc->setObjectName("rdoExc");
    rdoExc->setGeometry(80, 28, 65, 17);
    cedtRate = AddCurrencyEdit(GroupBox1, "cedtRate", {72, 56, 53, 22});
    AddLabel(GroupBox1, "อัตรา (%)", 8, 59, 62, cedtRate);

    btnOK = AddButton(this, "btnOK", {288, 224, 65, 25});
    btnCancel = AddButton(this, "btnCancel", {368, 224, 65, 25});
    btnCancel->setText(QStringLiteral("ปิด"));

    connect(cedtAmo, &TCurrencyEdit::changed, this, [this] { cedtAmoChange(); });
    connect(cedtRate, &TCurrencyEdit::changed, this, [this] { cedtRateChange(); });
    // What was worked out while typing came from the text as it stood; the
    // committed (rounded) value may give another last digit, so VAT and total
    // are worked out again from it even when the shown text stays the same.
    connect(cedtAmo, &TCurrencyEdit::committed, this, [this] { cedtAmoChange(); });
    connect(cedtRate, &TCurrencyEdit::committed, this, [this] { cedtRateChange(); });
    for (QRadioButton* button : {rdoInc, rdoExc})
        connect(button, &QRadioButton::toggled, this, [this, button](bool selected) {
            if (selected)
                rdoIncClick(button);
        });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    rdoExc->setChecked(true);
}

void TfrmVrkWork::SetTabOrder()
{
    QWidget* const order[] = {sedtDay,   sedtMonth, sedtYear,  medtBill, cbbDesc, cedtAmo, btnOK,
                              btnCancel, cedtVat,   cedtTotal, rdoInc,   rdoExc,  cedtRate};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TfrmVrkWork::FormCreate()
{
    const QDate today = QDate::currentDate();
    sedtDay->SetValue(today.day());
    sedtMonth->SetValue(today.month());
    sedtYear->SetValue(today.year() + 543); // the Buddhist era
    cedtRate->SetMaxLength(4);
    cedtRate->SetValue(Currency::FromUnits(10));
}

void TfrmVrkWork::FillRcpDescList()
{
    FillDescList({"ขายสินค้า", "ค่าบริการ", "ดอกเบี้ย"});
}

void TfrmVrkWork::FillPmtDescList()
{
    FillDescList({"ซื้อสินค้า", "ค่าเช่าร้าน", "ค่าโทรศัพท์", "ค่าไฟฟ้า", "ค่าน้ำประปา", "ค่าซ่อมรถ", "ค่าใช้จ่าย", "เบ็ดเตล็ด"});
}

void TfrmVrkWork::FillDescList(const QStringList& suggestions)
{
    cbbDesc->clear();
    cbbDesc->addItems(suggestions);
    // Filling the list leaves the text as it is: empty.
    cbbDesc->setCurrentIndex(-1);
    cbbDesc->setEditText(QString());
}

void TfrmVrkWork::ResetEntryFields()
{
    m_loadedBill.reset();
    m_loadedDesc.reset();
    m_loadedEntry.reset();
    medtBill->Clear();
    cbbDesc->setEditText(QString());
    cedtAmo->SetValue(Currency());
    cedtVat->SetValue(Currency());
    cedtTotal->SetValue(Currency());
}

void TfrmVrkWork::LoadEntry(const TVrkObj& doc, TEntryKind kind, int n)
{
    // Each value goes in through its control, so that the VAT rules run on the
    // way exactly as they do when the user types: setting the amount works
    // out VAT and total, the stored ones then replace them, and the rate and
    // the VAT kind work them out again where they apply.
    sedtDay->SetValue(doc.GetDay(kind, n));
    sedtMonth->SetValue(doc.GetMonth(kind, n));
    sedtYear->SetValue(doc.GetYear(kind, n));
    medtBill->SetText(QString::fromStdString(doc.GetBill(kind, n)));
    cbbDesc->setEditText(QString::fromStdString(doc.GetDesc(kind, n)));
    const TEntryRec* stored = doc.Entry(kind, n);
    if (stored) {
        m_loadedBill = LoadedText{medtBill->Text(), std::string(stored->Bill.Bytes())};
        m_loadedDesc = LoadedText{cbbDesc->currentText(), std::string(stored->Desc.Bytes())};
        m_loadedEntry = *stored;
    }
    cedtAmo->SetValue(doc.GetAmount(kind, n));
    cedtVat->SetValue(doc.GetVat(kind, n));
    cedtTotal->SetValue(doc.GetTotal(kind, n));
    cedtRate->SetValue(doc.GetRate(kind, n));
    if (doc.GetVatIncluded(kind, n))
        rdoInc->setChecked(true);
    else
        rdoExc->setChecked(true);
    // The rate and the VAT kind worked them out again; what is shown is what
    // is stored, even for an entry whose VAT another program worked out.
    cedtVat->SetValue(doc.GetVat(kind, n));
    cedtTotal->SetValue(doc.GetTotal(kind, n));
}

void TfrmVrkWork::EnableInputs(bool enabled)
{
    for (QWidget* input : std::initializer_list<QWidget*>{sedtDay, sedtMonth, sedtYear, medtBill, cbbDesc,
                                                          cedtAmo, cedtRate, rdoInc, rdoExc})
        input->setEnabled(enabled);
}

void TfrmVrkWork::FormActivate()
{
    const bool known = Tag.IsSet();
    const EntryCommand operation = Tag.Operation();
    m_loadedBill.reset();
    m_loadedDesc.reset();
    m_loadedEntry.reset();
    if (known) {
        const TEntryKind kind = Tag.List();
        const ModeTexts& texts = (kind == ekRcp ? kRcpTexts : kPmtTexts)[static_cast<int>(operation) - 1];
        const QString fileName = Doc ? Doc->FileName() : QString();
        setWindowTitle(QString::fromUtf8(texts.Caption) + QFileInfo(fileName).fileName());

        if (operation != EntryCommand::Delete) {
            if (kind == ekRcp)
                FillRcpDescList();
            else
                FillPmtDescList();
        }
        if (operation == EntryCommand::Add || operation == EntryCommand::Insert)
            ResetEntryFields();
        else if (Doc)
            LoadEntry(Doc->Book(), kind, At.N());
        btnOK->setText(QString::fromUtf8(texts.Ok));
    }

    cedtVat->setEnabled(false);
    cedtTotal->setEnabled(false);
    const bool deleting = known && operation == EntryCommand::Delete;
    EnableInputs(!deleting);
    if (deleting) {
        // The dialog with its fields shown is the question: the delete button
        // takes the focus, so Enter deletes and Escape closes.
        btnOK->setFocus();
    } else {
        sedtDay->setFocus();
        sedtDay->SelectWhole();
    }
}

void TfrmVrkWork::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        CentreOnScreen(this);
        FormActivate();
    }
    QDialog::showEvent(event);
}

void TfrmVrkWork::keyPressEvent(QKeyEvent* event)
{
    if (!HandleDialogKey(*this, *event, EscapeKey::Closes, EnterKey::NextField))
        QDialog::keyPressEvent(event);
}

void TfrmVrkWork::btnCancelClick()
{
    reject();
}

} // namespace vrk
