#include "PageHeaderOptions.h"
#include "platform/DialogKeys.h"

#include "platform/WidgetStyle.h"

#include "platform/Cp874Validator.h"
#include "platform/FontFaces.h"
#include "platform/UiServices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace vrk {

TfrmVrkOption* frmVrkOption = nullptr;

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, 200, 75, 25);
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(20, top);
    label->adjustSize();
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int top)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(64, top, 185, 22);
    edit->setMaxLength(50); // the document's header fields hold 50 characters
    // The header texts are stored in code page 874: a character it cannot
    // hold is refused as it is typed or pasted.
    edit->setValidator(new Cp874Validator(edit, Cp874Validator::Refusal::Silent));
    // A refused character, or one too many, beeps.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { Ui().Beep(); });
    return edit;
}

} // namespace

TfrmVrkOption::TfrmVrkOption(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmVrkOption");
    setWindowTitle(QStringLiteral("VRK - กำหนด"));
    setFont(SpecifiedPixelFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(294, 237);

    // Created in tab order: the buttons, then the group's fields.
    btnOK = MakeButton(this, "btnOK", QStringLiteral("ตกลง"), 52);
    btnCancel = MakeButton(this, "btnCancel", QStringLiteral("ยกเลิก"), 160);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    GroupBox1 = new QGroupBox(QStringLiteral("  ข้อความหัวกระดาษ  "), this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(12, 12, 269, 173);
    Label1 = MakeLabel(GroupBox1, "Label1", QStringLiteral("ด้านซ้าย"), 40);
    edtLeft = MakeEdit(GroupBox1, "edtLeft", 36);
    Label2 = MakeLabel(GroupBox1, "Label2", QStringLiteral("กึ่งกลาง"), 72);
    edtCenter = MakeEdit(GroupBox1, "edtCenter", 68);
    Label3 = MakeLabel(GroupBox1, "Label3", QStringLiteral("ด้านขวา"), 104);
    edtRight = MakeEdit(GroupBox1, "edtRight", 100);
    chkPrintPage = new QCheckBox(QStringLiteral("แสดงเลขหน้ากระดาษด้านขวา"), GroupBox1);
    chkPrintPage->setObjectName("chkPrintPage");
    chkPrintPage->setGeometry(64, 132, 185, 17);

    CentreOnScreen(this);
}

TfrmVrkOption::~TfrmVrkOption()
{
    if (frmVrkOption == this)
        frmVrkOption = nullptr;
}

void TfrmVrkOption::keyPressEvent(QKeyEvent* event)
{
    // Neither button is the cancel button, and none is the default.
    if (!HandleDialogKey(*this, *event, EscapeKey::Kept, EnterKey::PressesFocusedButton))
        QDialog::keyPressEvent(event);
}

} // namespace vrk
