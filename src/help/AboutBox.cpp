#include "help/AboutBox.h"
#include "platform/DialogKeys.h"

#include "platform/FontFaces.h"
#include "platform/WidgetStyle.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace vrk {

TfrmVrkAbout* frmVrkAbout = nullptr;

namespace {

const QString kTitle = QStringLiteral("โปรแกรมบันทึก รายรับ-รายจ่าย ประจำวัน");
const QString kTeamName = QStringLiteral("ทีมพัฒนา VRK");
const QString kWebAddress = QStringLiteral("https://vrk.example.org");
const QString kEmailAddress = QStringLiteral("vrk@example.org");

QFont BoldFont(const char* family, int pixelHeight)
{
    QFont font = SpecifiedPixelFont(QString::fromLatin1(family), pixelHeight);
    font.setBold(true);
    return font;
}

// A transparent label at a fixed place; the font and colour are given only
// where the label has its own. Centred labels keep their text in the middle of
// the box the layout reserved for it.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                  Qt::Alignment alignment, const QFont* font = nullptr, const QColor& colour = QColor())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setAutoFillBackground(false);
    label->setTextFormat(Qt::PlainText);
    if (font)
        label->setFont(*font);
    if (colour.isValid())
        SetLabelColour(label, colour);
    FitLabelText(label, 8);
    return label;
}

} // namespace

TfrmVrkAbout::TfrmVrkAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmVrkAbout");
    setWindowTitle("เกี่ยวกับ VRK");
    setFont(SpecifiedPointFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(313, 219);

    const QFont title = BoldFont("BrowalliaUPC", 21);
    const QFont credit = BoldFont("BrowalliaUPC", 19);
    const QFont name = BoldFont("AngsanaUPC", 24);

    // The shadow first, so that the white title lies over it.
    const Qt::Alignment centre = Qt::AlignHCenter;
    const Qt::Alignment left = Qt::AlignLeft;
    Label1 = MakeLabel(this, "Label1", kTitle, QRect(24, 20, 269, 27), centre, &title, QColor(128, 128, 128));
    Label2 = MakeLabel(this, "Label2", kTitle, QRect(20, 16, 269, 27), centre, &title, Qt::white);
    Label9 = MakeLabel(this, "Label9", "สำหรับ วินโดวส์ 9x ไทย", QRect(76, 52, 149, 27), centre, &title,
                       QColor(128, 0, 128));
    Label5 = MakeLabel(this, "Label5", kWebAddress, QRect(40, 112, 232, 14), centre);
    Label6 = MakeLabel(this, "Label6", "E-mail : " + kEmailAddress, QRect(80, 136, 146, 14), centre);
    Label3 = MakeLabel(this, "Label3", "พัฒนาโดย", QRect(24, 156, 60, 25), left, &credit, QColor(128, 0, 0));
    Label4 = MakeLabel(this, "Label4", kTeamName, QRect(40, 175, 186, 33), left, &name, QColor(0, 0, 255));

    Button1 = new QPushButton("ปิด", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(244, 176, 53, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button1->setFocus();

    CentreOnScreen(this);
}

TfrmVrkAbout::~TfrmVrkAbout()
{
    if (frmVrkAbout == this)
        frmVrkAbout = nullptr;
}

void TfrmVrkAbout::keyPressEvent(QKeyEvent* event)
{
    // The box has no cancel button, so Escape does not close it.
    if (!HandleDialogKey(*this, *event, EscapeKey::Kept, EnterKey::Default))
        QDialog::keyPressEvent(event);
}

} // namespace vrk
